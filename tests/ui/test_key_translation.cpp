/*
 * Feeds Qt key events to a visible form and checks the Windows key codes, modifiers and characters
 * its handlers receive. The fixture's handlers only record into `received` and leave the key as it
 * is, so nothing is stopped on the way. Most tests build the event themselves through `press`,
 * which fixes the text and the repeat flag exactly; the others let QTest click a key on a child
 * control or on a foreign window. Key down and character are recorded separately, since a press
 * may produce either one without the other.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>
#include <vector>

#include "platform/ui/Forms.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/KeyEvents.h"
#include "platform/ui/Panel.h"

namespace {

struct Received {
    std::vector<WORD> keys;
    std::vector<TShiftState> shifts;
    // Held as int, so that codes above 127, such as 231, compare as they are.
    std::vector<int> characters;
};

class KeyTranslation : public testing::Test {
protected:
    KeyTranslation() : form(nullptr) {
        form.SetClientSize(200, 100);
        // With preview on, the form also records keys that are aimed at one of its controls.
        form.SetKeyPreview(true);
        form.SetOnKeyDown([this](TObject*, WORD& key, TShiftState shift) {
            received.keys.push_back(key);
            received.shifts.push_back(shift);
        });
        form.SetOnKeyPress([this](TObject*, unsigned char& key) { received.characters.push_back(key); });
        form.SetVisible(true);
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text, bool autoRepeat = false) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text, autoRepeat);
        // sendEvent delivers before it returns, so the event can live on the stack and `received`
        // is complete when `press` ends.
        QApplication::sendEvent(form.widget(), &event);
    }

    TForm form;
    Received received;
};

// One Qt key press and what it should become. A `key` of 0 means that no key down is expected, and
// an empty `characters` that nothing is typed.
struct KeyCase {
    Qt::Key qtKey;
    Qt::KeyboardModifiers modifiers;
    QString text;
    WORD key;
    TShiftState shift;
    std::vector<int> characters;
};

TEST_F(KeyTranslation, qtKeysBecomeWindowsKeyCodesAndCharacters) {
    const TShiftState none;
    // The first flag is Shift and the second Alt, as the Alt+Shift+S row below combines them.
    const TShiftState shift{true, false, false};
    // Qt's text alone does not decide the characters: Delete brings "\x7f" and Ctrl+C "\x03", yet
    // neither types anything. The key code ignores case, so "a" and "A" both go down as 'A' and
    // differ in the Shift state and the character. The 5 of the keypad has its own code, 101, but
    // types the same '5'. Characters are single bytes of the Windows code page, where ç is 231 and
    // the euro sign 128.
    const std::vector<KeyCase> cases = {
        {Qt::Key_F1, Qt::NoModifier, "", VK_F1, none, {}},
        {Qt::Key_F4, Qt::AltModifier, "", VK_F4, TShiftState::AltOnly(), {}},
        {Qt::Key_F12, Qt::NoModifier, "", VK_F12, none, {}},
        {Qt::Key_Return, Qt::NoModifier, "\r", VK_RETURN, none, {13}},
        {Qt::Key_Enter, Qt::KeypadModifier, "\r", VK_RETURN, none, {13}},
        {Qt::Key_Escape, Qt::NoModifier, "\x1b", VK_ESCAPE, none, {27}},
        {Qt::Key_Backspace, Qt::NoModifier, "\b", VK_BACK, none, {8}},
        {Qt::Key_Delete, Qt::NoModifier, "\x7f", VK_DELETE, none, {}},
        // A modifier key's own press reports its modifier (Qt adds it, as Windows does).
        {Qt::Key_Shift, Qt::NoModifier, "", VK_SHIFT, shift, {}},
        {Qt::Key_CapsLock, Qt::NoModifier, "", VK_CAPITAL, none, {}},
        {Qt::Key_Alt, Qt::NoModifier, "", VK_MENU, TShiftState::AltOnly(), {}},
        {Qt::Key_Control, Qt::NoModifier, "", VK_CONTROL, TShiftState::CtrlOnly(), {}},
        {Qt::Key_Up, Qt::NoModifier, "", VK_UP, none, {}},
        {Qt::Key_Down, Qt::NoModifier, "", VK_DOWN, none, {}},
        {Qt::Key_Left, Qt::NoModifier, "", VK_LEFT, none, {}},
        {Qt::Key_Right, Qt::NoModifier, "", VK_RIGHT, none, {}},
        {Qt::Key_Home, Qt::NoModifier, "", VK_HOME, none, {}},
        {Qt::Key_End, Qt::NoModifier, "", VK_END, none, {}},
        {Qt::Key_Space, Qt::NoModifier, " ", VK_SPACE, none, {32}},
        {Qt::Key_A, Qt::NoModifier, "a", 'A', none, {'a'}},
        {Qt::Key_A, Qt::ShiftModifier, "A", 'A', shift, {'A'}},
        {Qt::Key_Z, Qt::NoModifier, "z", 'Z', none, {'z'}},
        {Qt::Key_0, Qt::NoModifier, "0", '0', none, {'0'}},
        {Qt::Key_9, Qt::NoModifier, "9", '9', none, {'9'}},
        {Qt::Key_5, Qt::KeypadModifier, "5", 101, none, {'5'}},
        {Qt::Key_Period, Qt::NoModifier, ".", 190, none, {'.'}},
        {Qt::Key_Slash, Qt::NoModifier, "/", 191, none, {'/'}},
        {Qt::Key_Ccedilla, Qt::NoModifier, QString::fromUtf8("ç"), 186, none, {231}},
        {Qt::Key_Ccedilla, Qt::ShiftModifier, QString::fromUtf8("Ç"), 186, shift, {199}},
        // Alt and Ctrl keys type nothing.
        {Qt::Key_P, Qt::AltModifier, "p", 'P', TShiftState::AltOnly(), {}},
        {Qt::Key_C, Qt::ControlModifier, "\x03", 'C', TShiftState::CtrlOnly(), {}},
        {Qt::Key_S, Qt::AltModifier | Qt::ShiftModifier, "S", 'S', TShiftState{true, true, false}, {}},
        // A character the code page lacks is dropped; its key still goes down.
        {Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("€"), 0, none, {128}},
        {Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("ł"), 0, none, {}},
    };
    for (const KeyCase& c : cases) {
        // Both lists grow with each press, so every case has to start with empty ones.
        received = {};
        press(c.qtKey, c.modifiers, c.text);
        const std::vector<WORD> expectedKeys = c.key ? std::vector<WORD>{c.key} : std::vector<WORD>{};
        EXPECT_EQ(received.keys, expectedKeys) << c.text.toStdString() << " key " << c.qtKey;
        // Without a key down there is no first shift state, and at(0) would throw.
        if (c.key) {
            EXPECT_EQ(received.shifts.at(0), c.shift) << "key " << c.qtKey;
        }
        EXPECT_EQ(received.characters, c.characters) << "key " << c.qtKey;
    }
}

TEST_F(KeyTranslation, eachAutoRepeatedKeyDownIsDelivered) {
    press(Qt::Key_Shift, Qt::NoModifier, "");
    press(Qt::Key_Shift, Qt::ShiftModifier, "", true);
    press(Qt::Key_Shift, Qt::ShiftModifier, "", true);
    press(Qt::Key_B, Qt::NoModifier, "b", true);
    // Holding Shift repeats its key down without typing, so three downs give no character and only
    // the B adds one.
    EXPECT_EQ(received.keys, (std::vector<WORD>{VK_SHIFT, VK_SHIFT, VK_SHIFT, 'B'}));
    EXPECT_EQ(received.characters, (std::vector<int>{'b'}));
}

TEST_F(KeyTranslation, keysClickedOnAControlOfTheFormReachTheFormFirst) {
    // The form owns the panel and deletes it, so the test does not.
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetFocus();
    std::vector<WORD> panelKeys;
    panel->SetOnKeyDown([&](TObject*, WORD& key, TShiftState) { panelKeys.push_back(key); });
    QTest::keyClick(panel->widget(), Qt::Key_Down);
    QTest::keyClick(panel->widget(), Qt::Key_X);
    // The same two keys are expected in both lists: the form's preview sees each one once and
    // passes it on to the panel. Down types nothing, so 'x' is the only character.
    EXPECT_EQ(received.keys, (std::vector<WORD>{VK_DOWN, 'X'}));
    EXPECT_EQ(panelKeys, (std::vector<WORD>{VK_DOWN, 'X'}));
    EXPECT_EQ(received.characters, (std::vector<int>{'x'}));
}

TEST_F(KeyTranslation, keysOfWindowsThatAreNotFormsAreLeftToQt) {
    QWidget other;
    // The fixture's form is visible at the same time, so a key taken from the wrong window would
    // show up in `received`.
    other.show();
    QTest::keyClick(&other, Qt::Key_A);
    EXPECT_TRUE(received.keys.empty());
}

}  // namespace
