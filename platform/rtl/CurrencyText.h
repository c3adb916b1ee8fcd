#pragma once
// Amounts of money as text.

#include <string>

#pragma GCC visibility push(default)

// An amount of money as every price of the system is shown, in FormatSettings().Currency: two
// decimals rounded half away from zero, thousands grouped, the symbol in its place ("R$ 1.234,50",
// "45,50 €", "$45.50"; a minus sign goes first: "-R$ 3,20"). The symbol is joined to the amount by
// a no-break space (U+00A0), and so is any space that separates thousands, so that an amount
// never breaks across lines.
std::string CurrencyText(double amount);

#pragma GCC visibility pop
