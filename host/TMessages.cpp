// TMessages: the screen's message table, one "KEY|text" line per message.

#include "host/TMessages.h"

std::string TMessages::Msg(const std::string& key) const {
    for (const std::string& line : m_lines) {
        const std::size_t bar = line.find('|');
        if (bar == std::string::npos || bar != key.size()) continue;
        if (line.compare(0, bar, key) == 0) return line.substr(bar + 1);
    }
    return {};
}
