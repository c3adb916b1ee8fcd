// A field of a list: its definition and the value it has in the current record.

#include <climits>
#include <cmath>

#include "platform/data/DataStrings.h"
#include "platform/data/TClientDataSet_p.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/TextCase.h"

using namespace dataset_detail;

namespace {

constexpr int DefaultNumberDisplayWidth = 10;

}  // namespace

// A packetColumn of -1 means not bound yet; OpenPacket sets the real column later, and m_wide with
// it.
TField::TField(TClientDataSet& owner, TFieldDef def, int index, int packetColumn)
    : m_owner(owner), m_def(std::move(def)), m_index(index), m_column(packetColumn) {}

const std::string& TField::DisplayLabel() const { return m_def.displayLabel.empty() ? m_def.name : m_def.displayLabel; }

void TField::SetDisplayLabel(const std::string& label) {
    // Setting the same label again stays silent, so a listener that sets it while being told of a
    // change does not start another round.
    if (m_def.displayLabel == label) return;
    m_def.displayLabel = label;
    m_owner.m_impl->Notify(TDataEvent::ViewChanged);
}

int TField::DisplayWidth() const {
    // Zero and negative widths both count as not set.
    if (m_def.displayWidth > 0) return m_def.displayWidth;
    // A text field is as wide as the characters it holds; one without a limit (capacity 0) takes
    // the same 10 as a number.
    if (IsTextType(m_def.type)) return TextCapacity(m_def) > 0 ? TextCapacity(m_def) : DefaultNumberDisplayWidth;
    return DefaultNumberDisplayWidth;
}

void TField::SetDisplayWidth(int width) {
    if (m_def.displayWidth == width) return;
    m_def.displayWidth = width;
    m_owner.m_impl->Notify(TDataEvent::ViewChanged);
}

void TField::SetVisible(bool visible) {
    if (m_def.visible == visible) return;
    m_def.visible = visible;
    m_owner.m_impl->Notify(TDataEvent::ViewChanged);
}

// Also true when the list is closed or its view is empty, since CurrentValue returns an empty
// value then.
bool TField::IsNull() const { return m_owner.m_impl->CurrentValue(m_column).IsNull(); }

std::string TField::AsString() const { return ValueText(m_owner.m_impl->CurrentValue(m_column), m_def.type); }

double TField::AsFloat() const {
    // An owned copy is taken because the pointers below point into it, while what CurrentValue
    // returns is valid only until the list or its buffer changes.
    const TFieldValue value = m_owner.m_impl->CurrentValue(m_column).Owned();
    if (const auto* number = std::get_if<double>(&value)) return *number;
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return static_cast<double>(*integer);
    if (const auto* text = std::get_if<std::string>(&value)) return StrToFloat(*text);
    if (std::holds_alternative<bool>(value))
        throw EConvertError(FormatResourceString(SFieldBooleanNotNumber, {m_def.name}));
    return 0.0;
}

int TField::AsInteger() const {
    const TFieldValue value = m_owner.m_impl->CurrentValue(m_column).Owned();
    // Text is parsed as an integer directly and does not pass through the rounding below.
    if (const auto* text = std::get_if<std::string>(&value)) return StrToInt(*text);
    const double number = AsFloat();
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
    const double rounded = std::round(number);
    // Checked before the cast, because converting a double outside the range of int is undefined.
    // The rounded value counts: 2147483647.4 still fits, 2147483647.5 becomes 2147483648 and
    // raises.
    if (rounded < INT_MIN || rounded > INT_MAX)
        throw EConvertError(FormatResourceString(SFieldNotInteger, {m_def.name, FloatToStr(number)}));
    return static_cast<int>(rounded);
}

