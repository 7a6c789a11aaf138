#include <gtest/gtest.h>

#include <filesystem>

#include "local_http.h"
#include "platform/draw/png_io.h"
#include "platform/net/http_platform.h"
#include "promo_fixture.h"

namespace wp {
namespace {

using test::Answer;
using test::entry;
using test::LocalHttp;
using test::PromoTitle;

constexpr const char* kListPath = "/interchange/crosspromotion/xml/";

// The title screen on the real network, against a local server; the browser only records.
struct Networked {
    LocalHttp server;
    std::unique_ptr<PromoTitle> m;
    std::vector<std::string> opened;
    explicit Networked(bool pixels = false, NetLimits limits = {}) { start(server.base(), pixels, limits); }
    void start(const std::string& base, bool pixels, NetLimits limits) {
        m = std::make_unique<PromoTitle>("", "desktop", pixels, base);
        m->g->setServices(nullptr,
                          makeNetPlatform(
                              *m->g, limits, [this](const std::string& url) { opened.push_back(url); },
                              [] { return test::kNewYear; }));
    }
    std::string at(const std::string& path) const { return server.base() + path; }
};

TEST(PromoNetwork, the_panel_shows_the_chosen_picture_a_tap_opens_its_address_and_the_close_square_closes) {
    struct Case {
        const char* path;
        std::string bytes;
    };
    Image pic = test::quarters(300, 200);
    for (const Case& k :
         {Case{"/tumble.png", test::pngBytes(pic)}, Case{"/orbit.jpg", test::jpegBytes(pic)}}) {
        SCOPED_TRACE(k.path);
        Networked n(true);
        n.server.route(kListPath,
                       {200, test::list({entry(0, "tumble", n.at(k.path), "https://kelvaro.example/"),
                                         entry(1, "orbit", n.at("/other.png"))})});
        n.server.route(k.path, {200, k.bytes});
        PromoTitle& m = *n.m;
        m.settle();
        ASSERT_TRUE(m.panel() && m.panel()->visible);
        ASSERT_TRUE(m.panel()->picture());
        EXPECT_EQ(m.panel()->picture()->width(), 300);
        EXPECT_FALSE(std::filesystem::exists(m.g->dataPath("xp.xml")));
        EXPECT_EQ(n.server.requests("/other.png"), 0);
        m.d->frame();
        Image shot;
        m.g->composeWindow(shot);
        // The picture's top-left quarter is red, its bottom-right yellow, at their window places.
        CrossPromo& p = *m.panel();
        Rgba tl = shot.at(int(p.x + p.w / 4), int(p.y + p.h / 4)),
             br = shot.at(int(p.x + 3 * p.w / 4), int(p.y + 3 * p.h / 4));
        EXPECT_GT(redOf(tl), 200);
        EXPECT_LT(greenOf(tl), 70);
        EXPECT_GT(greenOf(br), 200);
        EXPECT_LT(blueOf(br), 90);
        // For a look: build/<preset>/promo_panel_tumble.png.png and promo_panel_orbit.jpg.png.
        writePng(shot, std::string(WP_BUILD_DIR) + "/promo_panel_" + std::string(k.path + 1) + ".png");

        double introt = m.t->introt;
        m.tapGui(p.x + p.w / 2, p.y + p.h / 2);
        EXPECT_EQ(n.opened, std::vector<std::string>{"https://kelvaro.example/tumble"});
        EXPECT_TRUE(test::called(*m.g, "openUrl https://kelvaro.example/tumble"));
        m.tapGui(p.x + p.w + 1, p.y - 20);
        EXPECT_FALSE(m.panel());
        m.d->frame();
        EXPECT_GT(m.t->introt, introt);
        EXPECT_EQ(n.opened.size(), 1u);
    }
}

TEST(PromoNetwork, every_failure_closes_the_panel_with_nothing_opened_and_the_title_going_on) {
    const std::string png = test::pngBytes(test::quarters(300, 200));
    struct Case {
        const char* what;
        std::function<void(Networked&)> serve;
        NetLimits limits = {};
    };
    auto listOf = [](Networked& n, const std::string& image, const std::string& url) {
        n.server.route(kListPath, {200, test::list({entry(0, "tumble", image, url)})});
    };
    auto goodList = [&](Networked& n) { listOf(n, n.at("/p.png"), "https://kelvaro.example/"); };
    NetLimits quick;
    quick.totalSeconds = 1;
    const Case cases[] = {
        {"no server listening",
         [](Networked& n) {
             std::string gone = n.server.base();
             n.server.stop();
             n.start(gone, false, {});
         }},
        {"a 404 for the list", [](Networked&) {}},
        {"a broken list",
         [](Networked& n) {
             n.server.route(kListPath, {200, test::list({entry(0, "tumble")}).substr(0, 120)});
         }},
        {"a list without crossPromotion",
         [](Networked& n) {
             n.server.route(kListPath, {200, "<promotions reset=\"24\"><game id=\"0\"/></promotions>"});
         }},
        {"a list whose reset is not a number",
         [](Networked& n) {
             n.server.route(kListPath, {200, "<crossPromotion reset=\"soon\">" + entry(0, "tumble") +
                                                 "</crossPromotion>"});
         }},
        {"no entry for the slot",
         [](Networked& n) {
             n.server.route(kListPath, {200, test::list({entry(3, "tumble"), entry(4, "orbit")})});
         }},
        {"a picture that is not one",
         [&](Networked& n) {
             goodList(n);
             n.server.route("/p.png", {200, "<html>moved</html>"});
         }},
        {"a truncated picture",
         [&](Networked& n) {
             goodList(n);
             n.server.route("/p.png", {200, png.substr(0, png.size() / 2)});
         }},
        {"a 404 for the picture", [&](Networked& n) { goodList(n); }},
        {"a javascript: address to open",
         [&](Networked& n) {
             listOf(n, n.at("/p.png"), "javascript:alert(1)//");
             n.server.route("/p.png", {200, png});
         }},
        {"a file: address for the picture",
         [&](Networked& n) { listOf(n, "file:///etc/passwd", "https://kelvaro.example/"); }},
        {"a 50 MB list",
         [](Networked& n) {
             n.server.route(kListPath, {200, "", 50u << 20});
         }},
        {"a 50 MB picture of unknown length",
         [&](Networked& n) {
             goodList(n);
             n.server.route("/p.png", {200, "", 50u << 20, false});
         }},
        {"a server that never answers",
         [](Networked& n) {
             n.server.route(kListPath, {200, "", 0, true, true});
         },
         quick},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Networked n(false, k.limits);
        k.serve(n);
        PromoTitle& m = *n.m;
        m.settle();
        EXPECT_FALSE(m.panel());
        EXPECT_FALSE(test::called(*m.g, "openUrl"));
        EXPECT_TRUE(n.opened.empty());
        EXPECT_FALSE(std::filesystem::exists(m.g->dataPath("xp.xml")));
        double introt = m.t->introt;
        m.d->frame();
        EXPECT_GT(m.t->introt, introt);
    }
}

}  // namespace
}  // namespace wp
