#pragma once
// The search dialog's on-screen keyboard: digits, letters, space, backspace and clear, as large
// keys that never take the keyboard focus (the physical keyboard keeps typing where it was).

#include <QColor>
#include <QPushButton>
#include <QWidget>

#pragma GCC visibility push(default)

// A key of the touch screen: a flat rounded button of one colour with its caption in white,
// black while pressed, light grey while disabled; at least its minimum size, wider when its
// caption asks. It never takes the keyboard focus. Painted directly rather than through a style
// sheet, which costs a search's opening most of its painting.
class OnScreenKey : public QPushButton {
    Q_OBJECT

public:
    struct Look {
        QColor colour;
        int cornerRadius;
        QSize minimum;
        bool bold;
    };
    OnScreenKey(const QString& name, const Look& look, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look m_look;
};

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
    OnScreenKey* addKey(const QString& caption, const QString& name, int row, int column, int span = 1);
    class QGridLayout* m_grid = nullptr;
    OnScreenKey* m_space = nullptr;
    OnScreenKey* m_backspace = nullptr;
    OnScreenKey* m_clear = nullptr;
};

#pragma GCC visibility pop
