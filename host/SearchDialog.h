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
//
// Run keeps the dialog of one search, hidden, for the next (in this call of the screen or a later
// one), so that a search opens at the cost of showing it: its window, keyboard and layout are
// made once. Each search starts as a new dialog would: the list, title, texts, prices and
// highlight of its own, the search line empty; nothing of a list stays with the dialog between
// searches.

#include <QDialog>
#include <QPointer>
#include <QRect>
#include <memory>

#pragma GCC visibility push(default)

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class CandidatePrices;
class OnScreenKeyboard;
class TClientDataSet;
class SearchIndex;
class SearchModel;
class TDisplayFit;
class TWindowDestructionWatch;

class SearchDialog : public QDialog {
    Q_OBJECT

public:
    // Runs a search over list, modally, centred on anchor (the screen when null): true when a
    // record was chosen, the list's cursor then on it.
    static bool Run(TClientDataSet& list, const QString& title, QWidget* anchor);

    // Builds, when there is no dialog to run the next search in, one for it while the host idles:
    // its window made and drawn once off screen, so that the first search shows it without
    // building it. It is not kept: it goes with the application, with this library, and with
    // DropBuiltAhead.
    static void BuildAhead();
    static void DropBuiltAhead();

    // A dialog of its own over list, for one search (Run keeps one instead).
    SearchDialog(TClientDataSet& list, const QString& title, QWidget* parent = nullptr);
    ~SearchDialog() override;

    // The window the dialog is centred on when shown (the screen when none). Deliberately not
    // its parent: a dialog parented to a form of platform/ui would have its keys taken for the
    // form's own key handling.
    void setAnchor(QWidget* anchor) { m_anchor = anchor; }

    QLineEdit* searchText() const { return m_searchText; }
    QTableView* results() const { return m_results; }
    // Records shown now, and the list's view row (from 0) highlighted among them (-1: none).
    int shownCount() const;
    int highlightedViewRow() const;
    // The price requests made so far in this search (0 without a price context).
    int priceRequests() const;

public slots:
    void choose();
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    explicit SearchDialog(QWidget* parent);
    // Starts a search over list: what a new dialog over it would show.
    void point(TClientDataSet& list, const QString& title);
    // The texts of a search under title, in the translations in use.
    void showTexts(const QString& title);
    // Lets go of the list (and what was derived from it for this search).
    void release();
    // Whether the dialog can serve another search: its window was not destroyed from outside,
    // and the display area it was fitted to is still its screen's.
    bool reusable() const;

    void narrow();
    int firstAcceptedFrom(int modelRow) const;
    void highlight(int modelRow);
    void moveHighlight(int rows);

    QPointer<QWidget> m_anchor;
    TClientDataSet* m_list = nullptr;  // the list of the search under way; null between searches
    std::unique_ptr<SearchIndex> m_index;
    std::unique_ptr<CandidatePrices> m_prices;  // null: no prices shown
    SearchModel* m_model = nullptr;
    QLabel* m_heading = nullptr;
    QLineEdit* m_searchText = nullptr;
    QTableView* m_results = nullptr;
    QLabel* m_count = nullptr;
    OnScreenKeyboard* m_keyboard = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_windowLost = false;
    QRect m_fittedArea;
    std::unique_ptr<TWindowDestructionWatch> m_destruction;
    std::unique_ptr<TDisplayFit> m_fit;
};

#pragma GCC visibility pop
