#include "platform/rtl/CurrencyText.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/RtlStrings.h"

std::string CurrencyText(double amount) {
    return FormatResourceString(SCurrencyText, {FormatFloat("#,##0.00", amount)});
}
