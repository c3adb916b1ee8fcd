// The physical keyboard: Qt key events sent to the screen's window take the same way as the
// on-screen keys (translated into Windows key and character codes by the platform), so the
// screen's own case state decides letters and the hot keys act through the same table.

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include "tests/client/KeysFixture.h"

namespace {

class PhysicalKeys : public KeysWithOneLine {
protected:
    QWidget* window() const { return m_screen->widget(); }
    // Each character as a key press carrying it as text, as the keyboard delivers it (Qt's key
    // code for a character is its capital's code point).
    void type(const char* text) {
        for (const QChar c : QString::fromUtf8(text)) {
            const auto key = static_cast<Qt::Key>(c.toUpper().unicode());
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(window(), &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(window(), &release);
        }
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window(), key, modifiers);
    }
};

TEST_F(PhysicalKeys, lettersTakeTheScreensCaseWhateverTheKeyboardDelivers) {
    type("aB1");
    EXPECT_EQ(typedCode(), "ab1");
    press(Qt::Key_C, Qt::ShiftModifier);  // the Shift key-down arms the screen's Shift
    EXPECT_EQ(typedCode(), "ab1C");
    EXPECT_FALSE(m_screen->shiftOn);
    EXPECT_EQ(letterCaptions(), smallCaptions());
}

TEST_F(PhysicalKeys, capsLockKeyFlipsTheScreensCapsLock) {
    press(Qt::Key_CapsLock);
    EXPECT_TRUE(m_screen->capsLockOn);
    EXPECT_EQ(letterCaptions(), capitalCaptions());
    type("porg");
    EXPECT_EQ(typedCode(), "PORG");
    press(Qt::Key_CapsLock);
    EXPECT_FALSE(m_screen->capsLockOn);
    EXPECT_EQ(letterCaptions(), smallCaptions());
}

TEST_F(PhysicalKeys, cedillasKeepTheirCase) {
    type("çÇ");
    EXPECT_EQ(typedCode(), "çÇ");
}

TEST_F(PhysicalKeys, charactersOutsideTheCodeSetAddNothing) {
    type("a-'_\\é");
    EXPECT_EQ(typedCode(), "a");
}

TEST_F(PhysicalKeys, editingKeys) {
    type("ab.c");
    EXPECT_EQ(typedCode(), "ab.c") << "the full stop is a character, not the Delete key";
    press(Qt::Key_Backspace);
    EXPECT_EQ(typedCode(), "ab.");
    press(Qt::Key_Delete);
    EXPECT_EQ(typedCode(), "");
    press(Qt::Key_Backspace);
    EXPECT_EQ(typedCode(), "");
}

TEST_F(PhysicalKeys, enterAddsTheTypedCode) {
    press(Qt::Key_CapsLock);
    type("qqjg");
    press(Qt::Key_Return);
    EXPECT_EQ(m_screen->cdsListaDest.RecordCount(), 2);
    EXPECT_EQ(typedCode(), "");
}

TEST_F(PhysicalKeys, altHotKeysActOnlyWithAltAlone) {
    press(Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
    press(Qt::Key_C, Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(m_screen->cdsListaDest.RecordCount(), 1);
    EXPECT_FALSE(m_screen->cdsDestRetorno.Active());
    press(Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(m_screen->cdsDestRetorno.Active());
    EXPECT_EQ(m_screen->cdsDestRetorno.RecordCount(), 1);
}

TEST_F(PhysicalKeys, escapeLeaves) {
    press(Qt::Key_Escape);
    EXPECT_EQ(m_screen->cdsListaDest.RecordCount(), 0);
    EXPECT_FALSE(m_screen->cdsDestRetorno.Active());
}

TEST_F(PhysicalKeys, f1OpensTheFiscalReportsUnlessAFlagIsSet) {
    press(Qt::Key_F1);
    EXPECT_EQ(m_fiscalReports, 1);
    m_screen->zelNfceSystem = true;
    press(Qt::Key_F1);
    EXPECT_EQ(m_fiscalReports, 1);
}

// Auto-repeated key-downs of a held Shift key each flip the one-shot Shift.
TEST_F(PhysicalKeys, aHeldShiftKeyFlipsOncePerRepeat) {
    for (const bool repeat : {false, true, true}) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, QString(), repeat);
        QApplication::sendEvent(window(), &down);
    }
    EXPECT_TRUE(m_screen->shiftOn);
    EXPECT_EQ(letterCaptions(), capitalCaptions());
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(window(), &up);
    EXPECT_TRUE(m_screen->shiftOn) << "releasing Shift changes nothing";
}

}  // namespace
