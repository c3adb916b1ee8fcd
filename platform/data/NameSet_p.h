#pragma once
// The field names met so far, compared ignoring ASCII case as field names are, so that a packet
// or a list of many fields is checked for repeated names in time linear in their count.

#include <string>
#include <string_view>
#include <unordered_set>

class TNameSet {
public:
    // False when the name, in any case, is already in the set.
    bool Insert(std::string_view name) {
        std::string key(name);
        for (char& c : key)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return m_names.insert(std::move(key)).second;
    }

private:
    std::unordered_set<std::string> m_names;
};
