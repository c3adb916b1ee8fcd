#include "client/Combination.h"

#include <array>
#include <set>
#include <utility>

#include "host/PriceRequest.h"
#include "host/Trunc2.h"
#include "platform/data/DataPacket.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Variant.h"

namespace {

// The fields a new line takes from the candidate, in the order they are copied.
constexpr std::array<const char*, 8> kLineFields{
    "CDARVPROD", "NMPRODUTO", "CDPRODUTO", "CDBARPRODUTO", "CDPRODINTE", "IDTIPOPROD", "CDFAMILISALD", "SGUNIDADE",
};

TDataPacketPtr EmptyPacketLike(const TDataPacket& packet) {
    TDataPacket empty;
    empty.fields = packet.fields;
    empty.params = packet.params;
    return MakePacket(std::move(empty));
}

}  // namespace

TChargeRule Combination::ChargeRuleOf(const std::string& chargeType) {
    return chargeType == "M" ? TChargeRule::ShareOnly : TChargeRule::HighestPrice;
}

Combination::Combination(TUnitPriceRequest unitPrice) : m_unitPrice(std::move(unitPrice)) {}

void Combination::StartLike(TClientDataSet& candidates) {
    m_lines.SetData(EmptyPacketLike(*candidates.Data()));
    m_failed = false;
    m_keptPrice.reset();
}

int Combination::CountedProducts() {
    if (m_limit == 0 || !m_lines.Active()) return 0;
    const int field = m_lines.FieldByName("CDPRODUTO").Index();
    std::set<std::string> products;
    for (int row = 0; row < m_lines.RecordCount(); ++row) products.insert(m_lines.ViewText(row, field));
    return static_cast<int>(products.size());
}

bool Combination::AddWithinLimit(TClientDataSet& candidates) {
    if (m_limit != 0) {
        // The comparisons are those of a double counter against the limit: a fractional limit
        // admits one product more, a negative one none.
        const double counted = CountedProducts();
        bool accepted = counted < m_limit;
        if (counted == m_limit)
            accepted = m_lines.Locate("CDPRODUTO", Variant(candidates.FieldByName("CDPRODUTO").AsString()));
        if (!accepted) return false;
    }
    AddLine(candidates);
    return true;
}

void Combination::AddLine(TClientDataSet& candidates) {
    m_lines.Insert();
    m_lines.Post();
    m_lines.Edit();
    try {
        for (const char* name : kLineFields) {
            const TField& source = candidates.FieldByName(name);
            TField& target = m_lines.FieldByName(name);
            if (source.IsNull())
                target.Clear();
            else
                target.SetAsString(source.AsString());
        }
        m_lines.Post();
    } catch (...) {
        m_lines.Cancel();  // the list must not stay in editing for the next action
        throw;
    }
}

void Combination::RemoveCurrentLine() {
    if (m_lines.IsEmpty()) return;
    m_lines.Delete();
}

void Combination::Clear() {
    m_lines.First();
    while (!m_lines.IsEmpty()) m_lines.Delete();
}

void Combination::Recalculate() {
    m_keptPrice.reset();  // until this run has priced every line
    if (m_lines.IsEmpty()) {
        m_failed = false;  // nothing left to price
        return;
    }
    m_failed = true;  // until this run has written every line
    try {
        // Natural order, so that the walks visit the lines as they were inserted.
        m_lines.SetIndexFieldNames("");
        const bool pricing = m_rule == TChargeRule::HighestPrice;
        const std::string timeText = pricing ? PriceRequestTime() : std::string();
        WriteShares();
        std::optional<double> kept;
        if (pricing) {
            kept = HighestLinePrice(timeText);
            WritePrices(*kept);
        }
        m_lines.SetIndexFieldNames("VRQUANT");
        m_failed = false;
        m_keptPrice = kept;
    } catch (...) {
        // A line caught in editing gives up its unstored change; what was stored stays.
        if (m_lines.State() == TDataSetState::dsEdit) m_lines.Cancel();
        throw;
    }
}

// 1/n is formatted with three decimals and read back: that text, not the exact quotient, is the
// share. The remainder keeps the sum at 1.000; it goes, as text, to the first line walked, which
// in natural order is the first line inserted.
void Combination::WriteShares() {
    const int lines = m_lines.RecordCount();
    const double share = StrToFloat(FormatFloat("#0.000", 1.0 / lines));
    std::string remainder = FormatFloat("#0.000", 1 - lines * share);
    m_lines.First();
    while (!m_lines.Eof()) {
        m_lines.Edit();
        m_lines.FieldByName("VRQUANT").SetAsFloat(StrToFloat(remainder) + share);
        remainder.assign(1, '0');  // only the first line walked takes it
        m_lines.Post();
        m_lines.Next();
    }
}

// Lines are compared by their share of their own product's price, cut to cents, and a line wins
// only by a strictly greater value: among lines of equal value the first inserted gives the
// price, and a larger share can outweigh a slightly higher price elsewhere.
double Combination::HighestLinePrice(const std::string& timeText) {
    double highestValue = 0;
    double kept = 0;
    m_lines.First();
    while (!m_lines.Eof()) {
        const std::string price = m_unitPrice(m_lines.FieldByName("CDPRODUTO").AsString(), timeText);
        const double value = Trunc2(StrToFloat(price) * m_lines.FieldByName("VRQUANT").AsFloat());
        if (value > highestValue) {
            kept = StrToFloat(price);
            highestValue = value;
        }
        m_lines.Next();
    }
    return kept;
}

void Combination::WritePrices(double price) {
    m_lines.First();
    while (!m_lines.Eof()) {
        m_lines.Edit();
        m_lines.FieldByName("VRPRECO").SetAsFloat(price);
        m_lines.FieldByName("VRCOMISVENDE").SetAsFloat(0);
        m_lines.Post();
        m_lines.Next();
    }
}
