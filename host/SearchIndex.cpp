#include "host/SearchIndex.h"

#include <QStringList>
#include <algorithm>
#include <numeric>
#include <string_view>

#include "platform/data/TClientDataSet.h"

namespace {

// The codes a product is also found by, whole.
constexpr const char* kCodeFields[] = {"CDPRODUTO", "CDBARPRODUTO", "CDARVPROD", "CDPRODINTE"};

// Frames each code of a row: no code holds it, so a framed text is found only as a whole code.
constexpr char kFrame = '\0';

bool isPlainAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The folded text appended: plain ASCII lowered byte by byte, anything else through Unicode.
void appendFolded(std::string& to, const std::string& text) {
    if (!isPlainAscii(text)) {
        to += SearchIndex::fold(text);
        return;
    }
    for (const char c : text) to += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Where a list's view texts are kept with its content: the view (filter and order) and the
// fields read, so that another view or another set of fields never finds these.
std::string textsKey(TClientDataSet& list, const std::vector<int>& fields, const std::vector<int>& codeFields) {
    std::string key = "search texts";
    key += kFrame + (list.Filtered() ? list.Filter() : std::string());
    std::string order = list.IndexFieldNames();
    if (!list.IndexName().empty()) {
        const int index = list.IndexDefs().IndexOf(list.IndexName());
        if (index >= 0) order = list.IndexDefs().Items(index).Fields;
    }
    key += kFrame + order;
    for (const std::vector<int>* read : {&fields, &codeFields}) {
        key += kFrame;
        for (const int field : *read)
            key += list.Fields(field).FieldName() + ':' +
                   std::to_string(static_cast<int>(list.Fields(field).DataType())) + ';';
    }
    return key;
}

}  // namespace

// Per view row: its visible fields folded and joined (a word never spans two fields), and its
// codes folded, each framed.
struct SearchIndex::Texts {
    std::string visible;
    std::vector<std::uint32_t> visibleEnds;
    std::string codes;
    std::vector<std::uint32_t> codeEnds;

    std::size_t rows() const { return visibleEnds.size(); }
    std::string_view visibleOf(std::size_t row) const { return slice(visible, visibleEnds, row); }
    std::string_view codesOf(std::size_t row) const { return slice(codes, codeEnds, row); }

private:
    static std::string_view slice(const std::string& all, const std::vector<std::uint32_t>& ends, std::size_t row) {
        const std::uint32_t begin = row == 0 ? 0 : ends[row - 1];
        return std::string_view(all).substr(begin, ends[row] - begin);
    }
};

SearchIndex::SearchIndex(TClientDataSet& list) : m_list(list), m_recordCount(list.RecordCount()) {
    for (int i = 0; i < list.FieldCount(); ++i) {
        if (list.Fields(i).Visible()) m_fields.push_back(i);
    }
    for (const char* name : kCodeFields) {
        if (const TField* field = list.FindField(name)) m_codeFields.push_back(field->Index());
    }
}

SearchIndex::~SearchIndex() = default;

QString SearchIndex::fold(const QString& text) {
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing) continue;
        folded += c;
    }
    return folded.toCaseFolded();
}

std::string SearchIndex::fold(const std::string& text) {
    if (!isPlainAscii(text)) return fold(QString::fromStdString(text)).toStdString();
    std::string folded;
    appendFolded(folded, text);
    return folded;
}

const SearchIndex::Texts& SearchIndex::texts() const {
    if (m_texts) return *m_texts;
    const auto make = [this] {
        auto texts = std::make_shared<Texts>();
        texts->visibleEnds.reserve(static_cast<std::size_t>(m_recordCount));
        texts->codeEnds.reserve(static_cast<std::size_t>(m_recordCount));
        for (int row = 0; row < m_recordCount; ++row) {
            for (const int field : m_fields) {
                appendFolded(texts->visible, m_list.ViewText(row, field));
                texts->visible += '\n';
            }
            texts->visibleEnds.push_back(static_cast<std::uint32_t>(texts->visible.size()));
            texts->codes += kFrame;
            for (const int field : m_codeFields) {
                const std::string code = m_list.ViewText(row, field);
                if (code.empty()) continue;
                appendFolded(texts->codes, code);
                texts->codes += kFrame;
            }
            texts->codeEnds.push_back(static_cast<std::uint32_t>(texts->codes.size()));
        }
        return std::shared_ptr<const Texts>(std::move(texts));
    };
    // Kept with the content while the list shows it as it is stored; a record being edited shows
    // what is not stored yet, and is read for this search alone.
    if (m_list.Active() && m_list.State() == TDataSetState::dsBrowse) {
        const TDataPacketPtr packet = m_list.Data();
        m_texts = packet->derived.Get<const Texts>(textsKey(m_list, m_fields, m_codeFields), make);
    }
    // The key names the view, so a kept one has its rows; read anew should it ever not.
    if (!m_texts || m_texts->rows() != static_cast<std::size_t>(m_recordCount)) m_texts = make();
    return *m_texts;
}

std::vector<int> SearchIndex::matching(const QString& query) const {
    std::vector<int> rows;
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty()) {
        rows.resize(static_cast<std::size_t>(m_recordCount));
        std::iota(rows.begin(), rows.end(), 0);
        return rows;
    }
    std::vector<std::string> words;
    for (const QString& word : fold(query).split(QChar(' '), Qt::SkipEmptyParts)) words.push_back(word.toStdString());
    const std::string code = kFrame + fold(trimmed).toStdString() + kFrame;
    const Texts& all = texts();
    for (int row = 0; row < m_recordCount; ++row) {
        const std::string_view text = all.visibleOf(static_cast<std::size_t>(row));
        const bool holdsAll = std::all_of(words.begin(), words.end(),
                                          [&](const std::string& word) { return text.find(word) != text.npos; });
        if (holdsAll || all.codesOf(static_cast<std::size_t>(row)).find(code) != std::string_view::npos)
            rows.push_back(row);
    }
    return rows;
}
