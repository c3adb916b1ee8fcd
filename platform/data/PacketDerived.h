#pragma once
// What is derived from a packet's content and costly to make again (the rows a filter shows, a
// column's hash, a search's folded texts), kept with the packet itself: every list that shares
// the packet, in this call of the screen or a later one, finds it made, and it goes when the
// packet goes. A packet does not change while it is shared; the one writer that changes a packet
// in place (a list that alone holds it) clears what was derived first. A copy of a packet, and a
// packet moved into, start with nothing derived.
//
// Items are kept under keys that name what they are and what they were made from; an item that
// changes after it is made (a cache with its own order of use) guards itself. Lists sharing a
// packet may live on different threads: the store is locked, and an item is made outside the
// lock, so that making one never waits for another.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>

#pragma GCC visibility push(default)

class TPacketDerived {
public:
    TPacketDerived() = default;
    TPacketDerived(const TPacketDerived&) {}
    TPacketDerived(TPacketDerived&& moved) noexcept { moved.Clear(); }
    TPacketDerived& operator=(const TPacketDerived&) {
        Clear();
        return *this;
    }
    TPacketDerived& operator=(TPacketDerived&& moved) noexcept {
        Clear();
        moved.Clear();
        return *this;
    }

    // The item kept under the key, or null.
    template <class T>
    std::shared_ptr<T> Find(const std::string& key) const {
        std::lock_guard lock(m_mutex);
        const auto found = m_items.find(key);
        return found == m_items.end() ? nullptr : std::static_pointer_cast<T>(found->second);
    }
    // The item kept under the key, made by make() and kept when there is none yet. When two
    // threads make it at once, the first kept is the one both get.
    template <class T, class Make>
    std::shared_ptr<T> Get(const std::string& key, Make make) const {
        if (std::shared_ptr<T> found = Find<T>(key)) return found;
        std::shared_ptr<T> made = make();
        std::lock_guard lock(m_mutex);
        const auto [at, inserted] = m_items.emplace(key, std::const_pointer_cast<std::remove_const_t<T>>(made));
        return std::static_pointer_cast<T>(at->second);
    }
    void Clear() {
        std::lock_guard lock(m_mutex);
        m_items.clear();
    }

private:
    mutable std::mutex m_mutex;
    mutable std::map<std::string, std::shared_ptr<void>> m_items;
};

#pragma GCC visibility pop
