#pragma once
// The local stand-in of a social network: log-ins and dialogs, recorded.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/log.h"

namespace pf {

// What a social network tells the game: the kind of answer ("session", "request", ...) and its phase
// ("login", ...).
struct SocialEvent {
    std::string type;
    std::string phase;
};

// Local social network: records log-ins and dialogs and answers a log-in with the "session"/"login"
// event; it reaches no online service.
class SocialNetwork {
public:
    using Listener = std::function<void(const SocialEvent&)>;
    struct Login {
        std::string appId;
        std::vector<std::string> permissions;
    };
    struct Dialog {
        std::string action;
        std::map<std::string, std::string> fields;
    };

    virtual ~SocialNetwork() = default;
    // Logs in as the application with the permissions; the listener hears every later event. The log-in
    // is recorded and, as the stand-in, answered that the session is open.
    virtual void login(const std::string& appId, Listener listener, const std::vector<std::string>& permissions);
    // Opens one of the network's dialogs ("feed", ...) with its fields; it is recorded.
    virtual void showDialog(const std::string& action, const std::map<std::string, std::string>& fields);
    // Hands an event to the listener of the latest log-in (the stand-in's own answer, and tests); a copy
    // runs, so the listener may log in again meanwhile.
    void deliver(const SocialEvent& event);

    const std::vector<Login>& logins() const { return logins_; }
    const std::vector<Dialog>& dialogs() const { return dialogs_; }
    // Whether a log-in is answered at once with "session"/"login" (tests turn it off to answer later).
    bool answersLogin = true;
    // Where each call is written as a debug line (the Platform sets it).
    void setLog(Log* log) { log_ = log; }

private:
    Log* log_ = nullptr;
    Listener listener_;
    std::vector<Login> logins_;
    std::vector<Dialog> dialogs_;
};

}  // namespace pf
