// Every test program of tav_add_test reads English, the language its assertions are written in,
// whatever the shell that started it: before main, the user's locale variables name en_US (a
// test that wants another language, or none, sets it with ScopedLocaleEnvironment). Without this
// a shell under C or POSIX would show the screen's own Portuguese, and one under pt_BR or es its
// own language.

#include <cstdlib>
#include <initializer_list>

namespace {

struct EnglishEnvironment {
    EnglishEnvironment() {
        for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LC_MONETARY", "LC_NUMERIC"}) unsetenv(variable);
        setenv("LANG", "en_US.UTF-8", 1);
    }
};

const EnglishEnvironment kEnglish;

}  // namespace
