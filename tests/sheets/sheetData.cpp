// The committed sheet data: every file in the Frame record form, every rule of the sheet catalogues, the
// checker's own grip on broken data, and the generator reproducing the files byte for byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

#include "sheets/sheetRules.h"
#include "support/toolFlags.h"

namespace {

namespace fs = std::filesystem;
using sheetrules::SheetFiles;

// The root of the source tree comes in as a macro set at compile time; the fixtures and the
// committed files that the generator's output is compared with are looked up under it.
const std::string kRoot = QUORVELLA_SOURCE_DIR;

// The sheets are loaded once, on the first call, and shared by the tests of this program. They are
// handed out const, so a test that wants to alter a sheet has to work on its own copy.
const SheetFiles& committed() {
    static const SheetFiles files = sheetrules::loadSheets(kRoot);
    return files;
}

// Every line gets its own line break and indent in front, so a list starts below the message it is
// appended to; an empty list gives an empty string.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += "\n  " + l;
    return out;
}

// Binary mode keeps line endings as they are, which a byte comparison needs. A file that cannot be
// opened reads as an empty string, not as an error.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SheetFiles, TheFolderHoldsExactlyTheNinetySixSheetsOfTheGame) {
    std::vector<std::string> present;
    for (const auto& [name, data] : committed()) present.push_back(name);
    // The vectors are compared in order, so expectedNames() has to list the names in the order in
    // which SheetFiles iterates. A missing sheet and a surplus one both fail here.
    EXPECT_EQ(present, sheetrules::expectedNames());
    EXPECT_EQ(sheetrules::expectedNames().size(), 96u);
}

// The parameter is a sheet name, so each expected sheet is a test of its own and a failure points
// at it.
class EveryFile : public testing::TestWithParam<std::string> {};

TEST_P(EveryFile, IsAFrameListInTheRecordFormKeepingTheFormatInvariants) {
    auto it = committed().find(GetParam());
    // A fatal check, because the lines below dereference the iterator.
    ASSERT_NE(it, committed().end()) << GetParam() << " is missing";
    auto errors = sheetrules::checkFormat(it->first, it->second);
    EXPECT_TRUE(errors.empty()) << joined(errors);
}

INSTANTIATE_TEST_SUITE_P(Sheets, EveryFile, testing::ValuesIn(sheetrules::expectedNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string id;
                             // GoogleTest takes only letters, digits and underscores in a test
                             // name, and no name twice: "run_anim (03-Night)" becomes
                             // "run_anim__03_Night_". Two sheets that differ only in punctuation
                             // would collide. The cast is needed because isalnum is undefined for
                             // negative char values.
                             for (char ch : info.param) id += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return id;
                         });

TEST(SheetCatalogue, TheCommittedDataKeepsEveryRuleOfEverySheet) {
    auto errors = sheetrules::checkAll(committed());
    EXPECT_TRUE(errors.empty()) << errors.size() << " problems:" << joined(errors);
}

TEST(SheetCatalogue, ExactlyTheHurdleTippingFramesAndTheNightJavelinFillTheirBoxes) {
    std::vector<std::string> whole;
    for (const auto& [name, data] : committed()) {
        int pos = 0;
        for (const auto& f : data["frames"]) {
            // Counted up before use, so positions start at 1, as in the checker's complaints.
            ++pos;
            if (!f["spriteTrimmed"].get<bool>()) whole.push_back(name + " #" + std::to_string(pos));
        }
    }
    std::sort(whole.begin(), whole.end());
    std::vector<std::string> expected = {"javelin_item #5"};
    // Six frames in each of the two resolutions, plus the javelin, make 13 whole-box frames.
    for (const std::string res : {"", " (960x640)"}) {
        for (int pos : {2, 4, 9, 11, 16, 18}) expected.push_back("hurdle_animation" + res + " #" + std::to_string(pos));
    }
    // Both lists are sorted as text, where "#11" comes before "#2", so the numeric order above
    // would not match.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(whole, expected);
}

// Each fixture is one committed file with one fault; the checker must name the sheet and the fault.
struct BrokenCase {
    const char* fixture;
    const char* sheet;
    // Matched as a part of a reported line, so rewording a complaint in the checker means changing
    // it here too.
    const char* complaint;
};

// GoogleTest finds this by argument-dependent lookup, so it stays in the namespace of BrokenCase.
// Without it a failing parameter is printed as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.fixture << "/" << c.sheet; }

