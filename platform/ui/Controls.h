#pragma once
// The component library's visible controls, one header each: what every control has (Control.h),
// its key events, labels, shapes and panels. This header includes them all (and Windows.h, as
// it always has), for code written against the unit's name.

#include "platform/ui/Control.h"
#include "platform/ui/KeyEvents.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Shape.h"
#include "platform/ui/Windows.h"
