#include "host/SearchIndex.h"

#include <QStringList>

#include "platform/data/TClientDataSet.h"

SearchIndex::SearchIndex(TClientDataSet& list) {
    for (int i = 0; i < list.FieldCount(); ++i) {
        if (list.Fields(i).Visible()) m_fields.push_back(i);
    }
    const int rows = list.RecordCount();
    m_texts.reserve(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        QString text;
        for (const int field : m_fields) {
            text += QString::fromStdString(list.ViewText(row, field));
            text += QChar('\n');  // a word never spans two fields
        }
        m_texts.push_back(fold(text));
    }
}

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

std::vector<int> SearchIndex::matching(const QString& query) const {
    const QStringList words = fold(query).split(QChar(' '), Qt::SkipEmptyParts);
    std::vector<int> rows;
    for (int row = 0; row < recordCount(); ++row) {
        const QString& text = m_texts[static_cast<std::size_t>(row)];
        bool holdsAll = true;
        for (const QString& word : words) {
            if (!text.contains(word)) {
                holdsAll = false;
                break;
            }
        }
        if (holdsAll) rows.push_back(row);
    }
    return rows;
}
