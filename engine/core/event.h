#pragma once
// Typed multicast events raised synchronously in subscription order.

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace lantern {

/// Identifies one subscription; returned by Event::Add.
using Subscription = std::uint64_t;

/// A list of handlers called in subscription order by Raise.
///
/// A raise calls the handlers subscribed when it began, each once, whatever they change
/// meanwhile: a handler removed during the raise (by itself or by an earlier handler) is still
/// called this time, and first missed by the next raise; a handler added during the raise is
/// first called by the next raise. A component that unsubscribes when its object is deactivated
/// by an earlier handler therefore still hears the raise that deactivated it, whatever the order
/// of the components. That is safe because Lantern destroys objects and components at the end of
/// the frame, never inside a raise; a handler whose target can go earlier holds it by `Ref`. The
/// event itself may be destroyed by one of its handlers: the raise holds the list it calls.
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
        EraseIf([id](const Entry& e) { return e.id == id; }, false);
    }

    /// Removes the last subscription of this object's method (as a delegate "-=" does).
    template <typename T>
    void Remove(T* object, void (T::*method)(Args...)) {
        const auto key = MethodKey(method);
        EraseIf([&](const Entry& e) { return e.object == object && e.method == key; }, true);
    }

    /// Removes every handler.
    void RemoveAll() { m_entries.reset(); }

    /// Calls the handlers subscribed now, in subscription order (see the class comment).
    void Raise(Args... args) {
        // The list as it stands: an edit meanwhile copies it (Writable), so this one stays whole.
        const std::shared_ptr<const List> entries = m_entries;
        if (!entries) return;
        for (const Entry& e : *entries) e.handler(args...);
    }

    /// Number of handlers.
    std::size_t Count() const { return m_entries ? m_entries->size() : 0; }
    bool Empty() const { return Count() == 0; }

private:
    struct Entry {
        Subscription id;
        Handler handler;
        const void* object;
        std::vector<unsigned char> method;
    };
    using List = std::vector<Entry>;

    template <typename M>
    static std::vector<unsigned char> MethodKey(M method) {
        std::vector<unsigned char> key(sizeof(M));
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

    /// The list to change: a copy while a raise still holds the current one.
    List& Writable() {
        if (!m_entries) {
            m_entries = std::make_shared<List>();
        } else if (m_entries.use_count() > 1) {
            m_entries = std::make_shared<List>(*m_entries);
        }
        return *m_entries;
    }

    Subscription AddEntry(Handler handler, const void* object, std::vector<unsigned char> method) {
        const Subscription id = ++m_nextId;
        Writable().push_back(Entry{id, std::move(handler), object, std::move(method)});
        return id;
    }

    /// Erases the first (or, with `last`, the last) entry that `match` accepts.
    template <typename Match>
    void EraseIf(const Match& match, bool last) {
        if (!m_entries) return;
        const List& current = *m_entries;
        std::size_t at = current.size();
        for (std::size_t i = 0; i < current.size(); ++i) {
            if (!match(current[i])) continue;
            at = i;
            if (!last) break;
        }
        if (at == current.size()) return;
        List& list = Writable();
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
    }

    std::shared_ptr<List> m_entries;
    Subscription m_nextId = 0;
};

}  // namespace lantern
