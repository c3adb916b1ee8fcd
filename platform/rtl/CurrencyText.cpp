#include "platform/rtl/SysUtils.h"

std::string CurrencyText(double amount) { return FormatFloat("#,##0.00", amount); }
