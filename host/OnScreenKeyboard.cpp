#include "host/OnScreenKeyboard.h"

#include <QGridLayout>
#include <QPushButton>
#include "host/HostStrings.h"

namespace {

const char* const kRows[] = {"1234567890", "QWERTYUIOP", "ASDFGHJKLÇ", "ZXCVBNM"};

}  // namespace

OnScreenKeyboard::OnScreenKeyboard(QWidget* parent) : QWidget(parent) {
    setObjectName("onScreenKeyboard");
    setStyleSheet(
        "QPushButton { font: 20px 'Liberation Sans'; color: white; background: gray; border: none;"
        "              border-radius: 8px; min-width: 52px; min-height: 44px; }"
        "QPushButton:pressed { background: black; }"
        "#key_backspace, #key_clear { min-width: 96px; }");
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(4);

    int row = 0;
    for (const char* keys : kRows) {
        const QString line = QString::fromUtf8(keys);
        for (int column = 0; column < line.size(); ++column) {
            const QString key = line.mid(column, 1);
            QPushButton* button = addKey(key, "key_" + key, row, column);
            connect(button, &QPushButton::clicked, this, [this, key] { emit typed(key); });
        }
        ++row;
    }
    m_space = addKey({}, "key_space", 3, 7, 3);
    connect(m_space, &QPushButton::clicked, this, [this] { emit typed(" "); });
    m_backspace = addKey({}, "key_backspace", 0, 10);
    connect(m_backspace, &QPushButton::clicked, this, &OnScreenKeyboard::backspacePressed);
    m_clear = addKey({}, "key_clear", 1, 10);
    connect(m_clear, &QPushButton::clicked, this, &OnScreenKeyboard::clearPressed);
    showTexts();
}

void OnScreenKeyboard::showTexts() {
    m_space->setText(QString::fromStdString(LoadResourceString(SKeySpace)));
    m_backspace->setText(QString::fromStdString(LoadResourceString(SKeyBackspace)));
    m_clear->setText(QString::fromStdString(LoadResourceString(SKeyClear)));
}

QPushButton* OnScreenKeyboard::addKey(const QString& caption, const QString& name, int row, int column, int span) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    m_grid->addWidget(button, row, column, 1, span);
    return button;
}
