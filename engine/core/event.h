#pragma once
// Typed multicast events raised synchronously in subscription order.

#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace lantern {

/// Identifies one subscription; returned by Event::Add.
using Subscription = std::uint64_t;

/// A list of handlers called in subscription order by Raise.
/// Removal during a raise is safe: a removed handler is not called again, even later in the
/// same raise. Handlers added during a raise are first called by the next raise.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    /// Adds a handler; remove it later with the returned id.
    Subscription Add(Handler handler) { return AddEntry(std::move(handler), nullptr, {}); }

    /// Adds a member function of an object; Remove(object, method) takes it off again.
    template <typename T>
    Subscription Add(T* object, void (T::*method)(Args...)) {
        return AddEntry([object, method](Args... args) { (object->*method)(args...); }, object,
                        MethodKey(method));
    }

    /// Removes the subscription with this id; nothing if absent.
    void Remove(Subscription id) {
        for (auto& e : m_entries) {
            if (e.id == id) e.removed = true;
        }
        Compact();
    }

    /// Removes the last subscription of this object's method (as a delegate "-=" does).
    template <typename T>
    void Remove(T* object, void (T::*method)(Args...)) {
        auto key = MethodKey(method);
        for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
            if (!it->removed && it->object == object && it->method == key) {
                it->removed = true;
                break;
            }
        }
        Compact();
    }

    /// Removes every handler.
    void RemoveAll() {
        for (auto& e : m_entries) e.removed = true;
        Compact();
    }

    /// Calls every handler in subscription order.
    void Raise(Args... args) {
        ++m_raising;
        const std::size_t count = m_entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (m_entries[i].removed) continue;
            // Copy: the handler may add subscriptions and reallocate the list.
            Handler handler = m_entries[i].handler;
            handler(args...);
        }
        --m_raising;
        Compact();
    }

    /// Number of live handlers.
    std::size_t Count() const {
        std::size_t n = 0;
        for (auto& e : m_entries) n += e.removed ? 0 : 1;
        return n;
    }
    bool Empty() const { return Count() == 0; }

private:
    struct Entry {
        Subscription id;
        Handler handler;
        const void* object;
        std::vector<unsigned char> method;
        bool removed = false;
    };

    template <typename M>
    static std::vector<unsigned char> MethodKey(M method) {
        std::vector<unsigned char> key(sizeof(M));
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

    Subscription AddEntry(Handler handler, const void* object, std::vector<unsigned char> method) {
        Subscription id = ++m_nextId;
        m_entries.push_back(Entry{id, std::move(handler), object, std::move(method)});
        return id;
    }

    void Compact() {
        if (m_raising > 0) return;
        std::erase_if(m_entries, [](const Entry& e) { return e.removed; });
    }

    std::vector<Entry> m_entries;
    Subscription m_nextId = 0;
    int m_raising = 0;
};

}  // namespace lantern
