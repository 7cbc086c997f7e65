// Sharing a result: the post of every discipline, the log-in, the feed dialog after the session opens,
// and addresses that stay valid whatever their parts hold.

#include "frontend/social.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "fixtures/frontendGame.h"

using frontend_test::FrontendGame;

namespace {

constexpr const char* kStorePage = "https://itunes.apple.com/us/app/quorvella/id601472839?mt=8";
// The encoded file name is appended directly, so the trailing slash is needed.
constexpr const char* kPictures = "https://www.halvorsk.com/quorvella/app/pics/";
// Matched character by character, so the order of the keys counts: name comes before link, whereas
// a default nlohmann object would write them sorted, with link first.
constexpr const char* kActions =
    R"([{"name":"Play Quorvella!","link":"https://itunes.apple.com/us/app/quorvella/id601472839?mt=8"}])";

// A share goes through two stages that the network double records separately: a log-in request and
// then, once the session reports the log-in, a feed dialog. Tests read both records and can hold
// back the answer with answersLogin.
class SocialTest : public ::testing::Test {
protected:
    SocialTest() { g.start(); }
    pf::SocialNetwork& network() { return g.platform().social(); }
    // The fields of the only dialog shown so far.
    std::map<std::string, std::string> onlyDialog() {
        EXPECT_EQ(network().dialogs().size(), 1u);
        // An ASSERT cannot be used in a function that returns a value, so the empty case is caught
        // by hand to avoid reading a missing dialog. The empty map then makes the callers' at()
        // throw.
        if (network().dialogs().empty()) return {};
        EXPECT_EQ(network().dialogs()[0].action, "feed");
        return network().dialogs()[0].fields;
    }

