#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw/image.h"

namespace wp {

// An answer or result that arrives later, as an event of the frame loop.
struct AsyncEvent {
    std::string type;    // "dialog", "http", "image"
    int handle = -1;     // the request that it answers
    int status = 0;      // dialog: 1 yes, 0 no; downloads: 0 done, negative failed
    std::string result;  // downloads: the saved file's path
};

// The platform's games service (achievements, sign-in). Desktop has none: it is never available,
// never signed in, and accepts calls silently.
class GamesService {
  public:
    virtual ~GamesService() = default;
    virtual bool available() const = 0;
    virtual bool signedIn() const = 0;
    virtual void signIn() = 0;
    virtual void signOut() = 0;
    virtual void reportAchievement(const std::string& id, double percent) = 0;
    virtual void incrementAchievement(const std::string& id, double amount) = 0;
    virtual void showAchievements() = 0;
    // A copy of the service's state, and setting it back from one (see Game::snapshot); null
    // from a service that cannot be copied.
    virtual std::unique_ptr<GamesService> copy() const { return nullptr; }
    virtual void assign(const GamesService& /*from*/) {}
};

// The rest of the outside world: a yes/no question, the browser, downloads and the date.
// Downloads never hold up the frame: each answers with an event of a later frame.
class Platform {
  public:
    virtual ~Platform() = default;
    virtual int askQuestion(const std::string& text) = 0;  // answered by a "dialog" event
    virtual void openUrl(const std::string& url) = 0;      // only http and https are opened
    // Saves what the address holds at `path`; an "http" event, its result the path.
    virtual int download(const std::string& url, const std::string& path) = 0;
    // Fetches and decodes a picture (PNG or JPEG); an "image" event, then takeImage has it.
    virtual int downloadImage(const std::string& url) = 0;
    // The picture of a finished "image" request, once; null for any other handle.
    virtual std::unique_ptr<Image> takeImage(int handle) {
        (void)handle;
        return nullptr;
    }
    // Requests finished since the last call, as events for the frame loop (called at each frame's
    // start, on the game's thread).
    virtual std::vector<AsyncEvent> finished() { return {}; }
    virtual std::int64_t now() const = 0;  // seconds since 1970 (UTC)
    // As GamesService::copy and assign.
    virtual std::unique_ptr<Platform> copy() const { return nullptr; }
    virtual void assign(const Platform& /*from*/) {}
};

bool isWebAddress(const std::string& url);  // http:// or https://

class Game;
// Backends that record every call in the game's serviceCalls (for the dump and tests). The games
// service is available only off the desktop; downloads fail at once, as with no network.
std::unique_ptr<GamesService> makeRecordingGames(Game& g, bool available);
std::unique_ptr<Platform> makeRecordingPlatform(Game& g);

}  // namespace wp
