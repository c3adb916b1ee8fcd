#pragma once
// TMessages: a message table of the host's component library.

#include <string>
#include <vector>

#include "platform/rtl/Classes.h"

#pragma GCC visibility push(default)

// A message table: lines "KEY|text"; Msg(key) gives the text after the bar of the first line
// whose key equals key exactly, or "" when none does.
class TMessages : public TComponent {
public:
    explicit TMessages(TComponent* owner) : TComponent(owner) {}
    std::vector<std::string>& Lines() { return m_lines; }
    const std::vector<std::string>& Lines() const { return m_lines; }
    std::string Msg(const std::string& key) const;

private:
    std::vector<std::string> m_lines;
};

#pragma GCC visibility pop
