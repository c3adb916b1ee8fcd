#pragma once
// The search dialog's on-screen keyboard: digits, letters, space, backspace and clear, as large
// keys that never take the keyboard focus (the physical keyboard keeps typing where it was).

#include <QWidget>

#pragma GCC visibility push(default)

class OnScreenKeyboard : public QWidget {
    Q_OBJECT

public:
    explicit OnScreenKeyboard(QWidget* parent = nullptr);
    // Shows the named keys' captions in the language now in use.
    void showTexts();

signals:
    void typed(const QString& text);
    void backspacePressed();
    void clearPressed();

private:
    class QPushButton* addKey(const QString& caption, const QString& name, int row, int column, int span = 1);
    class QGridLayout* m_grid = nullptr;
    class QPushButton* m_space = nullptr;
    class QPushButton* m_backspace = nullptr;
    class QPushButton* m_clear = nullptr;
};

#pragma GCC visibility pop
