#pragma once
// The few operating-system names the screen speaks, one header each: window messages, key codes,
// the Caps Lock state and colours. This header includes them all, for code written against the
// unit's name.

#include "platform/ui/Color.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/KeyState.h"
#include "platform/ui/WindowMessages.h"
