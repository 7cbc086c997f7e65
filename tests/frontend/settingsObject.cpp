// The player's settings object: its defaults and a whole-object save on every change.

#include "frontend/settingsObject.h"

#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "platform/headless/headless.h"
#include "shell/utility.h"

namespace {

class SettingsObjectTest : public ::testing::Test {
protected:
    // The settings objects and the checks share this one storage, so a test reads exactly what the
    // setters wrote.
    pf::Storage& storage() { return backend.platform().storage(); }
    // The saved value of a file of the documents folder, as JSON (null when it does not decode).
    nlohmann::json saved(const std::string& file) {
        // The last argument turns exceptions off: content that does not parse makes the comparison
        // fail instead of throwing out of the test.
        return nlohmann::json::parse(storage().read(file).content, nullptr, false);
    }

    pf::HeadlessBackend backend;
};

TEST_F(SettingsObjectTest, DefaultsAndNothingWrittenUntilAChange) {
    frontend::SettingsObject settings(storage());
    EXPECT_EQ(settings.sfx, 1);
    EXPECT_EQ(settings.music, 1);
    EXPECT_EQ(settings.lang, "de");
    EXPECT_EQ(settings.file, "settings.dat");
    // Building the object must not create the file; only a setter or save() writes.
    EXPECT_FALSE(storage().exists("settings.dat"));
}

struct Change {
    const char* what;
    std::function<void(frontend::SettingsObject&)> apply;
    // The complete file content after this step, including the fields the step leaves alone.
    nlohmann::json expected;
};

TEST_F(SettingsObjectTest, EverySetterWritesTheWholeObject) {
    frontend::SettingsObject settings(storage(), "options.dat");
    // All rows act on one object, so the expected values build up: "English" still expects both
    // sounds off from the two rows before. Moving or inserting a row means adjusting those after
    // it. The setters take booleans, but the file holds 0 and 1.
    const std::vector<Change> changes = {
        {"effects off", [](auto& s) { s.setSfx(false); },
         {{"sfx", 0}, {"music", 1}, {"lang", "de"}, {"file", "options.dat"}}},
        {"music off", [](auto& s) { s.setMusic(false); },
         {{"sfx", 0}, {"music", 0}, {"lang", "de"}, {"file", "options.dat"}}},
        {"English", [](auto& s) { s.setLanguage("en"); },
         {{"sfx", 0}, {"music", 0}, {"lang", "en"}, {"file", "options.dat"}}},
        {"effects on", [](auto& s) { s.setSfx(true); },
         {{"sfx", 1}, {"music", 0}, {"lang", "en"}, {"file", "options.dat"}}},
        {"music on", [](auto& s) { s.setMusic(true); },
         {{"sfx", 1}, {"music", 1}, {"lang", "en"}, {"file", "options.dat"}}},
        {"plain save", [](auto& s) { s.save(); },
         {{"sfx", 1}, {"music", 1}, {"lang", "en"}, {"file", "options.dat"}}},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply(settings);
        EXPECT_EQ(saved("options.dat"), change.expected);
        // Read once as plain JSON and once through the shell's own loader; both must agree on the
        // value.
        EXPECT_EQ(shell::utility::loadValue(storage(), "options.dat"), change.expected);
    }
    // The name given to the constructor replaces the default one, so the default file must not
    // appear.
    EXPECT_FALSE(storage().exists("settings.dat"));
}

TEST_F(SettingsObjectTest, SavesThroughTheAtomicWriterInsideTheDocumentsFolder) {
    frontend::SettingsObject settings(storage());
    // The long text comes first on purpose: if the second, much shorter save did not replace the
    // whole file, the tail of the first would remain.
    settings.setLanguage(std::string(5000, 'x'));
    settings.setLanguage("fr");
    // Compared as text: compact, with the keys in alphabetical order, which is how nlohmann's
    // default object type stores them.
    EXPECT_EQ(storage().read("settings.dat").content, R"({"file":"settings.dat","lang":"fr","music":1,"sfx":1})");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(storage().folder())) {
        names.push_back(entry.path().filename().string());
    }
    // The folder holds the finished file and nothing else, so neither save leaves a temporary file
    // behind.
    EXPECT_EQ(names, (std::vector<std::string>{"settings.dat"}));

    frontend::SettingsObject escaping(storage(), "../quorvella-escaped-settings.dat");
    escaping.setSfx(false);
    // The name points one level above the documents folder, so that parent is where the file would
    // turn up; the setter must leave nothing there.
    EXPECT_FALSE(std::filesystem::exists(storage().folder().parent_path() / "quorvella-escaped-settings.dat"));
}

}  // namespace
