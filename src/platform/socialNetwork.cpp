/*
 * Records each log-in and dialog, writes it to the log when one is set, and may answer a log-in by
 * sending an event back through deliver().
 */
#include "platform/socialNetwork.h"

#include <utility>
#include "platform/recent.h"

namespace pf {

void SocialNetwork::login(const std::string& appId, Listener listener, const std::vector<std::string>& permissions) {
    keepRecent(logins_, Login{appId, permissions});
    // Stored before the answer goes out, so the new listener hears it, still inside this call.
    listener_ = std::move(listener);
    std::string entry = "social: login " + appId;
    for (const auto& permission : permissions) entry += " " + permission;
    if (log_) log_->line(entry);
    if (answersLogin) deliver({"session", "login"});
}

void SocialNetwork::showDialog(const std::string& action, const std::map<std::string, std::string>& fields) {
    keepRecent(dialogs_, Dialog{action, fields});
    std::string entry = "social: dialog " + action;
    for (const auto& [key, value] : fields) entry += " " + key + "=" + value;
    if (log_) log_->line(entry);
}

void SocialNetwork::deliver(const SocialEvent& event) {
    if (log_) log_->line("social: event " + event.type + "/" + event.phase);
    // Before any log-in the listener is empty, and the event is only logged.
    if (Listener listener = listener_) listener(event);
}

}  // namespace pf
