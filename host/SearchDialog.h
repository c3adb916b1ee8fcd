#pragma once
// The reference product search behind Pesquisa, for a touch screen: the list's visible fields as
// columns under their display labels, a search line that narrows the records as the operator
// types (on the on-screen keyboard or the physical one) or the whole code a scanner types, and
// choose / cancel by tap, click or key: a double tap, Enter or OK chooses the highlighted record;
// Esc or Cancel leaves. On a choice the list's cursor is moved to the chosen record of the list's
// own view; otherwise the list is left as it was. The list is never filtered here. With a price
// context set (SearchPrices.h) each row shows its candidate's current price, asked only for the
// rows on screen, and the highlight starts on the first row the price function accepts. A dialog
// whose window another client destroys is left as with Cancel. A display too small for it at its
// scale shows it scaled down to fit (DisplayFit.h).

#include <QDialog>
#include <QPointer>
#include <memory>

#pragma GCC visibility push(default)

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class CandidatePrices;
class TClientDataSet;
class SearchIndex;
class SearchModel;
class TDisplayFit;
class TWindowDestructionWatch;

class SearchDialog : public QDialog {
    Q_OBJECT

public:
    // The window the dialog is centred on when shown (the screen when none). Deliberately not
    // its parent: a dialog parented to a form of platform/ui would have its keys taken for the
    // form's own key handling.
    void setAnchor(QWidget* anchor) { m_anchor = anchor; }
    SearchDialog(TClientDataSet& list, const QString& title, QWidget* parent = nullptr);
    ~SearchDialog() override;

    QLineEdit* searchText() const { return m_searchText; }
    QTableView* results() const { return m_results; }
    // Records shown now, and the list's view row (from 0) highlighted among them (-1: none).
    int shownCount() const;
    int highlightedViewRow() const;
    // The price requests made so far (0 without a price context).
    int priceRequests() const;

public slots:
    void choose();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPointer<QWidget> m_anchor;
    void narrow();
    int firstAcceptedFrom(int modelRow) const;
    void highlight(int modelRow);
    void moveHighlight(int rows);

    TClientDataSet& m_list;
    std::unique_ptr<SearchIndex> m_index;
    std::unique_ptr<CandidatePrices> m_prices;  // null: no prices shown
    SearchModel* m_model = nullptr;
    QLineEdit* m_searchText = nullptr;
    QTableView* m_results = nullptr;
    QLabel* m_count = nullptr;
    QPushButton* m_ok = nullptr;
    std::unique_ptr<TWindowDestructionWatch> m_destruction;
    std::unique_ptr<TDisplayFit> m_fit;
};

#pragma GCC visibility pop
