/*
 * Turns analytics calls into text lines for the log, keeping the events in memory.
 */
#include "platform/analytics.h"
#include "platform/recent.h"

namespace pf {

void Analytics::init(const std::string& key) {
    key_ = key;
    if (log_) log_->line("analytics: init " + key);
}

void Analytics::logEvent(const std::string& name, const std::map<std::string, std::string>& params) {
    std::string entry = name;
    // The map yields keys in sorted order, whatever order they were added in.
    for (const auto& [key, value] : params) entry += " " + key + "=" + value;
    keepRecent(events_, entry);
    if (log_) log_->line("analytics: " + entry);
}

}  // namespace pf