    FrontendGame g;
};

struct PostCase {
    int discipline;
    const char* result;
    const char* name;
    const char* picture;  // the file's name as encoded in the address
};

TEST_F(SocialTest, EveryDisciplinePostsItsNamePictureAndTheResultAsThePlayerReadsIt) {
    // The picture does not follow from the posted name: discipline 4 posts "110m Hurdles" with the
    // Hurdles picture, and discipline 8 "50m Crawl" with the Swimming one. In the file names
    // spaces become %20 and the parentheses %28 and %29.
    const std::vector<PostCase> cases = {
        {1, "9.639s", "100m", "Icon%20-%20Achievements%20-%20100M%20%28512x512%29.png"},
        {2, "19.870s", "200m", "Icon%20-%20Achievements%20-%20200M%20%28512x512%29.png"},
        {3, "44.001s", "400m", "Icon%20-%20Achievements%20-%20400M%20%28512x512%29.png"},
        {4, "13.100s", "110m Hurdles", "Icon%20-%20Achievements%20-%20Hurdles%20%28512x512%29.png"},
        {5, "6.19m", "Long Jump", "Icon%20-%20Achievements%20-%20Long%20Jump%20%28512x512%29.png"},
        {6, "81.40m", "Javelin", "Icon%20-%20Achievements%20-%20Javelin%20%28512x512%29.png"},
        {7, "2.05m", "High Jump", "Icon%20-%20Achievements%20-%20High%20Jump%20%28512x512%29.png"},
        {8, "24.512s", "50m Crawl", "Icon%20-%20Achievements%20-%20Swimming%20%28512x512%29.png"},
    };
    for (const PostCase& c : cases) {
        SCOPED_TRACE(c.discipline);
        frontend::Social social(*g.game);
        // Each row has its own Social, but the network and its records last for the whole test, so
        // the counts are taken before the call and must grow by exactly one.
        const std::size_t logins = network().logins().size();
        const std::size_t dialogs = network().dialogs().size();
        // By default the network double answers the log-in during this call, so the dialog can be
        // checked without running any frames.
        social.shareMessage(c.discipline, c.result);
        const std::string message = std::string("I just scored ") + c.result + ". Join the fun and try to beat me!";
        EXPECT_EQ(social.name, c.name);
        EXPECT_EQ(social.link, kStorePage);
        EXPECT_EQ(social.caption, "Quorvella The Game");
        EXPECT_EQ(social.message, message);
        EXPECT_EQ(social.picture, std::string(kPictures) + c.picture);

        ASSERT_EQ(network().logins().size(), logins + 1);
        EXPECT_EQ(network().logins().back().appId, "318640529174263");
        EXPECT_EQ(network().logins().back().permissions, (std::vector<std::string>{"publish_stream"}));
        ASSERT_EQ(network().dialogs().size(), dialogs + 1);
        EXPECT_EQ(network().dialogs().back().action, "feed");
        // The whole map is compared, so an extra field fails too. The message travels under the
        // key "description".
        EXPECT_EQ(network().dialogs().back().fields, (std::map<std::string, std::string>{
                                                         {"name", c.name},
                                                         {"link", kStorePage},
                                                         {"caption", "Quorvella The Game"},
                                                         {"description", message},
                                                         {"picture", std::string(kPictures) + c.picture},
                                                         {"actions", kActions},
                                                     }));
    }
}

TEST_F(SocialTest, TheDialogOpensOnlyOnceTheSessionHasLoggedIn) {
    // With the automatic answer off, the test delivers the events itself and can look at the state
    // between request and log-in.
    network().answersLogin = false;
    frontend::Social social(*g.game);
    social.shareMessage(8, "24.512s");
    ASSERT_EQ(network().logins().size(), 1u);
    EXPECT_TRUE(network().dialogs().empty());
    // Both halves of an event must match: "login" on a request does not count, nor do a log-out or
    // a failed log-in on the session. Accepting any of these would open the dialog too early.
    for (const pf::SocialEvent& ignored : std::vector<pf::SocialEvent>{
             {"request", "login"}, {"request", "completed"}, {"session", "logout"}, {"session", "loginFailed"}}) {
        network().deliver(ignored);
    }
    EXPECT_TRUE(network().dialogs().empty());
    // The post prepared by shareMessage must survive the wait, so the dialog now shows discipline
    // 8's name and picture.
    network().deliver({"session", "login"});
    const auto fields = onlyDialog();
    EXPECT_EQ(fields.at("name"), "50m Crawl");
    EXPECT_EQ(fields.at("picture"), std::string(kPictures) +
                                        "Icon%20-%20Achievements%20-%20Swimming%20%28512x512%29.png");
}

TEST_F(SocialTest, ShareWallPostsTheGivenPartsWithTheGamesStoreAction) {
    frontend::Social social(*g.game);
    // The caller's picture and link are complete addresses and pass through unchanged, without the
    // picture prefix. The action still points to the game's own store page, not to the given link.
    social.shareWall("Hurdles", "https://example.org/x", "A caption", "A message", "https://example.org/p.png");
    const auto fields = onlyDialog();
    EXPECT_EQ(fields, (std::map<std::string, std::string>{{"name", "Hurdles"},
                                                           {"link", "https://example.org/x"},
                                                           {"caption", "A caption"},
                                                           {"description", "A message"},
                                                           {"picture", "https://example.org/p.png"},
                                                           {"actions", kActions}}));
}

TEST_F(SocialTest, ADisciplineNumberOutsideTheTablePostsNothing) {
    frontend::Social social(*g.game);
    // The table covers 1 to 8, so 0 and 9 test its two edges. The refusal comes before the log-in
    // is requested and before the post's fields are filled.
    for (int discipline : {0, 9, -1, 31}) social.shareMessage(discipline, "1.00m");
    EXPECT_TRUE(network().logins().empty());
    EXPECT_TRUE(network().dialogs().empty());
    EXPECT_EQ(social.name, "");
}

TEST_F(SocialTest, ActionsStayValidJsonAndThePictureAValidAddressWhateverTheyHold) {
    std::string error;
    ASSERT_TRUE(g.game->settings.set("appStore.numbers.quorvella", "42", error)) << error;
    frontend::Social social(*g.game);
    // The result contains quotes and something that looks like another JSON member. It must arrive
    // word for word in the description and leave the actions untouched.
    social.shareMessage(5, "6.19m\", \"name\": \"x");
    const auto fields = onlyDialog();
    // parse throws on malformed JSON, which fails the test before the members are checked.
    const nlohmann::json actions = nlohmann::json::parse(fields.at("actions"));
    ASSERT_EQ(actions.size(), 1u);
    // Exactly name and link; a member slipped in through the result would raise the count.
    EXPECT_EQ(actions[0].size(), 2u);
    EXPECT_EQ(actions[0].at("name"), "Play Quorvella!");
    // The number set above replaces the default, so the action's link is built from the settings
    // at run time.
    EXPECT_EQ(actions[0].at("link"), "https://itunes.apple.com/us/app/quorvella/id42?mt=8");
    EXPECT_EQ(fields.at("description"), "I just scored 6.19m\", \"name\": \"x. Join the fun and try to beat me!");
    EXPECT_EQ(fields.at("picture").find_first_of(" ()\"'<>"), std::string::npos);
}

TEST_F(SocialTest, WithoutAnApplicationIdNothingIsPosted) {
    std::string error;
    // An application id of 0 counts as none, and the share stops before the log-in, not merely
    // before the dialog.
    ASSERT_TRUE(g.game->settings.set("social.appId", "0", error)) << error;
    frontend::Social social(*g.game);
    social.shareMessage(1, "9.639s");
    EXPECT_TRUE(network().logins().empty());
    EXPECT_TRUE(network().dialogs().empty());
}

TEST_F(SocialTest, AnAnswerAfterTheRoutineIsGoneShowsNothing) {
    // Keeps the log-in unanswered, so that it is still pending when the block below ends.
    network().answersLogin = false;
    {
        frontend::Social social(*g.game);
        social.shareMessage(1, "9.639s");
    }
    // The Social object was destroyed at the end of the block. The late event must neither reach
    // it nor open the dialog it was waiting to show, so its interest in the session has to end
    // with its lifetime.
    network().deliver({"session", "login"});
    EXPECT_TRUE(network().dialogs().empty());
}

}  // namespace