namespace {

// Hosts store flags as text too, in English or Portuguese: T/Y/S, True, Sim are true; F/N, False,
// Não and the empty text are false, whatever the case.
bool TruthOfText(std::string_view text, bool& truth) {
    std::string folded(text);  // SameText folds ASCII only; Ã is folded here
    // In UTF-8 the capital and small letter differ in the second byte alone, so changing that byte
    // turns "NÃO" into "NãO", which SameText then matches with the last word below. One
    // replacement is enough, as that word has a single such letter.
    if (const std::size_t tilde = folded.find("\xC3\x83"); tilde != std::string::npos) folded[tilde + 1] = '\xA3';
    // The return value tells whether the text was recognised, and the comma expression sets its
    // meaning on the way out. For an unknown word truth stays as the caller had it.
    for (const char* word : {"t", "y", "s", "true", "sim"})
        if (SameText(folded, word)) return truth = true, true;
    for (const char* word : {"", "f", "n", "false", "n\xC3\xA3o"})
        if (SameText(folded, word)) return truth = false, true;
    return false;
}

}  // namespace

bool TField::AsBoolean() const {
    const TFieldValue value = m_owner.m_impl->CurrentValue(m_column).Owned();
    if (const auto* truth = std::get_if<bool>(&value)) return *truth;
    if (const auto* text = std::get_if<std::string>(&value)) {
        bool truth = false;
        if (!TruthOfText(*text, truth))
            throw EConvertError(FormatResourceString(SFieldNotTruthValue, {m_def.name, *text}));
        return truth;
    }
    // Any number other than zero is true, so -1 is as true as 1. An empty field falls through to
    // false.
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return *integer != 0;
    if (const auto* number = std::get_if<double>(&value)) return *number != 0.0;
    return false;
}

TDateTime TField::AsDateTime() const {
    const TFieldValue value = m_owner.m_impl->CurrentValue(m_column).Owned();
    if (std::holds_alternative<std::monostate>(value)) return 0.0;
    if (const auto* number = std::get_if<double>(&value)) return *number;
    if (const auto* text = std::get_if<std::string>(&value)) {
        // A copy of the definition poses as a date and time field, so that ValueFromText parses
        // the text instead of keeping it as text. The field's own type is not changed.
        TFieldDef asDateTime = m_def;
        asDateTime.type = TFieldType::ftDateTime;
        return std::get<double>(ValueFromText(*text, asDateTime));
    }
    // Integers and booleans end here: they are not taken as day numbers.
    throw EConvertError(FormatResourceString(SFieldNotDateTime, {m_def.name, FieldTypeName(m_def.type)}));
}

Variant TField::Value() const { return ValueVariant(m_owner.m_impl->CurrentValue(m_column)); }

void TField::SetAsString(const std::string& text) {
    // The conversion runs before SetValue is entered, so a text that does not fit raises its own
    // error even when the list is not being edited, and the buffer keeps its value.
    m_owner.m_impl->SetValue(m_column, ValueFromText(text, m_def, m_wide));
}
void TField::SetAsFloat(double value) { m_owner.m_impl->SetValue(m_column, ValueFromFloat(value, m_def)); }
void TField::SetAsInteger(int value) { m_owner.m_impl->SetValue(m_column, ValueFromInteger(value, m_def)); }
void TField::SetAsBoolean(bool value) { m_owner.m_impl->SetValue(m_column, ValueFromBoolean(value, m_def)); }

void TField::SetAsDateTime(TDateTime value) {
    // The float types include money and plain numbers, so those fields accept a date as its
    // number; integer and boolean fields raise.
    if (!IsFloatType(m_def.type) && !IsTextType(m_def.type))
        throw EConvertError(FormatResourceString(SFieldCannotHoldDateTime, {m_def.name, FieldTypeName(m_def.type)}));
    if (IsTextType(m_def.type)) {
        // A text field stores the date as ValueText writes it, and the result is checked like any
        // other text for that field.
        m_owner.m_impl->SetValue(
            m_column, ValueFromText(ValueText(TPacketValue::OfNumber(value), TFieldType::ftDateTime), m_def));
        return;
    }
    m_owner.m_impl->SetValue(m_column, ValueFromFloat(value, m_def));
}

// The empty alternative is what IsNull reports as null. Clearing needs edit or insert state, as
// the other setters do.
void TField::Clear() { m_owner.m_impl->SetValue(m_column, std::monostate{}); }
