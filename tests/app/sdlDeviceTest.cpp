// Device services of the window backend: links handed to the desktop safely, alerts without a display.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/sdl/sdlDevice.h"

namespace {

namespace fs = std::filesystem;

// Whole content of a file ("" when there is none).
std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class SdlDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("quorvella-device-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    fs::path folder;
};

TEST_F(SdlDeviceTest, LinkGoesToXdgOpenAsOneArgumentWithoutAShell) {
    // A stand-in "xdg-open" first on the path writes down how many arguments it got and the first one.
    fs::path bin = folder / "bin";
    fs::create_directories(bin);
    fs::path seen = folder / "seen.txt";
    fs::path ready = folder / "ready.txt";
    {
        std::ofstream script(bin / "xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > '" << seen.string() << "'\nmv '" << seen.string()
               << "' '" << ready.string() << "'\n";
    }
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);

    const std::string url = "https://example.com/a b;touch " + (folder / "pwned").string() + "&x=$(id)";
    pf::SdlDevice device;
    device.openURL(url);
    setenv("PATH", oldPath.c_str(), 1);

    // The child in between was reaped at once: nothing is left for this process to wait for.
    int status = 0;
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    ASSERT_EQ(device.openedURLs().size(), 1u);
    EXPECT_EQ(device.openedURLs()[0], url);

    // The stand-in runs on its own; wait for what it wrote.
    for (int i = 0; i < 200 && !fs::exists(ready); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(fs::exists(ready));
    EXPECT_EQ(slurp(ready), "1\n" + url);
    EXPECT_FALSE(fs::exists(folder / "pwned"));
}

TEST_F(SdlDeviceTest, AlertWithoutADisplayStaysOpenForItsAnswer) {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "a display would show the box";
    pf::SdlDevice device;
    int clicked = 0;
    pf::Device::Alert alert;
    alert.title = "Quorvella";
    alert.message = "Exit Game?";
    alert.buttons = {"Yes", "Of course not!"};
    alert.onClick = [&clicked](int button) { clicked = button; };
    device.showAlert(alert);
    device.deliverAnswers();
    ASSERT_EQ(device.openAlerts().size(), 1u);
    EXPECT_EQ(clicked, 0);
    device.showAlert(alert);
    EXPECT_EQ(device.openAlerts().size(), 2u);
    EXPECT_TRUE(device.answerAlert(2));
    EXPECT_EQ(clicked, 2);
    EXPECT_EQ(device.openAlerts().size(), 1u);
}

TEST_F(SdlDeviceTest, NoBoxIsShownUnderADriverWithoutAVisibleWindow) {
    struct Case {
        const char* driver;
        bool shows;
    };
    const Case cases[] = {
        {"offscreen", false}, {"dummy", false}, {"evdev", false}, {"x11", true}, {"wayland", true}, {nullptr, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pf::SdlDevice::showsBoxesUnder(c.driver), c.shows) << (c.driver ? c.driver : "(none)");
    }
}

// Even with a display at hand, an alert under the offscreen driver waits for no click: it stays open.
TEST_F(SdlDeviceTest, AlertUnderTheOffscreenDriverStaysOpenWithoutABox) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    pf::SdlDevice device;
    int clicked = 0;
    pf::Device::Alert alert;
    alert.title = "Quorvella";
    alert.message = "Exit Game?";
    alert.buttons = {"Yes", "Of course not!"};
    alert.onClick = [&clicked](int button) { clicked = button; };
    device.showAlert(alert);
    device.deliverAnswers();
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    ASSERT_EQ(device.openAlerts().size(), 1u);
    EXPECT_EQ(clicked, 0);
    EXPECT_TRUE(device.answerAlert(1));
    EXPECT_EQ(clicked, 1);
}

TEST_F(SdlDeviceTest, ExitRequestIsRecordedForTheLoop) {
    pf::SdlDevice device;
    EXPECT_EQ(device.platformName(), "Linux");
    EXPECT_FALSE(device.exitRequested());
    device.requestExit();
    EXPECT_TRUE(device.exitRequested());
}

}  // namespace
