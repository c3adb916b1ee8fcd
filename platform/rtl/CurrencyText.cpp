#include "platform/rtl/RtlStrings.h"
#include "platform/rtl/SysUtils.h"

std::string CurrencyText(double amount) {
    return FormatResourceString(SCurrencyText, {FormatFloat("#,##0.00", amount)});
}
