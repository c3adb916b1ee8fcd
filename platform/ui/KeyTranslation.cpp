// Qt's key events in the component library's terms: Windows virtual key codes, the modifier
// set, and Windows-1252 characters.

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include "platform/rtl/CodePage.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form_p.h"
#include "platform/ui/Forms.h"

namespace {

// One row of the table below, which is searched from the top: the first row with the Qt key gives
// the code.
struct KeyCode {
    int qt;
    WORD windows;
};

// Keys whose Windows code is not their character. Punctuation takes the code of its key on a
// US keyboard (shifted and unshifted alike).
constexpr KeyCode kKeyCodes[] = {
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Clear, 12},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},
    {Qt::Key_AltGr, VK_MENU},
    {Qt::Key_Pause, 19},
    {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34},
    {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Print, 44},
    {Qt::Key_Insert, 45},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Meta, 91},
    {Qt::Key_Menu, 93},
    {Qt::Key_NumLock, 144},
    {Qt::Key_ScrollLock, 145},
    {Qt::Key_Semicolon, 186},
    {Qt::Key_Colon, 186},
    {Qt::Key_Equal, 187},
    {Qt::Key_Plus, 187},
    {Qt::Key_Comma, 188},
    {Qt::Key_Less, 188},
    {Qt::Key_Minus, 189},
    {Qt::Key_Underscore, 189},
    {Qt::Key_Period, 190},
    {Qt::Key_Greater, 190},
    {Qt::Key_Slash, 191},
    {Qt::Key_Question, 191},
    {Qt::Key_QuoteLeft, 192},
    {Qt::Key_AsciiTilde, 192},
    {Qt::Key_BracketLeft, 219},
    {Qt::Key_BraceLeft, 219},
    {Qt::Key_Backslash, 220},
    {Qt::Key_Bar, 220},
    {Qt::Key_BracketRight, 221},
    {Qt::Key_BraceRight, 221},
    {Qt::Key_Apostrophe, 222},
    {Qt::Key_QuoteDbl, 222},
    {Qt::Key_Ccedilla, 186},
    // The shifted digits of a US keyboard.
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
};

// The keypad's digits have codes of their own in one run from here, so keypad 7 is 96 + 7 = 103.
constexpr WORD kNumpad0 = 96;
constexpr WORD kNumpadMultiply = 106;

// Returns 0 for a keypad key not listed, such as Enter or an arrow, and the caller then looks it
// up as an ordinary key.
WORD keypadCode(int qtKey) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<WORD>(kNumpad0 + (qtKey - Qt::Key_0));
    switch (qtKey) {
        case Qt::Key_Asterisk:
            return kNumpadMultiply;
        case Qt::Key_Plus:
            return 107;
        case Qt::Key_Minus:
            return 109;
        case Qt::Key_Period:
        case Qt::Key_Comma:
            return 110;
        case Qt::Key_Slash:
            return 111;
        default:
            return 0;
    }
}

WORD windowsKeyCode(int qtKey, Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::KeypadModifier) {
        // Must come before the digit test: keypad 5 has the same Qt key as the 5 of the main row,
        // and only the modifier tells 101 from 53.
        if (WORD code = keypadCode(qtKey)) return code;
    }
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
        return static_cast<WORD>(qtKey);  // Qt's codes are the characters, as Windows'
    }
    // Both numberings run without gaps, so F5 is 112 + 4 = 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return static_cast<WORD>(VK_F1 + (qtKey - Qt::Key_F1));
    // Searched before the Latin-1 range, so that Ç gives its row's 186 and not its character code
    // 199.
    for (const KeyCode& code : kKeyCodes) {
        if (code.qt == qtKey) return code.windows;
    }
    // A letter of another alphabet row (é, ñ): the code of its capital in Latin-1 when it has one.
    if (qtKey >= 0xC0 && qtKey <= 0xFF) return static_cast<WORD>(qtKey);
    // With 0 the filter delivers no key-down, but still the characters that the key types.
    return 0;
}

// Works on whole code points, so a character outside the basic plane is looked up once and not as
// two surrogate halves.
std::string windowsCharacters(const QString& text) {
    std::string characters;
    for (char32_t codePoint : text.toUcs4()) {
        if (codePoint == 0x7F) continue;  // Delete types nothing
        if (codePoint == 0) continue;
        const unsigned char c = Utf8CharToWin1252(codePoint);
        // A 0 is dropped, since the key pipeline takes it for a discarded character.
        if (c != 0) characters.push_back(static_cast<char>(c));
    }
    return characters;
}

// The form a widget's key event is meant for, when it is one of ours.
TForm* formOf(QObject* receiver) {
    // Qt sends a key press to the native window object before the focused widget. That object is
    // no QWidget, so the cast gives null and the press is translated only once, at the widget.
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget) return nullptr;
    return dynamic_cast<TForm*>(ControlOfWidget(widget->window()));
}

// Sits on the application object, so it sees a press before the widget does.
class KeyEventTranslation : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        // Key releases go on to Qt untouched; the repeats of a held key arrive as presses and are
        // delivered again each time.
        if (event->type() != QEvent::KeyPress) return false;
        TForm* form = formOf(receiver);
        if (!form) return false;
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        const TTranslatedKey translated = translateKeyEvent(keyEvent->key(), keyEvent->modifiers(), keyEvent->text());
        // The key-down goes before its characters. Each delivery looks up the focused control
        // anew, so when a key-down handler moves the focus, the character goes to the newly
        // focused control. Discarding the key-down does not hold back the characters.
        if (translated.key != 0) deliverKeyDown(form, translated.key, translated.shift);
        for (char c : translated.characters) deliverChar(form, static_cast<unsigned char>(c));
        // Ends the event here, even when nothing was delivered: the widget's own key handling,
        // Qt's Tab navigation included, does not run, and the press does not travel on to parent
        // widgets, where it would be translated again.
        return true;
    }
};

}  // namespace

// Shift+A, for example, gives key 65, Shift set and the character "A"; Ctrl+A gives key 65, Ctrl
// set and no characters.
TTranslatedKey translateKeyEvent(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text) {
    TTranslatedKey translated;
    translated.key = windowsKeyCode(qtKey, modifiers);
    translated.shift.Shift = modifiers.testFlag(Qt::ShiftModifier);
    translated.shift.Alt = modifiers.testFlag(Qt::AltModifier);
    translated.shift.Ctrl = modifiers.testFlag(Qt::ControlModifier);
    // With Ctrl held, Qt's text can be a control character (1 for Ctrl+A), which must not arrive
    // as typed text.
    if (!translated.shift.Alt && !translated.shift.Ctrl) translated.characters = windowsCharacters(text);
    return translated;
}

// Called by each form's constructor; calls after the first do nothing while the filter lives.
void installKeyEventTranslation() {
    static QPointer<QObject> installed;
    if (installed) return;
    QApplication& app = Application().qt();
    // The application owns the filter and deletes it at its end. The QPointer then reads null, so
    // a later application gets a filter of its own.
    installed = new KeyEventTranslation(&app);
    app.installEventFilter(installed);
}
