#pragma once
// Guards for the seams of the runtime library: the clock, the program's own file and the user's
// language.

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Log.h"
#include "platform/rtl/ProgramFile.h"
#include "platform/rtl/ResourceStrings.h"
#include "tests/support/ScopedSeam.h"

namespace testsupport {

// Now() reads this clock; the system clock is back after the guard.
using ScopedClock = ScopedSeam<&SetClock>;
// ProgramFileName() (and so the folder of the parameters file) is this path.
using ScopedProgramFile = ScopedSeam<&SetProgramFileNameForTesting>;
// The support log goes to this handler instead of standard error.
using ScopedLogHandler = ScopedSeam<&SetLogHandler>;

// The locale variables LC_ALL, LC_MESSAGES, LANG and LC_MONETARY as given (null: unset) and the
// runtime's language and money chosen again from them; the variables as they were, and the
// choice, after the guard.
class ScopedLocaleEnvironment {
public:
    explicit ScopedLocaleEnvironment(const char* lcAll, const char* lcMessages = nullptr, const char* lang = nullptr,
                                     const char* lcMonetary = nullptr) {
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            const char* value = std::getenv(kNames[i]);
            if (value) m_saved[i] = value;
        }
        set(kNames[0], lcAll);
        set(kNames[1], lcMessages);
        set(kNames[2], lang);
        set(kNames[3], lcMonetary);
        ReloadUserLanguage();
    }
    ~ScopedLocaleEnvironment() {
        for (std::size_t i = 0; i < kNames.size(); ++i) set(kNames[i], m_saved[i] ? m_saved[i]->c_str() : nullptr);
        ReloadUserLanguage();
    }
    ScopedLocaleEnvironment(const ScopedLocaleEnvironment&) = delete;
    ScopedLocaleEnvironment& operator=(const ScopedLocaleEnvironment&) = delete;

private:
    static void set(const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    static constexpr std::array<const char*, 4> kNames{"LC_ALL", "LC_MESSAGES", "LANG", "LC_MONETARY"};
    std::array<std::optional<std::string>, 4> m_saved;
};

}  // namespace testsupport
