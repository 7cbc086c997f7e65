// The multiplayer transport's settings.

#include "multiplayer/netConfig.h"

#include "platform/json.h"

namespace multiplayer {

namespace {

// A port setting of 0 to 65535 (0: any free port), or the default.
int portSetting(const shell::Settings& settings, const std::string& key, int fallback, pf::Log& log) {
    const int port = settings.get<int>(key, fallback);
    if (port >= 0 && port <= 65535) return port;
    log.line("multiplayer: setting " + key + " is no port; " + std::to_string(fallback) + " kept");
    return fallback;
}

}  // namespace

// Reads the "mp" settings.
NetConfig NetConfig::fromSettings(const shell::Settings& settings, pf::Log& log) {
    NetConfig config;
    const std::string bind = settings.get<std::string>("mp.bindAddress", config.bindAddress);
    if (pf::isDottedIPv4(bind)) config.bindAddress = bind;
    else log.line("multiplayer: setting mp.bindAddress \"" + bind + "\" is no IPv4 address; " + config.bindAddress + " kept");
    const auto destinations = settings.get<std::vector<std::string>>("mp.presenceDestinations", {});
    if (settings.find("mp.presenceDestinations")) {
        config.presenceDestinations.clear();
        for (const std::string& text : destinations) {
            if (const auto endpoint = pf::parseEndpoint(text)) config.presenceDestinations.push_back(*endpoint);
            else log.line("multiplayer: presence destination \"" + text + "\" is no host:port; left out");
        }
    }
    config.presenceListenPort = portSetting(settings, "mp.presenceListenPort", config.presenceListenPort, log);
    config.matchmakerHost = settings.get<std::string>("mp.matchmakerHost", config.matchmakerHost);
    config.matchmakerTcpPort = portSetting(settings, "mp.matchmakerTcpPort", config.matchmakerTcpPort, log);
    config.matchmakerUdpPort = portSetting(settings, "mp.matchmakerUdpPort", config.matchmakerUdpPort, log);
    config.deviceName = settings.get<std::string>("mp.deviceName", config.deviceName);
    config.loopbackOnly = settings.get<bool>("mp.loopbackOnly", config.loopbackOnly);
    return config;
}

// Reads the game's settings and protects its saved files.
NetConfig NetConfig::fromGame(shell::Game& game) {
    NetConfig config = fromSettings(game.settings, game.platform.log());
    config.protectedFiles = {game.HIGHSCORE_FILENAME, game.MEDALS_FILENAME, game.MUSIC_FILENAME, game.SFX_FILENAME};
    return config;
}

// Settings for play on this machine.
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
