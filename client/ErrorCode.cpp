/*
 * Turns a caught exception into the code reported for it, and a code into its name. Code 0 on an
 * Exception means none was given yet.
 */
#include "client/ErrorCode_p.h"

#include <array>
#include <new>
#include <string_view>

namespace {

// Indexed by code; the numbers never change, so neither does this order.
constexpr std::array<const char*, 16> kNames{
    "TAV52817_ERR_NONE",
    "TAV52817_ERR_NO_DISPLAY",
    "TAV52817_ERR_BUSY",
    "TAV52817_ERR_WRONG_THREAD",
    "TAV52817_ERR_BAD_ARGUMENT",
    "TAV52817_ERR_BAD_CANDIDATE_LIST",
    "TAV52817_ERR_BAD_MENU_LIST",
    "TAV52817_ERR_BAD_PARAMETERS_FILE",
    "TAV52817_ERR_DATABASE_UNREACHABLE",
    "TAV52817_ERR_DATABASE_TIMEOUT",
    "TAV52817_ERR_DATABASE",
    "TAV52817_ERR_PRICE_FUNCTION",
    "TAV52817_ERR_CALLBACK",
    "TAV52817_ERR_CATALOGUE",
    "TAV52817_ERR_OUT_OF_MEMORY",
    "TAV52817_ERR_INTERNAL",
};
// Catches a missing or surplus name, not two swapped ones.
static_assert(kNames.size() == TAV52817_ERR_INTERNAL + 1, "every code has its name");

bool IsCode(int code) { return code >= 0 && code < static_cast<int>(kNames.size()); }

}  // namespace

tav52817_error ErrorCodeOf(const std::exception& error) {
    // Tested first, so a timeout wins over a code that an outer step put on it.
    if (dynamic_cast<const EDatabaseTimeout*>(&error)) return TAV52817_ERR_DATABASE_TIMEOUT;
    // A carried number outside the table, such as 16 or -1, becomes TAV52817_ERR_INTERNAL.
    if (const auto* ours = dynamic_cast<const Exception*>(&error); ours && ours->ErrorCode() != 0)
        return IsCode(ours->ErrorCode()) ? static_cast<tav52817_error>(ours->ErrorCode()) : TAV52817_ERR_INTERNAL;
    if (dynamic_cast<const std::bad_alloc*>(&error)) return TAV52817_ERR_OUT_OF_MEMORY;
    return TAV52817_ERR_INTERNAL;
}

void GiveErrorCode(Exception& error, tav52817_error code) {
    // With nested steps the inner one runs first, so its code stays.
    if (error.ErrorCode() == 0) error.SetErrorCode(code);
}

extern "C" const char* tav52817_error_name(tav52817_error code) {
    const int number = static_cast<int>(code);
    // The result is a string literal, so the caller must not free it.
    return IsCode(number) ? kNames[static_cast<std::size_t>(number)] : "TAV52817_ERR_UNKNOWN";
}
