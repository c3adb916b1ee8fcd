#pragma once
// Guards for the seams of the component library: the standard dialog and the keyboard's state.

#include "platform/ui/Dialogs.h"
#include "platform/ui/KeyState.h"
#include "tests/support/ScopedSeam.h"

namespace testsupport {

// MessageDlg calls this instead of showing a window; it returns the button chosen.
using ScopedMessageDlg = ScopedSeam<&SetMessageDlgHandler>;
// GetKeyState reads this instead of the real keyboard (the low bit: Caps Lock on).
using ScopedKeyState = ScopedSeam<&SetKeyStateSource>;

}  // namespace testsupport
