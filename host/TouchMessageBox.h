#pragma once
// The reference message box behind Mensagem: large text and a large OK button for a finger. It
// closes on a tap or click anywhere on it, on Enter and on Esc, by itself after the timeout
// when one is given, and when another client destroys its window. A display too small for it at
// its scale shows it scaled down to fit (DisplayFit.h).

#include <QDialog>
#include <QPointer>
#include <memory>

#pragma GCC visibility push(default)

class QLabel;
class QPushButton;
class TDisplayFit;
class TWindowDestructionWatch;

class TouchMessageBox : public QDialog {
    Q_OBJECT

public:
    // The window the dialog is centred on when shown (the screen when none). Deliberately not
    // its parent: a dialog parented to a form of platform/ui would have its keys taken for the
    // form's own key handling.
    void setAnchor(QWidget* anchor) { m_anchor = anchor; }
    TouchMessageBox(const QString& text, const QString& title, int timeoutSeconds, QWidget* parent = nullptr);
    ~TouchMessageBox() override;

    QString text() const;
    QPushButton* okButton() const { return m_ok; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPointer<QWidget> m_anchor;
    QLabel* m_text = nullptr;
    QPushButton* m_ok = nullptr;
    std::unique_ptr<TWindowDestructionWatch> m_destruction;
    std::unique_ptr<TDisplayFit> m_fit;
};

#pragma GCC visibility pop
