// Two game processes race each other over loopback: the joining one finds the host, both run the 100 m
// from replayed taps and save their own times; when the host is ended, the joining one leaves for the
// multiplayer menu. Nothing leaves 127.0.0.1, nothing is broadcast, and every wait has a deadline.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFrames = 1800;           // a minute of frames: each process ends by itself at the latest
constexpr double kTapsFromMs = 8000;    // both lights are green by then
constexpr double kTapEveryMs = 110;
constexpr double kTapsForMs = 13000;    // longer than the race
constexpr double kTapY = 300;           // below the menu's tiles and Back and the results screen's buttons
constexpr double kMenuTapsFromMs = kTapsFromMs + 1000;
constexpr double kMenuTapEveryMs = 300;
constexpr double kMenuTapsUntilMs = 50000;
constexpr double kHostTileX = 140, kTileY = 160;  // during the race, a left-hand tap like any other

// Whole content of a file ("" when there is none).
std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A UDP port on 127.0.0.1 that nothing uses at this moment (0 when none is found).
int freeLoopbackPort() {
    pf::Log log;
    pf::Net net(log);
    pf::NetStatus status = pf::NetStatus::Ok;
    return net.openUdp("127.0.0.1", 0, status).port();
}

// One game process with its standard output in a file; ended and reaped when it goes.
class GameProcess {
public:
    GameProcess(const std::vector<std::string>& args, fs::path out) : out_(std::move(out)) {
        std::vector<std::string> all{QUORVELLA_GAME_PATH};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        const fs::path err = fs::path(out_).replace_extension(".err");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~GameProcess() { end(); }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // Ends the process by its id, at once, and reaps it.
    void end() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = 0;
    }
    // The lines it has written so far.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        std::istringstream text(slurp(out_));
        for (std::string line; std::getline(text, line);) out.push_back(line);
        return out;
    }
    // The last n lines, for a failure's message.
    std::string tail(std::size_t n) const {
        const auto all = lines();
        std::string text;
        for (std::size_t i = all.size() > n ? all.size() - n : 0; i < all.size(); ++i) text += all[i] + "\n";
        return text;
    }
    // The index of the first line equal to `line` from `from` on, or -1.
    int find(const std::string& line, int from = 0) const {
        const auto all = lines();
        for (int i = from; i < static_cast<int>(all.size()); ++i) {
            if (all[static_cast<std::size_t>(i)] == line) return i;
        }
        return -1;
    }

private:
    fs::path out_;
    pid_t pid_ = 0;
};

// A stretch of the steady clock in seconds.
double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Waits until `done` holds, for at most `seconds`; whether it did.
bool waitFor(const std::function<bool()>& done, double seconds) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    while (Clock::now() < deadline) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

// The saved 100 m time of a documents folder, 0 when there is none.
double saved100m(const fs::path& documents) {
    const auto table = nlohmann::json::parse(slurp(documents / "savegame.dat"), nullptr, false);
    return table.is_array() && !table.empty() && table[0].is_number() ? table[0].get<double>() : 0;
}

// A touch script: the start tap, then both hands in turn; for the joining side also releases on the
// multiplayer menu's host tile once the race is long over.
std::string touchScript(bool menuTaps) {
    std::ostringstream script;
    auto tap = [&script](double t, double x, double y, int id) {
        script << t << " began " << x << ' ' << y << ' ' << id << '\n' << t << " ended " << x << ' ' << y << ' ' << id << '\n';
    };
    tap(kTapsFromMs, 360, kTapY, 3);
    for (double t = kTapsFromMs + kTapEveryMs; t < kTapsFromMs + kTapsForMs; t += kTapEveryMs) {
        tap(t, 360, kTapY, 1);
        tap(t, 120, kTapY, 2);
    }
    for (double t = kMenuTapsFromMs; menuTaps && t < kMenuTapsUntilMs; t += kMenuTapEveryMs) tap(t, kHostTileX, kTileY, 4);
    return script.str();
}

class TwoPlayerRace : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("quorvella-mp-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "host");
        fs::create_directories(dir / "join");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // The flags of one side: headless on the wall clock, its own documents, loopback only.
    std::vector<std::string> flags(const std::string& role, int presencePort, const std::string& script) {
        const std::string destinations =
            role == "host" ? "[\"127.0.0.1:" + std::to_string(presencePort) + "\"]" : "[]";
        return {"--headless", "--realtime", "--frames", std::to_string(kFrames), "--seed", role == "host" ? "11" : "12",
                "--documents", (dir / role).string(), "--touches", script, "--scene", "hundredMetersMp",
                "--role", role, "--set", "mp.bindAddress=127.0.0.1", "--set", "mp.loopbackOnly=true",
                "--set", "mp.presenceDestinations=" + destinations,
                "--set", "mp.presenceListenPort=" + std::to_string(role == "host" ? 0 : presencePort),
                "--set", "mp.matchmakerHost="};
    }

    fs::path dir;
};

TEST_F(TwoPlayerRace, BothRaceToTheFinishAndTheSurvivorReachesTheMenu) {
    const int presencePort = freeLoopbackPort();
    ASSERT_GT(presencePort, 0);
    const std::string hostScript = (dir / "host.txt").string();
    const std::string joinScript = (dir / "join.txt").string();
    std::ofstream(hostScript) << touchScript(false);
    std::ofstream(joinScript) << touchScript(true);

    GameProcess host(flags("host", presencePort, hostScript), dir / "host.out");
    ASSERT_TRUE(host.started());
    ASSERT_TRUE(waitFor([&] { return host.find("server") >= 0; }, 5)) << "the host never took its role";
    GameProcess joiner(flags("join", presencePort, joinScript), dir / "join.out");
    ASSERT_TRUE(joiner.started());

    EXPECT_TRUE(waitFor([&] { return host.find("PLAYER joined") >= 0 && joiner.find("PLAYER CONNECTED") >= 0; }, 6))
        << "the joining side found no host";
    ASSERT_TRUE(waitFor([&] { return saved100m(dir / "host") > 0 && saved100m(dir / "join") > 0; }, 30))
        << "the race did not finish on both sides";
    EXPECT_EQ(host.find("FEHLSTART"), -1);
    EXPECT_EQ(joiner.find("FEHLSTART"), -1);
    const double hostTime = saved100m(dir / "host");
    const double joinTime = saved100m(dir / "join");
    EXPECT_GT(hostTime, 9000);
    EXPECT_LT(hostTime, 15000);
    EXPECT_GT(joinTime, 9000);
    EXPECT_LT(joinTime, 15000);

    const int before = static_cast<int>(joiner.lines().size());
    host.end();
    const auto lost = Clock::now();
    ASSERT_TRUE(waitFor([&] { return joiner.find("ups, disconnected", before) >= 0; }, 5))
        << "the joining side did not notice the lost host within 5 s";
    EXPECT_LT(Clock::now() - lost, std::chrono::seconds(5));
    // On the multiplayer menu its host tile starts a race as host.
    const int gone = joiner.find("ups, disconnected", before);
    EXPECT_TRUE(waitFor([&] { return joiner.find("server", gone) >= 0; }, 5 - seconds(Clock::now() - lost)))
        << "no multiplayer menu within 5 s:\n" << joiner.tail(8);
    EXPECT_EQ(saved100m(dir / "join"), joinTime) << "each side keeps its own time";
}

}  // namespace
