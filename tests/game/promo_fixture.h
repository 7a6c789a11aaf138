#pragma once
// The cross-promotion panel on the title screen: a game in room Titlescreen with a promotion
// server set, whose intro is about to make the panel, and a network the test scripts.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "frontend/titlescreen.h"
#include "frontend_fixture.h"
#include "platform/test_pictures.h"
#include "promo/cross_promo.h"

namespace wp::test {

constexpr std::int64_t kNewYear = 1767225600;  // 2026-01-01 00:00 UTC

// Answers every download at once: the list from `list` (none: the download fails), the picture
// from `picture` (empty: it cannot be loaded). The clock is the test's.
class ScriptedNetwork : public Platform {
  public:
    explicit ScriptedNetwork(Game& g) : g_(g) {}
    std::string list;
    Image picture = quarters(300, 200);
    std::int64_t clock = kNewYear;
    std::vector<std::string> opened;

    int askQuestion(const std::string&) override { return next_++; }
    void openUrl(const std::string& url) override {
        g_.serviceCalls.push_back("openUrl " + url);
        opened.push_back(url);
    }
    int download(const std::string& url, const std::string& path) override {
        g_.serviceCalls.push_back("download " + url + " " + path);
        int h = next_++;
        bool ok = !list.empty();
        if (ok) std::ofstream(path, std::ios::binary) << list;
        g_.postAsync({"http", h, ok ? 0 : -1, ok ? path : ""});
        return h;
    }
    int downloadImage(const std::string& url) override {
        g_.serviceCalls.push_back("downloadImage " + url);
        int h = next_++;
        g_.postAsync({"image", h, picture.w > 0 ? 0 : -1, ""});
        return h;
    }
    std::unique_ptr<Image> takeImage(int) override {
        return picture.w > 0 ? std::make_unique<Image>(picture) : nullptr;
    }
    std::int64_t now() const override { return clock; }

  private:
    Game& g_;
    int next_ = 1;
};

// One entry of a list, as the maker's server writes it.
inline std::string entry(int id, const std::string& game,
                         const std::string& image = "http://promo.test/a.png",
                         const std::string& url = "https://kelvaro.example/games/") {
    return "<game id=\"" + std::to_string(id) + "\" image=\"" + image + "\" url=\"" + url + game +
           "\" game=\"" + game + "\" icon=\"http://promo.test/icon.png\" packageName=\"com.kelvaro." + game +
           "\" appId=\"1\" urlScheme=\"" + game + "://\"/>";
}
inline std::string list(const std::vector<std::string>& entries, double reset = 24) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<crossPromotion reset=\"" +
                    IniFile::formatNumber(reset) + "\">\n";
    for (const std::string& e : entries) s += "  " + e + "\n";
    return s + "</crossPromotion>\n";
}

struct PromoTitle {
    std::unique_ptr<Game> g;
    Titlescreen* t = nullptr;
    std::unique_ptr<Driver> d;
    explicit PromoTitle(std::string dataDir = "", std::string platform = "desktop", bool pixels = false,
                        std::string server = "http://promo.test", int windowW = 400, int windowH = 756) {
        GameSetup s = frontEnd(kRoomTitlescreen, {}, platform);
        s.windowW = windowW;
        s.windowH = windowH;
        s.promoServer = server;
        s.dataDir = dataDir;
        s.pixels = pixels;
        g = makeGame(s);
        t = g->first<Titlescreen>();
        t->introt = t->introd = -19.5;  // the panel comes with the next step
        d = std::make_unique<Driver>(*g);
    }
    ScriptedNetwork& scripted() {
        auto n = std::make_unique<ScriptedNetwork>(*g);
        ScriptedNetwork& ref = *n;
        g->setServices(nullptr, std::move(n));
        return ref;
    }
    CrossPromo* panel() const { return g->first<CrossPromo>(); }
    // Frames until the panel shows or is gone (waiting on a real network up to `seconds`).
    void settle(double seconds = 20) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        d->frame();
        while (panel() && !panel()->visible && std::chrono::steady_clock::now() < until) {
            d->frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // A press and release at a point of the GUI, in GUI pixels.
    void tapGui(double gx, double gy) {
        double rx = g->view.x + gx / g->gui.width * g->view.w,
               ry = g->view.y + gy / g->gui.height * g->view.h;
        tap(*d, rx, ry);
    }
};

}  // namespace wp::test
