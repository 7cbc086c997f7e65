#pragma once
// The named runtime event bus: listeners of a name hear every event dispatched under it, at once.

#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/listeners.h"

namespace pf {

class EventBus {
public:
    using Listener = std::function<void(const nlohmann::json&)>;

    // Adds a listener of one name.
    ListenerId add(const std::string& name, Listener listener);
    // Removes a listener.
    void remove(ListenerId id);
    // Delivers a named event at once to the listeners of that name.
    void dispatch(const std::string& name, const nlohmann::json& event);
    // Takes every listener out.
    void clear();

private:
    struct NamedListener {
        std::string name;
        Listener fn;
    };
    ListenerList<NamedListener> listeners_;
};

}  // namespace pf
