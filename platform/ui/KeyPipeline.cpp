// The one key pipeline: a key-down or a character goes to the form's own handlers first when the
// form previews keys, then to the focused control's handlers and its own reaction, unless a
// handler discarded it (set it to 0) on the way.

#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/Form_p.h"
#include "platform/ui/Forms.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/KeyEvents.h"
#include "platform/ui/WindowMessages.h"

namespace {

// Bit 29 of a key message's key data: Alt was down.
constexpr LPARAM kAltDownBit = LPARAM(1) << 29;

// The control that takes a key sent to a window: a form passes it to its focused control.
TWinControl* receiverOf(TWinControl* window) {
    auto* form = dynamic_cast<TForm*>(window);
    return form ? form->ActiveControl() : window;
}

}  // namespace

void deliverKeyDown(TWinControl* window, WORD key, TShiftState shift) {
    Application().Dispatch([&] {
        TForm* form = GetParentForm(window);
        TWinControl* receiver = receiverOf(window);
        if (form && form != receiver && form->KeyPreview() && form->OnKeyDown()) {
            form->OnKeyDown()(form, key, shift);
            if (key == 0) return;
        }
        if (receiver->OnKeyDown()) {
            receiver->OnKeyDown()(receiver, key, shift);
            if (key == 0) return;
        }
        receiver->DefaultKeyDown(key, shift);
    });
}

void deliverChar(TWinControl* window, unsigned char character) {
    Application().Dispatch([&] {
        TForm* form = GetParentForm(window);
        TWinControl* receiver = receiverOf(window);
        if (form && form != receiver && form->KeyPreview() && form->OnKeyPress()) {
            form->OnKeyPress()(form, character);
            if (character == 0) return;
        }
        if (receiver->OnKeyPress()) {
            receiver->OnKeyPress()(receiver, character);
            if (character == 0) return;
        }
        receiver->DefaultKeyPress(character);
    });
}

// Shift and Ctrl are not carried by the message; Alt comes from the key data as Windows sets it.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!window) return 0;
    switch (message) {
        case WM_KEYDOWN: {
            TShiftState shift;
            shift.Alt = (lParam & kAltDownBit) != 0;
            deliverKeyDown(window, static_cast<WORD>(wParam), shift);
            return 0;
        }
        case WM_CHAR:
            deliverChar(window, static_cast<unsigned char>(wParam & 0xFF));
            return 0;
        default:
            return 0;
    }
}
