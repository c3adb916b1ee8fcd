#pragma once
// The combination being built: one unit of sale shared by the products of its lines, each line a
// combination item record holding the product and its share of the quantity 1. It keeps the
// point of sale's charge rule, the group's limit of distinct products and the count that limit
// is checked against. A value of its own, without a window: the screen shows its lines in the
// grid and its handlers delegate to it; it reaches the host only through the price request it is
// given.

#include <functional>
#include <optional>
#include <string>

#include "platform/data/TClientDataSet.h"

// How the point of sale charges a combination.
enum class TChargeRule {
    HighestPrice,  // every line priced at the unit price of the line of highest value
    ShareOnly,     // only the shares are written; the module sets no price
};

class Combination {
public:
    // The unit price of a product as the host's price reply gives it (its VRPRECO, read as text),
    // asked with the time text of the running recalculation. Raises the host's error when the
    // request is refused.
    using TUnitPriceRequest = std::function<std::string(const std::string& productCode, const std::string& timeText)>;

    explicit Combination(TUnitPriceRequest unitPrice);

    // The rule a point of sale's charge type (IDTIPCOBRA) selects: "M" exactly the share-only
    // rule, every other text ("m", " M", "MM", the empty one) the highest-price rule.
    static TChargeRule ChargeRuleOf(const std::string& chargeType);

    // The lines, sorted on their shares (VRQUANT) after every successful recalculation.
    TClientDataSet& Lines() { return m_lines; }
    // Empties the combination and gives its lines the fields of the candidate list: taking them
    // proves that the candidates bring every field a line needs.
    void StartLike(TClientDataSet& candidates);

    TChargeRule ChargeRule() const { return m_rule; }
    void SetChargeRule(TChargeRule rule) { m_rule = rule; }
    // The group's limit of distinct products; 0 is no limit.
    double GroupLimit() const { return m_limit; }
    void SetGroupLimit(double limit) { m_limit = limit; }
    // The distinct products the limit counts: those of the lines while the group has a limit,
    // none while it has not.
    int CountedProducts();

    // The limit check on the current row of the candidate list. A product new to the combination
    // is added while the count is below the limit; a product already in it may be added again as
    // a further line, also at the limit. Returns false, adding nothing, when refused.
    bool AddWithinLimit(TClientDataSet& candidates);
    // A new line copying CDARVPROD, NMPRODUTO, CDPRODUTO, CDBARPRODUTO, CDPRODINTE, IDTIPOPROD,
    // CDFAMILISALD and SGUNIDADE from the current row of the candidate list, without share or
    // price until the next recalculation. Stored empty first: it stays whatever follows. The
    // cursor rests on it.
    void AddLine(TClientDataSet& candidates);
    // Deletes the current line (the one the grid highlights); the cursor moves to the following
    // line, or to the new last one. Nothing when there is no line.
    void RemoveCurrentLine();
    // Deletes every line.
    void Clear();

    // Splits the quantity 1 into equal shares of three decimals, the rounding remainder on the
    // first line inserted, and under the highest-price rule prices every line at the unit price
    // of the line of highest value, with one price request per line, all with the time text taken
    // at the start. An empty combination is not touched.
    //
    // A refused request (or a reply without a price) raises its error. Then every line keeps its
    // new share, no price changes, and the lines stay in insertion order until a recalculation
    // succeeds.
    void Recalculate();
    // Whether the last recalculation failed: the lines' prices may then be those of an earlier
    // content of the combination.
    bool RecalculationFailed() const { return m_failed; }
    // The unit price every line carries after the last recalculation, when it succeeded under the
    // highest-price rule; none otherwise.
    const std::optional<double>& KeptPrice() const { return m_keptPrice; }

private:
    void WriteShares();
    double HighestLinePrice(const std::string& timeText);
    void WritePrices(double price);

    TClientDataSet m_lines;
    TUnitPriceRequest m_unitPrice;
    TChargeRule m_rule = TChargeRule::HighestPrice;
    double m_limit = 0;
    bool m_failed = false;
    std::optional<double> m_keptPrice;
};
