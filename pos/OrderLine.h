#pragma once
// A line of the order. A confirmed combination is one line: its title ("Pizza Grande — 3 sabores"
// in Portuguese), its price by the till's charge rule, and under it each flavour with its part of
// the pizza ("1/3") and of the price. An item sold alone is a plain line: "2 × Esfiha de Carne"
// at its unit price times its quantity. Amounts are whole cents, so the parts add up exactly to
// the line.

#include <cstdint>
#include <string>
#include <vector>

enum class ChargeRule {
    HighestPrice,  // the combination costs the unit price the screen kept for every line
    ShareOnly,     // the combination costs the sum of each flavour's own price times its share
};

// "M" exactly selects the share-only rule, as on the combination screen; any other text prices.
ChargeRule ChargeRuleOf(const std::string& chargeType);

struct Flavour {
    std::string name;
    double share = 0;
    // Highest-price rule: the unit price the line carries (the same on every line). Share-only
    // rule: the flavour's own unit price.
    double unitPrice = 0;
};

struct OrderFlavour {
    std::string text;  // "1/3 Calabresa"
    std::int64_t partCents = 0;
};

struct OrderLine {
    std::string title;
    std::vector<OrderFlavour> flavours;  // none on a plain line
    std::int64_t amountCents = 0;
    // A plain line: the product sold, how many and at what price each; empty on a combination.
    std::string productCode;
    std::string productName;
    int quantity = 0;
    std::int64_t unitCents = 0;
};

// flavours: in the order of the result packet; at least one. The title is written in the user's
// language.
OrderLine ComposeOrderLine(const std::string& groupCaption, const std::vector<Flavour>& flavours, ChargeRule rule);

// A plain line of quantity (at least 1) of a product at its unit price.
OrderLine ComposeItemLine(const std::string& productCode, const std::string& productName, std::int64_t unitCents,
                          int quantity);

// The part of the pizza a flavour's share is, among count flavours, as a cashier says it: "1/2",
// "1/3", "1/12" for the shares of the equal split of the quantity 1 (the first flavour's, which
// carries the rounding remainder, included: 0.334 is 1/3); "" for the one flavour of a whole
// pizza; the share with three decimals for any other share.
std::string ShareText(double share, int count);

// The flavour's name without the trailing words it shares with its group's caption, which the
// line's title already shows ("Calabresa Grande" under "Pizza Grande" reads "Calabresa"); never
// empty.
std::string FlavourName(const std::string& name, const std::string& groupCaption);

// totalCents split in proportion to the weights, each part whole cents, the parts adding up to
// totalCents: every part is rounded down and the cents left over go one each to the parts with
// the largest remainders (the earlier part on a tie). All weights zero: the first part takes all.
std::vector<std::int64_t> ApportionCents(std::int64_t totalCents, const std::vector<double>& weights);

// An amount in whole cents, rounded half away from zero on the amount as written in decimals.
std::int64_t ToCents(double amount);
