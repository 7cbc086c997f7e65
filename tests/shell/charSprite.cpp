/*
 * Exercises the athlete's sprite in a started headless game. Changing the animation looks a key up
 * among the game's records, builds a sprite from the record's image sheet and puts it into the
 * athlete's group in place of the previous one. The screen size picks the sheet's resolution, and
 * the sprite's scale makes up for it. When no sprite can be built, the old one stays as it was and
 * the log gains a line. Sheets and sequences are shared between sprites, while each successful
 * change makes a new sprite.
 */
#include "shell/charSprite.h"

#include <gtest/gtest.h>

#include "support/gameFixture.h"

namespace {

using testing_support::HeadlessGame;

// A started game on a screen of the given pixels and an athlete, made after start-up as in a scene.
struct Athlete {
    explicit Athlete(int width = 480, int height = 320) : g(testing_support::shellFixtureOptions(width, height)) {
        // Start-up opens the scene named intro, so a probe has to be registered under that name
        // before start is called.
        testing_support::addProbeScenes(*g.game, {"intro"});
        g.start();
        g.platform().stage().insert(group);
        runner = std::make_unique<shell::CharSprite>(*g.game, group);
    }
    // Members are built in this order and destroyed in reverse, so the athlete goes before the
    // group and the game it was made with. Keep the game first.
    HeadlessGame g;
    pf::GroupPtr group = pf::Group::create();
    std::unique_ptr<shell::CharSprite> runner;
};

TEST(CharSprite, ANewAthleteHasNoSpriteAndNoNameAndBearsBeingPlayed) {
    Athlete a;
    EXPECT_EQ(a.runner->getName(), "");
    EXPECT_EQ(a.runner->sprite, nullptr);
    // With no sprite yet, these three calls must do nothing: they neither crash nor put anything
    // into the group.
    a.runner->play();
    a.runner->pause();
    a.runner->setFrame(3);
    EXPECT_EQ(a.group->numChildren(), 0);
}

TEST(CharSprite, ChangingTheAnimationPlacesANewStillSpriteAndNamesItsSheet) {
    Athlete a;
    a.runner->changeAnimation("go_anim(01-Day)", 70, 150);
    // The name reported is that of the sheet, not the key asked for. Several keys can share a
    // sheet: ready_set_anim(01-Day) gives this same name.
    EXPECT_EQ(a.runner->getName(), "ready_set_anim (01-Day)");
    ASSERT_TRUE(a.runner->sprite);
    EXPECT_EQ(a.runner->sprite->x, 70);
    EXPECT_EQ(a.runner->sprite->y, 150);
    EXPECT_EQ(a.runner->sprite->parent(), a.group.get());
    EXPECT_FALSE(a.runner->sprite->isPlaying());
    EXPECT_EQ(a.runner->sprite->sheet().frames.size(), 4u);
    EXPECT_EQ(a.runner->sprite->sheet().frames[0].name, "Char - Run - 03-Go (01-Day) - Anim01.png");
}

TEST(CharSprite, ChangingTwiceLeavesExactlyOneSpriteOnTop) {
    Athlete a;
    a.group->insert(pf::Rect::create(10, 10));
    a.runner->changeAnimation("ready_set_anim(02-Evening)", 70, 150);
    // Holding the first sprite keeps it readable after the change has taken it out of the group.
    pf::SpritePtr first = a.runner->sprite;
    a.runner->changeAnimation("set_go_anim(02-Evening)", first->x, first->y);
    EXPECT_TRUE(first->isRemoved());
    // The rectangle and one sprite make 2. Children count from 0 and later ones lie on top, so the
    // sprite is expected at index 1.
    EXPECT_EQ(a.group->numChildren(), 2);
    EXPECT_EQ(a.group->child(1), a.runner->sprite);
    EXPECT_EQ(a.runner->sprite->x, 70);
}

TEST(CharSprite, ChangingBackMakesAFreshSpriteOverTheSameSequence) {
    Athlete a;
    a.runner->changeAnimation("go_anim(01-Day)", 70, 150);
    pf::SpritePtr first = a.runner->sprite;
    first->play();
    // Lets the first sprite run for a while, so that a reused one would give itself away by still
    // playing or by standing on a later frame than 1.
    a.g.backend.frames(2);
    a.runner->changeAnimation("set_go_anim(01-Day)", 70, 150);
    a.runner->changeAnimation("go_anim(01-Day)", 80, 150);
    EXPECT_TRUE(first->isRemoved());
    EXPECT_NE(a.runner->sprite, first);
    // Compares addresses, not contents: both sprites must refer to the very same sequence and
    // sheet objects, so coming back to a key builds only the sprite anew.
    EXPECT_EQ(&a.runner->sprite->sequence(), &first->sequence());
    EXPECT_EQ(&a.runner->sprite->sheet(), &first->sheet());
    EXPECT_FALSE(a.runner->sprite->isPlaying());
    EXPECT_EQ(a.runner->sprite->frame(), 1);
    EXPECT_EQ(a.runner->sprite->x, 80);
    EXPECT_EQ(a.group->numChildren(), 1);
}

TEST(CharSprite, TheSetPositionPlaysOnceThroughItsFiveFrames) {
    Athlete a;
    a.runner->changeAnimation("set_go_anim(02-Evening)", 70, 150);
    std::vector<pf::SpritePhase> phases;
    // The listener belongs to this one sprite, so it has to be added after the change; a further
    // change would replace the sprite and leave the listener behind.
    a.runner->sprite->addSpriteListener([&phases](const pf::SpriteEvent& e) { phases.push_back(e.phase); });
    a.runner->play();
    a.g.backend.advance(1000);
    ASSERT_FALSE(phases.empty());
    EXPECT_EQ(phases.front(), pf::SpritePhase::Began);
    EXPECT_EQ(phases.back(), pf::SpritePhase::Ended);
    // A looping sequence would not end at all and a restarted one could end twice. One end, with
    // frame 5 still showing, means a single pass that holds its last picture.
    EXPECT_EQ(std::count(phases.begin(), phases.end(), pf::SpritePhase::Ended), 1);
    EXPECT_EQ(a.runner->sprite->frame(), 5);
}

TEST(CharSprite, TheAthletesResolutionFollowsTheCorrectedScale) {
    struct Case {
        int width, height;
        const char* suffix;
        double scale;
    };
    // The 720 wide screen is only 1.5 times the logical 480 but already takes the larger sheet.
    // That sheet is drawn at 0.5, so the athlete keeps the same logical size on all three screens.
    const Case cases[] = {{480, 320, "", 1}, {720, 540, " (960x640)", 0.5}, {960, 640, " (960x640)", 0.5}};
    for (const Case& c : cases) {
        Athlete a(c.width, c.height);
        EXPECT_EQ(a.runner->suffix, c.suffix) << c.width;
        a.runner->changeAnimation("ready_set_anim(01-Day)", 0, 0);
        ASSERT_TRUE(a.runner->sprite);
        // The resolution suffix appears in the sheet's file but not in the name from getName, so
        // code comparing names need not know the screen.
        EXPECT_EQ(a.runner->sprite->sheet().file, std::string("ready_set_anim (01-Day)") + c.suffix + ".png");
        EXPECT_EQ(a.runner->sprite->xScale, c.scale);
        EXPECT_EQ(a.runner->sprite->yScale, c.scale);
        EXPECT_EQ(a.runner->getName(), "ready_set_anim (01-Day)");
    }
}

TEST(CharSprite, TheReferencePointIsTheSameLogicalOffsetAtEitherResolution) {
    for (const auto& [width, factor] : {std::pair{480, 1.0}, std::pair{960, 2.0}}) {
        Athlete a(width, width * 2 / 3);
        // A copy, so that setting the reference point leaves the game's own record untouched.
        shell::AnimationRecord record = *a.g.game->CHAR_ANIMS->getAnimation("go_anim(01-Day)");
        record.xRef = 3;
        record.yRef = -4;
        ASSERT_TRUE(a.runner->getAnimation(record));
        // The reference point is given in the sheet's own pixels. At width 960 the record's 3 and
        // -4 become 6 and -8, and the sprite's scale of 0.5 brings them back to 3 and -4 logical
        // units.
        EXPECT_EQ(a.runner->sprite->xReference, 3 * factor);
        EXPECT_EQ(a.runner->sprite->yReference, -4 * factor);
    }
}

TEST(CharSprite, AnAnimationThatCannotBeBuiltChangesNothingAndLogsOneLine) {
    Athlete a;
    a.runner->changeAnimation("go_anim(01-Day)", 70, 150);
    pf::SpritePtr shown = a.runner->sprite;
    shell::AnimationRecord noSheet;
    noSheet.name = noSheet.imageSheet = "no such sheet";
    // Three ways to fail: a key without a record, a record whose sheet is missing, and a handmade
    // record passed straight to getAnimation, which reports failure through its result.
    const std::function<void()> attempts[] = {
        [&] { a.runner->changeAnimation("no_such_anim(01-Day)", 0, 0); },
        [&] { a.runner->changeAnimation("go_anim(03-Night)", 0, 0); },
        [&] { EXPECT_FALSE(a.runner->getAnimation(noSheet)); },
    };
    for (const auto& attempt : attempts) {
        const std::size_t lines = a.g.platform().log().lines().size();
        attempt();
        EXPECT_EQ(a.g.platform().log().lines().size(), lines + 1);
        // The attempts ask for position 0, 0, so an x of 70 shows that the old sprite was not
        // moved before the failure was noticed.
        EXPECT_EQ(a.runner->sprite, shown);
        EXPECT_EQ(a.runner->getName(), "ready_set_anim (01-Day)");
        EXPECT_EQ(shown->x, 70);
    }
}

TEST(CharSprite, StartUpBuildsTheAthletesAnimationsAheadAndAMissingSheetLogsAtEachChange) {
    for (const auto& [width, suffix] : {std::pair{480, ""}, std::pair{960, " (960x640)"}}) {
        Athlete a(width, width * 2 / 3);
        for (const std::string& line : a.g.platform().log().lines()) {
            // Searching backwards from position 0 can only match at the very start, so a result of
            // 0 means the line begins with this prefix. Building ahead must leave no such
            // complaint.
            EXPECT_NE(line.rfind("sheets:", 0), 0u) << line;
            EXPECT_NE(line.rfind("sprites:", 0), 0u) << line;
        }
        shell::Game& game = *a.g.game;
        shell::RecordSprites& sprites = game.CHAR_ANIMS->sprites(game.platform, game.sheets, a.runner->suffix);
        EXPECT_TRUE(sprites.keeps(*game.CHAR_ANIMS->getAnimation("go_anim(01-Day)"))) << width;
        EXPECT_TRUE(sprites.keeps(*game.CHAR_ANIMS->getAnimation("set_go_anim(02-Evening)"))) << width;
        EXPECT_FALSE(sprites.keeps(*game.CHAR_ANIMS->getAnimation("go_anim(03-Night)"))) << width;
        // Two rounds, because a failed build must not be remembered silently: the second change
        // has to log the missing sheet just as the first did.
        for (int change = 1; change <= 2; ++change) {
            const std::size_t lines = a.g.platform().log().lines().size();
            a.runner->changeAnimation("go_anim(03-Night)", 0, 0);
            ASSERT_EQ(a.g.platform().log().lines().size(), lines + 1);
            EXPECT_EQ(a.g.platform().log().lines().back(),
                      std::string("sheets: \"ready_set_anim (03-Night)") + suffix + "\" has no sheet data file");
        }
    }
}

// While a scene is built, the sheet of an animation announced for a later switch, and a sprite made then,
// are noted for the window to load with the scene; a key without a record announces nothing, and outside a
// build nothing is noted.
TEST(CharSprite, WhileASceneIsBuiltAnnouncedSheetsAndMadeSpritesAreNoted) {
    Athlete a;
    // Opens the span in which sheets and sprites are noted; sceneBuilt below closes it.
    a.g.platform().sceneStarting();
    a.runner->holdAnimation("go_anim(01-Day)");
    a.runner->holdAnimation("no_such_anim(01-Day)");
    a.runner->changeAnimation("go_anim(01-Day)", 70, 150);
    ASSERT_TRUE(a.runner->sprite);
    a.g.platform().sceneBuilt("race");
    const pf::SceneHold& held = a.g.platform().sceneHold();
    // The announced sheet and the sheet of the sprite made afterwards are the same file, and it is
    // listed once. The unknown key adds nothing.
    EXPECT_EQ(held.pictures(), std::vector<std::string>{a.runner->sprite->sheet().file});
    ASSERT_EQ(held.objects().size(), 1u);
    // The sprite is noted through a weak pointer, hence the lock, so being noted does not keep it
    // alive.
    EXPECT_EQ(held.objects()[0].lock(), a.runner->sprite);

    a.runner->holdAnimation("run(01-Day)");
    a.runner->changeAnimation("run(01-Day)", 70, 150);
    EXPECT_EQ(held.pictures().size(), 1u);
    EXPECT_EQ(held.objects().size(), 1u);
}

}  // namespace
