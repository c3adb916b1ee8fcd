#pragma once
// One replaceable service of the host library: its reference implementation and the function a
// host (or a test) installed in its place through the service's setter. Every replaceable service
// keeps one, so that all are replaced the same way: the setter installs a function, and an empty
// one puts the reference back.

#include <utility>

template <class Function>
class ServiceSlot {
public:
    explicit ServiceSlot(Function reference) : m_reference(std::move(reference)) {}

    void Install(Function replacement) { m_installed = std::move(replacement); }

    // What a call runs now: the installed function, else the reference. A copy, so that the
    // function may install another (or the reference) while it runs.
    Function Current() const { return m_installed ? m_installed : m_reference; }

private:
    Function m_reference;
    Function m_installed;
};
