#pragma once
// Scoped replacement of a service the code under test reaches through a seam. A guard installs
// its replacement when made and puts the real service back when it leaves scope, whatever the
// way out of the test (a failed ASSERT, an exception).
//
// A seam is a setter that takes the replacement and restores the real service when given an
// empty value (SetClock({}), SetPesquisaHandler({}), SetProgramFileNameForTesting("")). Setters
// cannot be read back, so the guards of one seam form a stack: an inner guard reinstalls the outer
// one's replacement when it leaves, the outermost restores the real service. Tests call a seam's
// setter only through its guard (scripts/check-format.sh checks it).
//
// A new seam is one line in the header of its layer: using ScopedX = ScopedSeam<&SetX>;

#include <type_traits>
#include <utility>

namespace testsupport {

template <class Setter>
struct SetterValue;
template <class Argument>
struct SetterValue<void (*)(Argument)> {
    using type = std::remove_cvref_t<Argument>;
};

template <auto Set>
class ScopedSeam {
public:
    using Value = typename SetterValue<decltype(Set)>::type;

    explicit ScopedSeam(Value replacement) : m_replacement(std::move(replacement)), m_outer(s_innermost) {
        Set(m_replacement);
        s_innermost = this;  // only once installed: a setter that throws leaves no guard behind
    }
    ~ScopedSeam() {
        s_innermost = m_outer;
        Set(m_outer ? m_outer->m_replacement : Value{});
    }
    ScopedSeam(const ScopedSeam&) = delete;
    ScopedSeam& operator=(const ScopedSeam&) = delete;

private:
    Value m_replacement;
    ScopedSeam* m_outer;
    static inline ScopedSeam* s_innermost = nullptr;
};

}  // namespace testsupport