class BrokenData : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenData, IsReportedByTheChecker) {
    const BrokenCase& c = GetParam();
    fs::path file = fs::path(kRoot) / "tests/sheets/fixtures" / c.fixture / (std::string(c.sheet) + ".json");
    ASSERT_TRUE(fs::exists(file)) << file;
    // Only one sheet of the copy is replaced; the others stay as committed, so rules that compare
    // sheets still have the real counterparts.
    SheetFiles files = committed();
    std::ifstream in(file);
    // The ordered JSON type keeps the fields as they stand in the file, which the field-order
    // fixture depends on. With exceptions off, text that does not parse gives a discarded value
    // instead of throwing.
    files[c.sheet] = nlohmann::ordered_json::parse(in, nullptr, false);
    auto errors = sheetrules::checkAll(files);
    // One fault may raise several complaints, so a single match is enough: marking frame 5 of
    // javelin_item as trimmed breaks both that sheet's rule and the count of 13.
    bool found = std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
        return e.find(c.complaint) != std::string::npos;
    });
    EXPECT_TRUE(found) << "no complaint containing \"" << c.complaint << "\" among:" << joined(errors);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, BrokenData,
    testing::Values(BrokenCase{"rotated", "startsignals", "startsignals: frame 3 is stored turned"},
                    BrokenCase{"field-order", "startsignals", "startsignals: frame 1: fields missing or out of order"},
                    BrokenCase{"count", "startsignals", "startsignals: holds 6 frames, not 7"},
                    BrokenCase{"overlap", "start_end_line", "start_end_line: frame 3 overlaps frame 2"},
                    BrokenCase{"trim-flag", "javelin_item", "the game holds 12 whole-box frames, not 13"},
                    BrokenCase{"trim-flag", "javelin_item", "javelin_item: frame 5 fills its box but is marked trimmed"},
                    BrokenCase{"loose-neighbour", "javelin_item (960x640)", "from its nearest neighbour, not 2"},
                    BrokenCase{"hand-over", "longjump_(02-Evening)", "the take-off starts from the running cycle"},
                    BrokenCase{"crash-theme", "hurdles_crashing", "hurdles_crashing: holds no falling frame of the (02-Evening) figure"},
                    BrokenCase{"exact-double", "distance_signs_day (960x640)",
                               "distance_signs_day (960x640): frame 2 is an exact double of the standard rectangle"},
                    BrokenCase{"hurdle-pose", "hurdle_animation", "hurdle_animation: frame 1 does not show the hurdle upright"},
                    BrokenCase{"hurdle-pose", "hurdle_animation", "hurdle_animation: frame 3 does not show the hurdle lying"},
                    BrokenCase{"night-place", "javelin_throw(03-Night)",
                               "javelin_throw(03-Night): frame 11 lies at its Day counterpart's place, not elsewhere in the sheet"},
                    BrokenCase{"night-own", "run_anim (03-Night)", "run_anim (03-Night): frame 3 has the rectangles of run_anim (01-Day) frame 3"},
                    BrokenCase{"ground-line", "run_anim (02-Evening)", "run_anim (02-Evening): frame 5 ends on row 141 (the ground line)"},
                    BrokenCase{"twin-box", "startsignals (960x640)", "startsignals (960x640): frame 4 has a box of 190 by 81"},
                    BrokenCase{"theme-sign", "javelin_distance_signs(03-Night)",
                               "javelin_distance_signs(03-Night): sign 6 should have the colour rectangle"}),
    [](const testing::TestParamInfo<BrokenCase>& info) {
        std::string id = info.param.fixture;
        std::replace(id.begin(), id.end(), '-', '_');
        // The index keeps names unique where a fixture is used more than once: the two trim-flag
        // cases become trim_flag_4 and trim_flag_5.
        return id + "_" + std::to_string(info.index);
    });

#ifdef SHEETGEN_PATH
TEST(SheetGenerator, ReproducesTheCommittedFilesByteForByte) {
    // The process id keeps test processes running at the same time out of each other's folder.
    fs::path out = fs::temp_directory_path() / ("quorvella-sheetgen-" + std::to_string(::getpid()));
    fs::remove_all(out);
    // The quotes keep paths with spaces whole; only standard output is discarded, so error
    // messages still show.
    std::string command = std::string("\"") + SHEETGEN_PATH + "\" \"" + out.string() + "\" > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<std::string> written, differing;
    for (const char* folder : {"athlete", "scenery"}) {
        for (const auto& entry : fs::directory_iterator(out / folder)) {
            std::string name = std::string(folder) + "/" + entry.path().filename().string();
            written.push_back(name);
            if (readFile(entry.path()) != readFile(fs::path(kRoot) / "sheets" / name)) differing.push_back(name);
        }
    }
    fs::remove_all(out);
    // The loop visits only what was written, so this count is what notices a sheet the generator
    // no longer produces.
    EXPECT_EQ(written.size(), 96u);
    EXPECT_TRUE(differing.empty()) << "regenerated files differ from the committed ones:" << joined(differing);
}

// The generator answers --help with its usage and refuses what it does not know, writing nothing: no
// folder named after a flag appears where it runs.
TEST(SheetGenerator, AnswersHelpAndRefusesUnknownFlags) {
    // The usage names one folder, so the empty and the two-word case are wrong in number, not in
    // flag, and expect the usage line instead of the unknown-flag message.
    const std::vector<testing_support::ToolFlagCase> cases = {
        {"--help", 0, "usage: sheetgen <sheets-folder>", ""},
        {"-h", 0, "usage: sheetgen <sheets-folder>", ""},
        {"--bogus", 2, "", "sheetgen: unknown flag \"--bogus\""},
        {"-o", 2, "", "unknown flag \"-o\""},
        {"", 2, "", "usage: sheetgen"},
        {"one two", 2, "", "usage: sheetgen"},
    };
    testing_support::expectToolFlagCases(SHEETGEN_PATH, cases);
}
#endif

}  // namespace
