#pragma once
// Amounts of money as text.

#include <string>

#pragma GCC visibility push(default)

// An amount of money as every price of the system is shown: two decimals, thousands grouped, the
// locale's decimal separator ("45.50", "1,234.50"; "45,50", "1.234,50" with a decimal comma),
// written in the currency text of the user's language ("R$ 45,50" under pt_BR).
std::string CurrencyText(double amount);

#pragma GCC visibility pop
