#pragma once
// GetKeyState: the keyboard's toggle state (Caps Lock), from the real keyboard or a test's source.

#include <functional>
#include <memory>

#pragma GCC visibility push(default)

// The low bit is the toggle state (Caps Lock on). Reads the real keyboard where an X display is
// there; tests replace the source.
short GetKeyState(int virtualKey);
using TKeyStateSource = std::function<short(int virtualKey)>;
void SetKeyStateSource(TKeyStateSource source);  // empty restores the real keyboard

// Asks the X server for Caps Lock's state at once, without waiting: while it lives, the next
// GetKeyState(VK_CAPITAL) takes that answer (the state when it was asked) instead of waiting for
// a round trip of its own. A caller that has other work before it needs the state keeps the
// answer's travel off its way. Asks nothing where a test's source is set or no X display is there;
// an answer not taken is dropped with it.
class TPendingCapsLock {
public:
    TPendingCapsLock();
    ~TPendingCapsLock();
    TPendingCapsLock(const TPendingCapsLock&) = delete;
    TPendingCapsLock& operator=(const TPendingCapsLock&) = delete;

    struct Request;

private:
    std::unique_ptr<Request> m_request;
};

#pragma GCC visibility pop
