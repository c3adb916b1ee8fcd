/*
 * Builds a grid of self-painted buttons and turns their clicks into signals: characters and the
 * space go out through typed, backspace and clear through signals of their own. The keyboard holds
 * no text, so the editing is left to whoever connects to it. The constructor makes every key
 * through addKey, leaves the three named ones blank and then has showTexts fill in their captions,
 * which can be repeated later.
 */
#include "host/OnScreenKeyboard.h"

#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include "host/HostStrings.h"

namespace {

// The position of a character is its grid position. The first three rows fill columns 0 to 9 and
// the last stops at column 6, which leaves room for the space key.
const char* const kRows[] = {"1234567890", "QWERTYUIOP", "ASDFGHJKLÇ", "ZXCVBNM"};
const QColor kKeyColour(0x80, 0x80, 0x80);
const QColor kDisabledColour(0xCC, 0xCC, 0xCC);
constexpr int kKeyRadius = 8;
constexpr QSize kKeySize(52, 44);
constexpr QSize kWideKeySize(112, 44);  // room for "Backspace"

// The outline a rounded button has always had (the one Qt's style sheets fill): straight edges
// joined by quarter circles, drawn clockwise from the top left.
QPainterPath roundedOutline(const QRectF& rect, qreal radius) {
    // Each arc is given by the square around its full circle, hence the diameter. For a key 52
    // wide with radius 8 the top edge runs from x 8 to 44, and the first arc's square starts at
    // 36.
    const qreal diameter = 2 * radius;
    QPainterPath path;
    path.moveTo(rect.x() + radius, rect.y());
    path.lineTo(rect.right() - radius, rect.y());
    path.arcTo(rect.right() - diameter, rect.y(), diameter, diameter, 90, -90);
    path.lineTo(rect.right(), rect.bottom() - radius);
    path.arcTo(rect.right() - diameter, rect.bottom() - diameter, diameter, diameter, 0, -90);
    path.lineTo(rect.x() + radius, rect.bottom());
    path.arcTo(rect.x(), rect.bottom() - diameter, diameter, diameter, 270, -90);
    path.lineTo(rect.x(), rect.y() + radius);
    path.arcTo(rect.x(), rect.y(), diameter, diameter, 180, -90);
    path.closeSubpath();
    return path;
}

}  // namespace

OnScreenKey::OnScreenKey(const QString& name, const Look& look, QWidget* parent) : QPushButton(parent), m_look(look) {
    setObjectName(name);
    setFocusPolicy(Qt::NoFocus);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // a key of the keyboard.
    setAutoDefault(false);
    QFont font("Liberation Sans");
    font.setPixelSize(20);
    if (look.bold) font.setBold(true);
    setFont(font);
    setMinimumSize(look.minimum);
}

QSize OnScreenKey::sizeHint() const {
    // A key without a caption is measured as if it held four letters, so it does not shrink to
    // nothing beyond its minimum.
    const QString caption = text().isEmpty() ? QStringLiteral("XXXX") : text();
    return fontMetrics().size(Qt::TextShowMnemonic, caption).expandedTo(minimumSize());
}

void OnScreenKey::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Disabled is tested first, so a disabled key stays grey even if it is also down.
    const QColor fill = !isEnabled() ? kDisabledColour : isDown() ? QColor(Qt::black) : m_look.colour;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedOutline(QRectF(rect()), m_look.cornerRadius), fill);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPalette caption = palette();
    // Without a colour group this sets the colour for all of them, so the caption is white on a
    // disabled key too.
    caption.setColor(QPalette::ButtonText, Qt::white);
    int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
    // The ampersand of a mnemonic is left out either way; this only drops the underline where the
    // style does not want it.
    if (!style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, this)) flags |= Qt::TextHideMnemonic;
    style()->drawItemText(&painter, rect(), flags, caption, isEnabled(), text(), QPalette::ButtonText);
}

OnScreenKeyboard::OnScreenKeyboard(QWidget* parent) : QWidget(parent) {
    setObjectName("onScreenKeyboard");
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(4);

    int row = 0;
    for (const char* keys : kRows) {
        // Decoded before it is split, because Ç takes two bytes in UTF-8 but must become one key.
        const QString line = QString::fromUtf8(keys);
        for (int column = 0; column < line.size(); ++column) {
            const QString key = line.mid(column, 1);
            OnScreenKey* button = addKey(key, "key_" + key, row, column);
            // The key is captured by value, since the loop variable is gone by the time of a
            // click.
            connect(button, &OnScreenKey::clicked, this, [this, key] { emit typed(key); });
        }
        ++row;
    }
    // Starts right after M and spans columns 7 to 9, ending level with the rows above.
    m_space = addKey({}, "key_space", 3, 7, 3);
    connect(m_space, &QPushButton::clicked, this, [this] { emit typed(" "); });
    m_backspace = addKey({}, "key_backspace", 0, 10);
    connect(m_backspace, &QPushButton::clicked, this, &OnScreenKeyboard::backspacePressed);
    m_clear = addKey({}, "key_clear", 1, 10);
    connect(m_clear, &QPushButton::clicked, this, &OnScreenKeyboard::clearPressed);
    // Needs all three named keys to exist, as it uses their pointers unchecked.
    showTexts();
}

void OnScreenKeyboard::showTexts() {
    m_space->setText(QString::fromStdString(LoadResourceString(SKeySpace)));
    m_backspace->setText(QString::fromStdString(LoadResourceString(SKeyBackspace)));
    m_clear->setText(QString::fromStdString(LoadResourceString(SKeyClear)));
}

OnScreenKey* OnScreenKeyboard::addKey(const QString& caption, const QString& name, int row, int column, int span) {
    const bool wide = name == "key_backspace" || name == "key_clear";
    auto* key = new OnScreenKey(name, {kKeyColour, kKeyRadius, wide ? kWideKeySize : kKeySize, false}, this);
    key->setText(caption);
    m_grid->addWidget(key, row, column, 1, span);
    return key;
}
