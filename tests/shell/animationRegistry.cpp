/*
 * Follows a key to its animation record and the record to a sprite, using the sheets of the
 * fixture. CharAnimations hands out records that buildSprite turns into sprites, GameAnimations
 * does both steps at the scale given when it is made, and RecordSprites prepares a table of
 * records ahead of use. The sprites draw on one SheetLibrary, so sharing is tested by comparing
 * addresses of sheets and sequences. A request that cannot be met returns null and adds one line
 * to the platform's log, which is why tests count the lines just before a call.
 */
#include "shell/animationRegistry.h"

#include <gtest/gtest.h>

#include "support/gameFixture.h"

namespace {

using testing_support::shellFixtureData;

// A platform over the fixture sheets, and a library of them.
struct Registries : ::testing::Test {
    // Members are built in the order they are declared and destroyed in reverse: the platform
    // reference needs the backend, and the library needs the platform's log, so these three must
    // keep their order.
    pf::HeadlessBackend backend{testing_support::shellFixtureOptions()};
    pf::Platform& platform = backend.platform();
    shell::SheetLibrary sheets{{shellFixtureData()}, platform.log()};

    // The names of a sprite's frames, in order.
    static std::vector<std::string> frameNames(const pf::Sprite& sprite) {
        std::vector<std::string> names;
        for (const pf::Frame& frame : sprite.sheet().frames) names.push_back(frame.name);
        return names;
    }
};

TEST(ResolutionSuffix, TheHighResolutionSheetsStartAboveOneAndAHalf) {
    // The limit itself still belongs to the standard sheets: 1.5 gives no suffix, while 540 / 320
    // = 1.6875 gives the high one.
    const std::pair<double, const char*> cases[] = {
        {1, ""}, {1.5, ""}, {1.5000001, " (960x640)"}, {540.0 / 320, " (960x640)"}, {2, " (960x640)"}};
    for (const auto& [scale, suffix] : cases) EXPECT_EQ(shell::resolutionSuffix(scale), suffix) << scale;
}

TEST(AthleteRegistry, HoldsTheStartSequenceOfEveryTheme) {
    struct Case {
        const char* key;
        int first, count;
        double time;
    };
    // The three sequences divide one sheet without a gap or overlap: frames 1 to 7, 8 to 12 and 13
    // to 16. The time is for the whole sequence, so the first two run at 66 a frame (462 / 7 and
    // 330 / 5) and the last at 33 (132 / 4).
    const Case cases[] = {{"ready_set_anim", 1, 7, 462}, {"set_go_anim", 8, 5, 330}, {"go_anim", 13, 4, 132}};
    shell::CharAnimations registry;
    for (const char* theme : shell::kThemes) {
        for (const Case& c : cases) {
            const std::string key = c.key + std::string(theme);
            const shell::AnimationRecord* record = registry.getAnimation(key);
            ASSERT_TRUE(record) << key;
            // All three keys of a Theme lead to the same sheet name, which has a blank before the
            // Theme where the key has none.
            EXPECT_EQ(record->name, "ready_set_anim " + std::string(theme));
            EXPECT_EQ(record->imageSheet, record->name);
            std::vector<int> frames;
            for (int i = 0; i < c.count; ++i) frames.push_back(c.first + i);
            EXPECT_EQ(record->frames, frames) << key;
            EXPECT_EQ(record->count, c.count);
            EXPECT_EQ(record->time, c.time);
            EXPECT_EQ(record->start, 1);
            EXPECT_EQ(record->loopCount, 1);
            EXPECT_EQ(record->xRef, 0);
            EXPECT_EQ(record->yRef, 0);
        }
    }
    EXPECT_EQ(registry.getAnimation("ready_set_anim (01-Day)"), nullptr) << "keys carry the Theme without a blank";
}

TEST_F(Registries, TheGameRegistryHoldsTheBannersAndTheEveningsFirstSigns) {
    shell::GameAnimations registry(platform, sheets, 1);
    for (int theme = 1; theme <= 3; ++theme) {
        for (int board = 1; board <= 4; ++board) {
            const std::string key = "banner" + std::to_string(board) + shell::kThemes[theme - 1];
            const shell::AnimationRecord* record = registry.record(key);
            ASSERT_TRUE(record) << key;
            EXPECT_EQ(record->name, "banners");
            // The banner sheet holds four boards for each Theme in turn, counted from 1, so board
            // 3 of the third Theme is frame (3 - 1) * 4 + 3 = 11.
            EXPECT_EQ(record->frames, std::vector<int>{(theme - 1) * 4 + board}) << key;
            EXPECT_EQ(record->count, 1);
            EXPECT_FALSE(record->time);
        }
    }
    // The number in a sign's key is not its frame number: mark1 picks frame 2 and mark2 picks
    // frame 6.
    EXPECT_EQ(registry.record("mark1(02-Evening)")->frames, std::vector<int>{2});
    EXPECT_EQ(registry.record("mark2(02-Evening)")->frames, std::vector<int>{6});
    EXPECT_EQ(registry.record("mark2(02-Evening)")->name, "distance_signs_evening");
}

TEST_F(Registries, TheSetPositionIsFiveFramesOfTheStartSheetPlayedOnceIn330Ms) {
    shell::CharAnimations athletes;
    const shell::AnimationRecord& record = *athletes.getAnimation("set_go_anim(02-Evening)");
    for (const std::string suffix : {"", " (960x640)"}) {
        pf::SpritePtr sprite = shell::buildSprite(platform, sheets, record, suffix);
        ASSERT_TRUE(sprite) << suffix;
        std::vector<std::string> expected;
        for (int k = 1; k <= 5; ++k) {
            // The record picks frames 8 to 12 of the sheet, and these are the pictures numbered 1
            // to 5 of the set position, so a pick that is off by one shows up in the names.
            const std::string file = "Char - Run - 02-Get Set (02-Evening) - Anim0" + std::to_string(k);
            expected.push_back(file + suffix + ".png");
        }
        EXPECT_EQ(frameNames(*sprite), expected);
        EXPECT_EQ(sprite->sheet().file, "ready_set_anim (02-Evening)" + suffix + ".png");
        // The suffix goes into the file and frame names but not into the sequence name, which is
        // the same at both resolutions.
        EXPECT_EQ(sprite->sequence().name, "ready_set_anim (02-Evening)");
        EXPECT_EQ(sprite->sequence().count, 5);
        EXPECT_EQ(sprite->sequence().time, 330);
        EXPECT_EQ(sprite->sequence().loopCount, 1);
        // A built sprite is at rest and has no parent; playing it and placing it in a group are
        // left to the caller.
        EXPECT_FALSE(sprite->isPlaying());
        EXPECT_EQ(sprite->parent(), nullptr);
        // The scale makes up for the denser picture: one 200 wide shown at 0.5 still takes up 100.
        EXPECT_EQ(sprite->width() * sprite->xScale, 100) << "same logical size at either resolution";
        EXPECT_EQ(sprite->height() * sprite->yScale, 150);
    }
}

TEST_F(Registries, ABannerOfTheNightIsOneStillFrameOfTheBannerSheet) {
    shell::GameAnimations registry(platform, sheets, 1);
    pf::SpritePtr banner = registry.getAnimation("banner3(03-Night)");
    ASSERT_TRUE(banner);
    EXPECT_EQ(frameNames(*banner), std::vector<std::string>{"Game - Back01 (03-Night) - Advert03.png"});
    EXPECT_EQ(banner->sheet().file, "banners.png");
    // Frame numbers of a sprite count within the picked frames, not within the sheet: the record
    // picks frame 11, and the sprite has it as frame 1.
    EXPECT_EQ(banner->frame(), 1);
    EXPECT_EQ(banner->xScale, 1);
}

TEST_F(Registries, TheGameRegistryResolutionIsFixedWhenItIsMade) {
    const std::pair<double, const char*> cases[] = {{1.5, ""}, {2, " (960x640)"}};
    for (const auto& [scale, suffix] : cases) {
        shell::GameAnimations registry(platform, sheets, scale);
        EXPECT_EQ(registry.suffix(), suffix);
        pf::SpritePtr sign = registry.getAnimation("mark1(02-Evening)");
        ASSERT_TRUE(sign);
        EXPECT_EQ(sign->sheet().file, std::string("distance_signs_evening") + suffix + ".png");
        EXPECT_EQ(frameNames(*sign)[0], std::string("Game - Back02 (02-Evening) - 10M") + suffix + ".png");
        EXPECT_EQ(sign->xScale, scale > 1.5 ? 0.5 : 1.0);
        EXPECT_EQ(sign->yScale, sign->xScale);
        // At scale 2 the sign's picture is 240 wide and shown at one half, so layout code can
        // count on 120 at either resolution.
        EXPECT_EQ(sign->width() * sign->xScale, 120);
    }
}

TEST_F(Registries, FramesBeyondTheSheetsEndAreLeftOutAndTheSequenceKeepsToThePickedFrames) {
    shell::AnimationRecord record;
    record.name = record.imageSheet = "banners";
    // The sheet has 24 frames, counted from 1. 99 lies past the end and 0 and -3 before the start,
    // so they drop out; the repeated 2 is kept as a frame of its own, which leaves 1, 2, 2.
    record.frames = {1, 99, 2, 2, 0, -3};
    record.count = 6;
    record.time = 200;
    pf::SpritePtr sprite = shell::buildSprite(platform, sheets, record, "");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(frameNames(*sprite), (std::vector<std::string>{"Game - Back01 (01-Day) - Advert01.png",
                                                             "Game - Back01 (01-Day) - Advert02.png",
                                                             "Game - Back01 (01-Day) - Advert02.png"}));
    // The record asks for 6 frames but only 3 are left, and the sequence must not run past them.
    EXPECT_EQ(sprite->sequence().count, 3);
    // An empty list stands for every frame, unlike a list whose picks all fall outside the sheet,
    // which builds nothing. The count of 1 limits the sequence, not the frames the sheet carries.
    record.frames = {};
    record.count = 1;
    EXPECT_EQ(shell::buildSprite(platform, sheets, record, "")->sheet().frames.size(), 24u)
        << "without a frames list the whole sheet";
}

TEST_F(Registries, SpritesOfOneRecordAndResolutionShareOneImageSheet) {
    shell::GameAnimations standard(platform, sheets, 1);
    shell::GameAnimations dense(platform, sheets, 2);
    const pf::SpritePtr first = standard.getAnimation("banner1(01-Day)");
    const pf::SpritePtr second = standard.getAnimation("banner1(01-Day)");
    ASSERT_TRUE(first && second);
    // The sprites are separate objects while their sheet is one and the same, so the checks
    // compare addresses rather than contents.
    EXPECT_NE(first, second);
    EXPECT_EQ(&first->sheet(), &second->sheet());
    // A cut sheet holds just the picked frames, so another pick or another resolution needs a
    // sheet of its own.
    EXPECT_NE(&standard.getAnimation("banner2(01-Day)")->sheet(), &first->sheet());
    EXPECT_NE(&dense.getAnimation("banner1(01-Day)")->sheet(), &first->sheet());
}

TEST_F(Registries, SpritesOfOneRecordShareItsSequenceAndAreEachNewAndWhole) {
    shell::GameAnimations registry(platform, sheets, 2);
    pf::SpritePtr first = registry.getAnimation("banner1(01-Day)");
    ASSERT_TRUE(first);
    // The first sprite is played, moved and removed so that any state leaking through the shared
    // sequence or sheet would show in the second.
    first->play();
    first->x = 40;
    first->removeSelf();
    const pf::SpritePtr second = registry.getAnimation("banner1(01-Day)");
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(&second->sequence(), &first->sequence());
    EXPECT_FALSE(second->isRemoved());
    EXPECT_FALSE(second->isPlaying());
    EXPECT_EQ(second->x, 0);
    EXPECT_EQ(second->xScale, 0.5);
    EXPECT_EQ(second->sequence().name, first->sequence().name);
    // Letting go of the first sprite must not take the shared sequence with it, since the second
    // still reads it.
    first.reset();
    EXPECT_EQ(registry.getAnimation("banner1(01-Day)")->sequence().count, second->sequence().count);
}

TEST_F(Registries, OneSpriteShowsThePicturesOfSeveralKeysFrameByFrame) {
    // The keys mix Themes and are out of sheet order: they stand for frames 7, 1 and 12, and the
    // sprite must show them in the order of the keys.
    const std::vector<std::string> keys = {"banner3(02-Evening)", "banner1(01-Day)", "banner4(03-Night)"};
    for (double scale : {1.0, 2.0}) {
        shell::GameAnimations registry(platform, sheets, scale);
        pf::SpritePtr boards = registry.getFrames(keys);
        ASSERT_TRUE(boards) << scale;
        EXPECT_FALSE(boards->isPlaying());
        EXPECT_EQ(boards->sequence().count, 3);
        EXPECT_EQ(boards->xScale, scale > 1.5 ? 0.5 : 1.0);
        for (int n = 1; n <= 3; ++n) {
            boards->setFrame(n);
            EXPECT_EQ(boards->currentFrame()->name, frameNames(*registry.getAnimation(keys[n - 1]))[0]) << n;
        }
        // Asking again for the same keys gives a new sprite over the same cut sheet.
        EXPECT_EQ(&registry.getFrames(keys)->sheet(), &boards->sheet());
    }
    shell::GameAnimations registry(platform, sheets, 1);
    // One bad key refuses the whole request, with one line logged: the first list has an unknown
    // key, the second a key whose picture is on another sheet than the banners.
    for (const std::vector<std::string>& wrong : {std::vector<std::string>{"banner1(01-Day)", "no such key"},
                                                  std::vector<std::string>{"banner1(01-Day)", "mark1(02-Evening)"}}) {
        const std::size_t lines = platform.log().lines().size();
        EXPECT_EQ(registry.getFrames(wrong), nullptr) << wrong.back();
        EXPECT_EQ(platform.log().lines().size(), lines + 1);
    }
}

TEST_F(Registries, WhatCannotBeBuiltBuildsNoSpriteAndLogsOneLine) {
    shell::GameAnimations registry(platform, sheets, 1);
    shell::AnimationRecord nothingPicked;
    nothingPicked.name = nothingPicked.imageSheet = "banners";
    nothingPicked.frames = {25, 40};
    shell::AnimationRecord noSheet;
    noSheet.name = noSheet.imageSheet = "no such sheet";
    // These cover an unknown key, a known key whose sheet the fixture lacks, picks past the
    // sheet's 24 frames, and a missing sheet asked for twice, since the second refusal must be
    // logged like the first.
    const std::function<pf::SpritePtr()> attempts[] = {
        [&] { return registry.getAnimation("no such key"); },
        [&] { return registry.getAnimation("hurdle(01-Day)"); },
        [&] { return shell::buildSprite(platform, sheets, nothingPicked, ""); },
        [&] { return shell::buildSprite(platform, sheets, noSheet, ""); },
        [&] { return shell::buildSprite(platform, sheets, noSheet, ""); },
    };
    for (const auto& attempt : attempts) {
        const std::size_t lines = platform.log().lines().size();
        EXPECT_EQ(attempt(), nullptr);
        EXPECT_EQ(platform.log().lines().size(), lines + 1) << platform.log().lines().back();
    }
}

TEST_F(Registries, PreparedRecordsAreBuiltAheadSilentlyAndWhatCannotBeBuiltLogsAtEachUse) {
    shell::AnimationRecord good;
    good.name = good.imageSheet = "banners";
    good.frames = {2};
    shell::AnimationRecord nothingPicked = good;
    nothingPicked.frames = {25, 40};
    shell::AnimationRecord noSheet;
    noSheet.name = noSheet.imageSheet = "no such sheet";
    shell::AnimationRecord broken;
    broken.name = broken.imageSheet = "broken";
    const shell::RecordTable table = {
        {"good", good}, {"nothing picked", nothingPicked}, {"no sheet", noSheet}, {"broken", broken}};
    shell::RecordSprites maker(platform, sheets, "");
    const std::size_t before = platform.log().lines().size();
    maker.prepare(table);
    EXPECT_EQ(platform.log().lines().size(), before) << "preparing says nothing";

    const shell::AnimationRecord& prepared = table.at("good");
    // The maker keeps what it could build ahead; the three failing records below are not kept,
    // although they were in the same prepared table.
    EXPECT_TRUE(maker.keeps(prepared));
    const pf::SpritePtr first = maker.make(prepared);
    const pf::SpritePtr second = maker.make(prepared);
    ASSERT_TRUE(first && second);
    // Preparing goes through the library, so asking it directly for the same sheet, file and picks
    // returns the very object the sprites use.
    EXPECT_EQ(&first->sheet(), sheets.imageSheet("banners", "banners.png", {2}).get()) << "the library's one cut";
    EXPECT_EQ(&second->sheet(), &first->sheet());
    EXPECT_EQ(&second->sequence(), &first->sequence());
    EXPECT_EQ(platform.log().lines().size(), before);

    // Each text is only the start of the expected line: the one for the broken sheet stops at the
    // bracket, so the details after it are left open.
    const std::pair<const char*, std::string> failing[] = {
        {"nothing picked", "sprites: \"banners\" has none of the frames the record picks"},
        {"no sheet", "sheets: \"no such sheet\" has no sheet data file"},
        {"broken", "sheets: \"broken\" does not parse ("},
    };
    for (const auto& [key, line] : failing) {
        EXPECT_FALSE(maker.keeps(table.at(key))) << key;
        // Two uses in a row show that a failure is reported every time, neither silenced by the
        // preparing nor by the use before.
        for (int use = 1; use <= 2; ++use) {
            const std::size_t lines = platform.log().lines().size();
            EXPECT_EQ(maker.make(table.at(key)), nullptr) << key;
            ASSERT_EQ(platform.log().lines().size(), lines + 1) << key << " use " << use;
            EXPECT_EQ(platform.log().lines().back().rfind(line, 0), 0u) << platform.log().lines().back();
        }
    }
}

TEST_F(Registries, TheGameRegistryLogsAMissingSheetAtEachUseOnly) {
    const std::size_t before = platform.log().lines().size();
    shell::GameAnimations registry(platform, sheets, 1);
    // Making the registry says nothing about absent sheets; the cost of one is a line at each
    // request for it, which the loop counts as before + 1 and before + 2.
    EXPECT_EQ(platform.log().lines().size(), before) << "most of the game's sheets are missing from the fixture";
    for (int use = 1; use <= 2; ++use) {
        EXPECT_EQ(registry.getAnimation("hurdle(01-Day)"), nullptr);
        ASSERT_EQ(platform.log().lines().size(), before + use);
        EXPECT_EQ(platform.log().lines().back(), "sheets: \"hurdle_animation\" has no sheet data file");
    }
}

}  // namespace
