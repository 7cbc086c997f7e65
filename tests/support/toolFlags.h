#pragma once
// The flags every tool of tools/ answers alike: --help shows its usage, an unknown flag or a wrong count
// of arguments is refused, and none of them leaves a file or folder behind.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

// One way of calling a tool: its arguments (as a shell would split them), the exit code, and a part of
// what its output and its error output hold ("" for an error output that stays empty).
struct ToolFlagCase {
    std::string args;
    int exitCode;
    std::string out;
    std::string err;
};

// Runs the tool once per case in a fresh folder of its own and checks the exit code, both outputs and that
// nothing but the two output files is left there.
inline void expectToolFlagCases(const std::string& tool, const std::vector<ToolFlagCase>& cases) {
    namespace fs = std::filesystem;
    const fs::path here = fs::temp_directory_path() / ("quorvella-tool-flags-" + std::to_string(::getpid()));
    auto slurp = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    for (const ToolFlagCase& c : cases) {
        fs::remove_all(here);
        fs::create_directories(here);
        const std::string command =
            "cd \"" + here.string() + "\" && \"" + tool + "\" " + c.args + " > out.txt 2> err.txt";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status)) << c.args;
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << c.args;
        const std::string out = slurp(here / "out.txt");
        const std::string err = slurp(here / "err.txt");
        EXPECT_NE(out.find(c.out), std::string::npos) << c.args << ": " << out;
        EXPECT_EQ(err.empty(), c.err.empty()) << c.args << ": " << err;
        EXPECT_NE(err.find(c.err), std::string::npos) << c.args << ": " << err;
        std::vector<std::string> made;
        for (const auto& entry : fs::directory_iterator(here)) made.push_back(entry.path().filename().string());
        std::sort(made.begin(), made.end());
        EXPECT_EQ(made, (std::vector<std::string>{"err.txt", "out.txt"})) << c.args;
    }
    fs::remove_all(here);
}

}  // namespace testing_support
