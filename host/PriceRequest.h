#pragma once
// What a price request is, for every place that asks the host's price function
// (ChamaFuncaoGetRetornaPreco) for the price of a product: the combination screen, before it adds
// a product and for every line under the highest-price rule, and the search, beside each
// candidate. The seven values in the function's order, the time text, and the host error codes
// a refusal carries with what each means to the operator. Everything but RequestPrice stands on
// the runtime alone, so that code without the host library (the combination's own tests) shares it.

#include <array>
#include <string>
#include <string_view>

#include "host/HostStrings.h"
#include "host/PriceFunction.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"

#pragma GCC visibility push(default)

// The values of one request, named; Values() gives them in the order the price function takes.
struct TPriceRequest {
    std::string branch;   // the branch code of the parameters file
    std::string text1;    // the first text the caller gave (a customer code, or "")
    std::string product;  // the CDPRODUTO asked for
    std::string store;    // the store code of the parameters file
    std::string text2;    // the second text the caller gave
    std::string time;     // PriceRequestTime()
    TPriceRequestValues Values() const { return {branch, text1, product, store, text2, time, "S"}; }
};

// The time of day as the price function reads it: four digits, hours 00 to 23 then minutes
// ("1405" at 14:05:09), made from the time text "HH:MM:SS" without its first separator.
inline std::string PriceRequestTime(TDateTime time) {
    std::string text = TimeToStr(time);
    if (text.size() > 2) text.erase(2, 1);
    return text.substr(0, 4);
}
inline std::string PriceRequestTime() { return PriceRequestTime(Now()); }

// A host error code and what it means: the key of the screen's message table (msgPadrao) that
// explains it, and the short reason the search shows beside a refused candidate.
struct THostRefusal {
    std::string_view code;
    std::string_view messageKey;
    const TResourceString* reason;
};

inline constexpr std::array<THostRefusal, 7> kHostRefusals{{
    {"PRECNCAD", "Preco_deve", &SReasonNoPrice},
    {"TABENCAD", "TabePrec", &SReasonNoTable},
    {"DTCLI", "VigenciaCli", &SReasonCustomerTableExpired},
    {"DTPAR", "VigenciaPar", &SReasonStandardTableExpired},
    {"DTLOJ", "VigenciaLoj", &SReasonStoreTableExpired},
    {"PRECZERO", "Preco_Zero", &SReasonPriceZero},
    {"BLOQUEADO", "Prod_bloqueado", &SReasonBlocked},
}};

// The refusal an error's message text names, or null. The comparison is of the whole text and
// case-sensitive: "bloqueado" or "BLOQUEADO " names none and is shown as it is.
inline const THostRefusal* FindHostRefusal(std::string_view errorText) {
    for (const THostRefusal& refusal : kHostRefusals) {
        if (errorText == refusal.code) return &refusal;
    }
    return nullptr;
}

// Asks the host's price function, which fills reply with one price reply record, and hands its
// result to CheckResultServ. Returns when the host accepts the request; raises the host's error
// otherwise (an Exception whose message is the host error code, or the function's own error).
void RequestPrice(const TPriceRequest& request, TClientDataSet& reply);

#pragma GCC visibility pop
