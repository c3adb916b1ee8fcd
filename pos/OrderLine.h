#pragma once
// A confirmed combination as one line of the order: its title ("Pizza Grande — 3 sabores"), its
// price by the till's charge rule, and under it each flavour with its share and its part of the
// price. Amounts are whole cents, so the parts add up exactly to the line.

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
    std::vector<OrderFlavour> flavours;
    std::int64_t amountCents = 0;
};

// flavours: in the order of the result packet; at least one.
OrderLine ComposeOrderLine(const std::string& groupCaption, const std::vector<Flavour>& flavours, ChargeRule rule);

// "1/2" to "1/9" for a share the equal split of the quantity 1 gives (the first line's share,
// which carries the rounding remainder, included: 0.334 is 1/3); else the share with three
// decimals.
std::string ShareText(double share);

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
