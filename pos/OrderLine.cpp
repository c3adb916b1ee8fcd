/*
 * Turns confirmed flavours or an item sold alone into an OrderLine with its title and whole-cent
 * amounts. ComposeOrderLine sets the line's amount by the charge rule, then ApportionCents spreads
 * that amount over the flavours, while ShareText and FlavourName build their captions. Shares
 * become integer thousandths and prices integer cents before they are multiplied, so the sum
 * behind a price carries no binary fraction error. The functions share no state; each result
 * depends on the arguments alone.
 */
#include "pos/OrderLine.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <sstream>

#include "platform/rtl/Conversions.h"
#include "pos/PosStrings.h"

namespace {

std::int64_t Thousandths(double share) { return std::llround(share * 1000); }

// The three-decimal shares of the equal split among n lines: every line's, and the first one's.
bool IsEqualSplitShare(std::int64_t thousandths, int n) {
    // For n = 3 each is 333 and first is 334; for n = 6 each rounds up to 167, so first drops to
    // 165 to keep the sum at 1000.
    const std::int64_t each = std::llround(1000.0 / n);  // 1/n with three decimals, half away from zero
    const std::int64_t first = each + (1000 - n * each);
    return thousandths == each || thousandths == first;
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

std::string Joined(const std::vector<std::string>& words, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += (i ? " " : "") + words[i];
    return text;
}

}  // namespace

ChargeRule ChargeRuleOf(const std::string& chargeType) {
    return chargeType == "M" ? ChargeRule::ShareOnly : ChargeRule::HighestPrice;
}

std::string ShareText(double share, int count) {
    const std::int64_t thousandths = Thousandths(share);
    // A single flavour with a share other than 1 falls through to the decimal form.
    if (count == 1 && thousandths == 1000) return {};
    if (count >= 2 && IsEqualSplitShare(thousandths, count)) return "1/" + std::to_string(count);
    return FormatFloat("0.000", share);
}

std::string FlavourName(const std::string& name, const std::string& groupCaption) {
    const std::vector<std::string> words = Words(name);
    const std::vector<std::string> group = Words(groupCaption);
    std::size_t kept = words.size();
    // Words are compared from the end, exactly and with case.
    std::size_t g = group.size();
    // Only trailing words, and always at least the first word of the name.
    while (kept > 1 && g > 0 && words[kept - 1] == group[g - 1]) {
        --kept;
        --g;
    }
    // An untouched name keeps its own spacing; a shortened one is rejoined with single spaces.
    return kept == words.size() ? name : Joined(words, kept);
}

std::int64_t ToCents(double amount) {
    const std::string text = FormatFloat("0.00", amount);
    std::int64_t cents = 0;
    bool negative = false;
    // Only digits and the minus sign count, so the decimal separator does not matter: "12.34"
    // gives 1234. The mask must keep two decimals.
    for (char c : text) {
        if (c == '-') negative = true;
        if (c >= '0' && c <= '9') cents = cents * 10 + (c - '0');
    }
    return negative ? -cents : cents;
}

std::vector<std::int64_t> ApportionCents(std::int64_t totalCents, const std::vector<double>& weights) {
    std::vector<std::int64_t> parts(weights.size(), 0);
    if (weights.empty()) return parts;
    // Splitting the positive amount and flipping the signs makes -100 split as the mirror of 100;
    // floor alone would round negative parts away from zero.
    if (totalCents < 0) {
        parts = ApportionCents(-totalCents, weights);
        for (std::int64_t& part : parts) part = -part;
        return parts;
    }
    const double sum = std::accumulate(weights.begin(), weights.end(), 0.0);
    // Avoids dividing by zero.
    if (sum <= 0) {
        parts.front() = totalCents;
        return parts;
    }
    std::vector<double> remainders(weights.size());
    std::int64_t given = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        const double exact = static_cast<double>(totalCents) * weights[i] / sum;
        parts[i] = static_cast<std::int64_t>(std::floor(exact + 1e-9));  // 1e-9: 1519.9999999 is 1520
        remainders[i] = exact - static_cast<double>(parts[i]);
        given += parts[i];
    }
    std::vector<std::size_t> order(weights.size());
    std::iota(order.begin(), order.end(), 0);
    // Remainders within 1e-9 count as a tie, and the stable sort then keeps the earlier part
    // first.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return remainders[a] > remainders[b] + 1e-9; });
    // 100 cents over weights 334, 333, 333 gives 33 each, and the cent left goes to the first
    // part.
    for (std::size_t k = 0; given < totalCents; k = (k + 1) % order.size(), ++given) ++parts[order[k]];
    return parts;
}

OrderLine ComposeOrderLine(const std::string& groupCaption, const std::vector<Flavour>& flavours, ChargeRule rule) {
    OrderLine line;
    const std::size_t count = flavours.size();
    line.title = count == 1 ? FormatResourceString(SPosLineOneFlavour, {groupCaption})
                            : FormatResourceString(SPosLineFlavours, {groupCaption, std::to_string(count)});
    if (flavours.empty()) return line;

    // Each flavour's share of its price, exactly, in thousandths of a cent: shares have three
    // decimals and prices two.
    std::vector<double> weights;
    std::int64_t sharedPrice = 0;
    for (const Flavour& flavour : flavours) {
        // 0.334 of 40.00 is 334 * 4000 = 1336000.
        const std::int64_t value = Thousandths(flavour.share) * ToCents(flavour.unitPrice);
        weights.push_back(static_cast<double>(value));
        sharedPrice += value;
    }
    if (rule == ChargeRule::HighestPrice) {
        line.amountCents = ToCents(flavours.front().unitPrice);  // every line carries the kept price
    } else {
        // Integer division truncates toward zero, so the half takes the sum's sign: 4499500
        // becomes 4500 cents, and -4499500 becomes -4500.
        const std::int64_t half = sharedPrice < 0 ? -500 : 500;  // half away from zero, once
        line.amountCents = (sharedPrice + half) / 1000;
    }
    const std::vector<std::int64_t> parts = ApportionCents(line.amountCents, weights);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string part = ShareText(flavours[i].share, static_cast<int>(count));
        const std::string name = FlavourName(flavours[i].name, groupCaption);
        line.flavours.push_back({part.empty() ? name : part + " " + name, parts[i]});
    }
    return line;
}

OrderLine ComposeItemLine(const std::string& productCode, const std::string& productName, std::int64_t unitCents,
                          int quantity) {
    OrderLine line;
    line.productCode = productCode;
    line.productName = productName;
    line.quantity = quantity;
    line.unitCents = unitCents;
    line.amountCents = unitCents * quantity;
    line.title = quantity == 1 ? productName : std::to_string(quantity) + " \u00D7 " + productName;
    return line;
}
