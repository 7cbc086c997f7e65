#pragma once
// Where the multiplayer transport binds, announces itself and finds the matchmaker server: the "mp"
// settings of config/settings.json (each overridable with --set), the budget of files that peers may
// send, plus the saved files of the game that a received file may never replace.

#include <string>
#include <vector>

#include "multiplayer/fileTransfer.h"
#include "platform/net.h"
#include "shell/game.h"
#include "shell/settings.h"

namespace multiplayer {

struct NetConfig {
    std::string bindAddress = "0.0.0.0";               // every socket of the transport binds here
    std::vector<pf::Endpoint> presenceDestinations{{"255.255.255.255", 8080}};
    int presenceListenPort = 8080;                     // where a joining device hears presence broadcasts
    std::string matchmakerHost;                        // empty: no internet path
    int matchmakerTcpPort = 54613;                     // its notices go to the UDP port one above
    std::string deviceName;                            // empty: the machine's name
    bool loopbackOnly = false;                         // refuse every target outside 127.0.0.0/8
    std::vector<std::string> protectedFiles;           // names a received file may not take
    ReceiveBudget receivedFiles;                       // what peers may store here, each and all in a run

    // What the transport's file receipt is bound by: the protected names and the budget.
    ReceiveLimits receiveLimits() const { return ReceiveLimits{protectedFiles, receivedFiles}; }

    // The "mp" settings; a malformed value is logged and its default kept.
    static NetConfig fromSettings(const shell::Settings& settings, pf::Log& log);
    // The game's settings, and its saved files as the protected names.
    static NetConfig fromGame(shell::Game& game);
    // An end that plays on this machine only: bound to a loopback address with free ports, loopback-only,
    // announcing itself nowhere and with no matchmaker.
    static NetConfig loopback(const std::string& address, const std::string& deviceName);
};

}  // namespace multiplayer
