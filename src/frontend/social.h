#pragma once
// Sharing a result on the social network: the post is filled for a discipline (or from given parts), the
// game logs in, and once the network reports the session open its "feed" dialog shows the post.

#include <string>

#include "platform/lifetime.h"
#include "platform/services.h"

namespace shell {
class Game;
}

namespace frontend {

class Social {
public:
    // Reads the game's application id on the social network from the settings.
    explicit Social(shell::Game& game);

    // Fills the post for a Discipline number (1 to 8) and the result as the player reads it ("9.639s",
    // "6.19m"), then starts the post; any other number posts nothing.
    void shareMessage(int discipline, const std::string& result);
    // Fills the post with the given parts and starts it.
    void shareWall(const std::string& name, const std::string& link, const std::string& caption,
                   const std::string& message, const std::string& picture);
    // The social network's events: an opened session shows the post's dialog; others are ignored.
    void listener(const pf::SocialEvent& event);

    // The post, as filled last.
    std::string name;
    std::string link;
    std::string caption;
    std::string message;
    std::string picture;
    // The game's application id on the social network ("" when none is configured).
    std::string appId;

private:
    // Logs in with the application id and the one permission; the dialog follows the session.
    void startPost();

    shell::Game& game_;
    pf::Lifetime lifetime_;
};

}  // namespace frontend
