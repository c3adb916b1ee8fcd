#pragma once
// Guards for the seams of the runtime library: the clock and the program's own file.

#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "tests/support/ScopedSeam.h"

namespace testsupport {

// Now() reads this clock; the system clock is back after the guard.
using ScopedClock = ScopedSeam<&SetClock>;
// ProgramFileName() (and so the folder of the parameters file) is this path.
using ScopedProgramFile = ScopedSeam<&SetProgramFileNameForTesting>;

}  // namespace testsupport
