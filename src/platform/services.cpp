#include "platform/services.h"

#include <ctime>

#include "platform/game.h"

namespace wp {

bool isWebAddress(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

namespace {

// %g keeps six significant digits and drops trailing zeros: 50.0 gives "50", 33.333333 gives
// "33.3333".
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// A games service that only records what it was asked. On desktop it is never available; with
// --platform android or ios (headless) it behaves like a service that signs in at once.
class RecordingGames : public GamesService {
  public:
    RecordingGames(Game& g, bool available) : g_(g), available_(available) {}
    bool available() const override { return available_; }
    bool signedIn() const override { return signedIn_; }
    void signIn() override {
        g_.serviceCalls.push_back("signIn");
        // The call is recorded either way, but an unavailable service stays signed out.
        if (available_) signedIn_ = true;
    }
    void signOut() override {
        g_.serviceCalls.push_back("signOut");
        signedIn_ = false;
    }
    void reportAchievement(const std::string& id, double percent) override {
        g_.serviceCalls.push_back("reportAchievement " + id + " " + num(percent));
    }
    void incrementAchievement(const std::string& id, double amount) override {
        g_.serviceCalls.push_back("incrementAchievement " + id + " " + num(amount));
    }
    void showAchievements() override { g_.serviceCalls.push_back("showAchievements"); }
    std::unique_ptr<GamesService> copy() const override { return std::make_unique<RecordingGames>(*this); }
    // The cast is unchecked, so `from` must be a RecordingGames. g_ cannot be rebound and keeps
    // its own game.
    void assign(const GamesService& from) override {
        const auto& o = static_cast<const RecordingGames&>(from);
        available_ = o.available_;
        signedIn_ = o.signedIn_;
    }

  private:
    Game& g_;
    bool available_;
    bool signedIn_ = false;
};

// Records questions, browser and download requests; no request ever completes unless a test
// posts its answer. Downloads therefore fail as they would with no network.
class RecordingPlatform : public Platform {
  public:
    explicit RecordingPlatform(Game& g) : g_(g) {}
    int askQuestion(const std::string& text) override {
        g_.serviceCalls.push_back("askQuestion " + text);
        // Questions and downloads draw on one counter, so a handle is not shared between kinds.
        return next_++;
    }
    void openUrl(const std::string& url) override {
        g_.serviceCalls.push_back(std::string(isWebAddress(url) ? "openUrl " : "refusedUrl ") + url);
    }
    int download(const std::string& url, const std::string& path) override {
        g_.serviceCalls.push_back("download " + url + " " + path);
        int h = next_++;
        // The failure (status -1) is posted before the caller receives the handle it names.
        g_.postAsync({"http", h, -1, ""});
        return h;
    }
    int downloadImage(const std::string& url) override {
        g_.serviceCalls.push_back("downloadImage " + url);
        int h = next_++;
        g_.postAsync({"image", h, -1, ""});
        return h;
    }
    std::int64_t now() const override { return g_.options().clock; }
    std::unique_ptr<Platform> copy() const override { return std::make_unique<RecordingPlatform>(*this); }
    // Handles repeat after a restore: saved at 3, then 3 and 4 issued, the next is 3 again.
    void assign(const Platform& from) override { next_ = static_cast<const RecordingPlatform&>(from).next_; }

  private:
    Game& g_;
    int next_ = 1;
};

}  // namespace

std::unique_ptr<GamesService> makeRecordingGames(Game& g, bool available) {
    return std::make_unique<RecordingGames>(g, available);
}
std::unique_ptr<Platform> makeRecordingPlatform(Game& g) { return std::make_unique<RecordingPlatform>(g); }

}  // namespace wp
