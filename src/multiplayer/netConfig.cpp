// The multiplayer transport's settings.

#include "multiplayer/netConfig.h"

#include <limits>

#include "platform/json.h"
#include "shell/startup.h"

namespace multiplayer {

namespace {

// A whole-number setting from min to max, or the default (logged as `what` it is not).
std::int64_t wholeSetting(const shell::Settings& settings, const std::string& key, std::int64_t fallback,
                          std::int64_t min, std::int64_t max, const std::string& what, pf::Log& log) {
    // An absent key yields the fallback, which passes the range test below and so is returned
    // without a log line.
    const std::int64_t value = settings.get<std::int64_t>(key, fallback);
    if (value >= min && value <= max) return value;
    log.line("multiplayer: setting " + key + " is no " + what + "; " + std::to_string(fallback) + " kept");
    return fallback;
}

// A port setting of 0 to 65535 (0: any free port), or the default.
int portSetting(const shell::Settings& settings, const std::string& key, int fallback, pf::Log& log) {
    // The range ends at 65535, so the narrowing to int loses nothing.
    return static_cast<int>(wholeSetting(settings, key, fallback, 0, 65535, "port", log));
}

// A count or size setting of 0 or more, or the default.
std::int64_t amountSetting(const shell::Settings& settings, const std::string& key, std::int64_t fallback,
                           pf::Log& log) {
    return wholeSetting(settings, key, fallback, 0, std::numeric_limits<std::int64_t>::max(), "amount", log);
}

}  // namespace

// Starts from a default NetConfig and passes each member's own default as the fallback, so the
// defaults are stated once, in the struct. protectedFiles is no setting and stays empty here;
// fromGame fills it.
NetConfig NetConfig::fromSettings(const shell::Settings& settings, pf::Log& log) {
    NetConfig config;
    const std::string bind = settings.get<std::string>("mp.bindAddress", config.bindAddress);
    if (pf::isDottedIPv4(bind)) config.bindAddress = bind;
    else log.line("multiplayer: setting mp.bindAddress \"" + bind + "\" is no IPv4 address; " + config.bindAddress + " kept");
    const auto destinations = settings.get<std::vector<std::string>>("mp.presenceDestinations", {});
    // The key's presence decides, not the list's length: without the key the built-in broadcast
    // destination stays, while a present but empty list leaves no destination at all. Bad entries
    // are dropped one by one and the good ones kept.
    if (settings.find("mp.presenceDestinations")) {
        config.presenceDestinations.clear();
        for (const std::string& text : destinations) {
            if (const auto endpoint = pf::parseEndpoint(text)) config.presenceDestinations.push_back(*endpoint);
            else log.line("multiplayer: presence destination \"" + text + "\" is no host:port; left out");
        }
    }
    config.presenceListenPort = portSetting(settings, "mp.presenceListenPort", config.presenceListenPort, log);
    config.matchmakerHost = settings.get<std::string>("mp.matchmakerHost", config.matchmakerHost);
    // Stops one short of the highest port because the notices use the UDP port one above: 65534
    // pairs with 65535, whereas 65535 would need 65536.
    config.matchmakerTcpPort = static_cast<int>(wholeSetting(settings, "mp.matchmakerTcpPort", config.matchmakerTcpPort,
                                                             1, kMaxPort - 1, "matchmaker port", log));
    config.deviceName = settings.get<std::string>("mp.deviceName", config.deviceName);
    config.loopbackOnly = settings.get<bool>("mp.loopbackOnly", config.loopbackOnly);
    // A reference into config, so the four assignments below change the returned value. Zero is
    // accepted as an amount; a negative one falls back to the default.
    ReceiveBudget& budget = config.receivedFiles;
    budget.filesPerPeer = amountSetting(settings, "mp.receivedFilesPerPeer", budget.filesPerPeer, log);
    budget.bytesPerPeer = amountSetting(settings, "mp.receivedBytesPerPeer", budget.bytesPerPeer, log);
    budget.filesPerRun = amountSetting(settings, "mp.receivedFilesPerRun", budget.filesPerRun, log);
    budget.bytesPerRun = amountSetting(settings, "mp.receivedBytesPerRun", budget.bytesPerRun, log);
    return config;
}

NetConfig NetConfig::fromGame(shell::Game& game) {
    NetConfig config = fromSettings(game.settings, game.platform.log());
    config.protectedFiles = shell::savedFiles(game);
    return config;
}

// Reads no settings. The matchmaker host stays empty by default, which means no internet path, and
// listen port 0 takes any free port, so several ends can share one machine without competing for
// 8080.
NetConfig NetConfig::loopback(const std::string& address, const std::string& deviceName) {
    NetConfig config;
    config.bindAddress = address;
    config.presenceDestinations.clear();
    config.presenceListenPort = 0;
    config.deviceName = deviceName;
    config.loopbackOnly = true;
    return config;
}

}  // namespace multiplayer
