#pragma once
// The reference message box behind Mensagem: large text and a large OK button for a finger. It
// closes on a tap or click anywhere on it, on Enter and on Esc, and by itself after the timeout
// when one is given.

#include <QDialog>

class QLabel;
class QPushButton;

class TouchMessageBox : public QDialog {
    Q_OBJECT

public:
    TouchMessageBox(const QString& text, const QString& title, int timeoutSeconds, QWidget* parent = nullptr);

    QString text() const;
    QPushButton* okButton() const { return m_ok; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_text = nullptr;
    QPushButton* m_ok = nullptr;
};
