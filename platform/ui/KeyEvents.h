#pragma once
// The key events of controls: the modifier keys held, and the handlers of a key-down and of a
// character.

#include <functional>

#include "platform/rtl/Classes.h"
#include "platform/ui/KeyCodes.h"

#pragma GCC visibility push(default)

struct TShiftState {
    bool Shift = false;
    bool Alt = false;
    bool Ctrl = false;
    bool operator==(const TShiftState&) const = default;
    static TShiftState AltOnly() { return {false, true, false}; }
    static TShiftState CtrlOnly() { return {false, false, true}; }
};

// key by reference: a handler sets it to 0 to discard the key.
using TKeyEvent = std::function<void(TObject* sender, WORD& key, TShiftState shift)>;
// One Windows-1252 character by reference; 0 discards it.
using TKeyPressEvent = std::function<void(TObject* sender, unsigned char& key)>;

#pragma GCC visibility pop
