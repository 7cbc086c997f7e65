/*
 * Keeps the listeners of all names in one list, where dispatch compares names and returns false
 * each time so that the event goes on to the next listener.
 */
#include "platform/eventBus.h"

#include <utility>

namespace pf {

ListenerId EventBus::add(const std::string& name, Listener listener) {
    return listeners_.add(NamedListener{name, std::move(listener)});
}

void EventBus::remove(ListenerId id) { listeners_.remove(id); }

void EventBus::dispatch(const std::string& name, const nlohmann::json& event) {
    listeners_.dispatch([&name, &event](NamedListener& listener) {
        if (listener.name == name) listener.fn(event);
        return false;
    });
}

void EventBus::clear() { listeners_.clear(); }

}  // namespace pf
