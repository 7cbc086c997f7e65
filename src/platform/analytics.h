#pragma once
// Usage analytics, recorded locally.

#include <map>
#include <string>
#include <vector>

#include "platform/log.h"

namespace pf {

// Usage analytics: started with a key, then named events with optional parameters.
class Analytics {
public:
    virtual ~Analytics() = default;
    // Starts analytics with the game's key.
    virtual void init(const std::string& key);
    // Records a named event; parameters follow the name as "key=value".
    virtual void logEvent(const std::string& name, const std::map<std::string, std::string>& params = {});

    const std::string& key() const { return key_; }
    // The recent events (at least the newest kKeptRecords), oldest first.
    const std::vector<std::string>& events() const { return events_; }
    // Where each event is written as a debug line (the Platform sets it).
    void setLog(Log* log) { log_ = log; }

private:
    Log* log_ = nullptr;
    std::string key_;
    std::vector<std::string> events_;
};

}  // namespace pf
