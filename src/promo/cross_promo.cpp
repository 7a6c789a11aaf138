#include "promo/cross_promo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/course.h"
#include "platform/draw/canvas.h"
#include "platform/game.h"
#include "platform/ini.h"
#include "platform/input.h"
#include "platform/read_file.h"
#include "platform/sprite_generators.h"
#include "platform/xml.h"

namespace wp {

WP_REGISTER_KIND(CrossPromo);

// The veil over the title while the panel shows: drawn at twice its size in units, it covers a
// view 200 units wide and up to 1000 tall.
WP_SPRITE_GENERATOR(spr_kelvarocover) {
    Sprite s;
    // The origin is the middle of the 100 by 500 image, so drawGui can place the cover by the
    // centre of the GUI.
    s.xorig = 50;
    s.yorig = 250;
    s.frames.push_back(Image(100, 500, rgba(12, 10, 40, 150)));
    return s;
}

namespace {

constexpr std::size_t kMaxListBytes = 1 << 20;

double num(const std::string& s, double def) {
    // Numbers as the list writes them ("24", "1.5"); anything else counts as missing.
    char* end = nullptr;
    // strtod stops at the first character it cannot use, so the end pointer tells a whole number
    // from a partial one: "24" gives 24, while "24h" and an empty string give def.
    double v = std::strtod(s.c_str(), &end);
    return end != s.c_str() && *end == '\0' ? v : def;
}

}  // namespace

std::string promoServer(Game& g) {
    std::string s = g.options().promoServer;
    if (s.empty()) {
        FileText f = readRegularFile(g.dataPath(CrossPromo::kSettingsFile), 64 * 1024);
        if (f.status == ReadStatus::Read) {
            IniFile ini;
            ini.parse(f.text);
            s = ini.readString("promo", "server", "");
        }
    }
    // The test covers the option too: one that is set but is no web address gives "" without a
    // look at promo.ini. Trailing slashes then go because kListPath starts with one.
    if (!isWebAddress(s)) return "";
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

CrossPromo* openCrossPromo(Game& g) {
    if (promoServer(g).empty()) return nullptr;
    // The position is provisional: pictureArrived sets x and y once the picture's size is known.
    return g.create<CrossPromo>(100, 100);
}

// GUI pixels per layout unit, the shorter side being 200 units: a 400 by 600 GUI gives 2.
double CrossPromo::guiScale() const { return std::min(g->gui.width, g->gui.height) / 200; }

void CrossPromo::create() {
    Game& G = *g;
    visible = false;  // nothing to show until a picture has arrived
    IniFile sb;
    sb.open(G.dataPath(kRotationFile));
    double now = double(G.platform().now());
    if (sb.readString("save1", "last_xpromo_reset_time", "").empty())
        sb.write("save1", "last_xpromo_reset_time", now);
    if (sb.readString("save1", "last_session_xpromo_slot", "").empty())
        sb.write("save1", "last_session_xpromo_slot", -1);
    hours_since_last_session = (now - sb.read("save1", "last_xpromo_reset_time", now)) / 3600;
    ad_slot = sb.read("save1", "last_session_xpromo_slot", -1);
    sb.write("save1", "last_session_xpromo_slot", ad_slot);
    sb.close();
    request = G.platform().download(promoServer(G) + kListPath, G.dataPath(kListFile));
}

void CrossPromo::step() {
    Game& G = *g;
    // Entering a hole closes the panel even while it still waits for an answer, hence the test
    // before the one on visible.
    if (isHoleRoom(G.room())) {
        G.destroy(this);
        return;
    }
    if (!visible) return;
    // Opening is tested first, so where the close square overlaps the picture's corner a release
    // opens the address. The panel stays up after that.
    if (openKeyReleased()) {
        G.platform().openUrl(xpromo_url);
    } else if (closeKeyReleased()) {
        G.consumeRelease();
        G.destroy(this);
    }
}

bool CrossPromo::openKeyReleased() const {
    const Game& G = *g;
    if (G.options().platform == "desktop" && G.keyPressed(key::Numpad0)) return true;
    double mx = G.guiMouseX(), my = G.guiMouseY();
    return G.mouseReleased() && mx >= x && mx < x + w && my >= y && my < y + h;
}

bool CrossPromo::closeKeyReleased() const {
    const Game& G = *g;
    if (G.options().platform == "desktop" && G.keyPressed(key::Numpad1)) return true;
    // The square has sides of 45 units and sits over the picture's top right corner. With s = 2
    // and that corner at (350, 200) it runs from 264 to 354 across and from 115 to 205 down.
    double s = guiScale(), cx = x + w - 43 * s, cy = y + 1 - 43 * s;
    double mx = G.guiMouseX(), my = G.guiMouseY();
    return G.mouseReleased() && mx >= cx && mx < cx + 45 * s && my >= cy && my < cy + 45 * s;
}

void CrossPromo::async(const AsyncEvent& e) {
    if (e.type == "http" && e.handle == int(request))
        listArrived(e);
    else if (e.type == "image" && e.handle == int(imgreq))
        pictureArrived(e);
}

void CrossPromo::listArrived(const AsyncEvent& e) {
    Game& G = *g;
    request = -1;
    std::string path = G.dataPath(kListFile);
    if (e.status < 0 || e.result.empty()) {
        G.destroy(this);
        return;
    }
    XmlElement doc;
    bool read = readXmlFile(path, doc, nullptr, kMaxListBytes);
    std::remove(path.c_str());
    const XmlElement* list = read ? doc.child("crossPromotion") : nullptr;
    const std::string* resetText = list ? list->attribute("reset") : nullptr;
    double reset = resetText ? num(*resetText, std::nan("")) : std::nan("");
    if (!list || std::isnan(reset)) {
        G.destroy(this);
        return;
    }
    double n = double(list->children.size());

    IniFile sb;
    sb.open(G.dataPath(kRotationFile));
    if (hours_since_last_session < reset) {
        ad_slot += 1;
        if (ad_slot > n - 1) ad_slot = 0;
    } else {
        ad_slot = 0;
        sb.write("save1", "last_xpromo_reset_time", double(G.platform().now()));
    }
    sb.write("save1", "last_session_xpromo_slot", ad_slot);
    sb.close();

    bool chosen = false;
    for (const XmlElement& entry : list->children) {
        const std::string* id = entry.attribute("id");
        if (!id || num(*id, -1) != ad_slot) continue;
        auto text = [&entry](const char* name) {
            const std::string* v = entry.attribute(name);
            return v ? *v : std::string();
        };
        xpromo_image = text("image");
        xpromo_url = text("url");
        xpromo_game = text("game");
        xpromo_icon = text("icon");
        xpromo_packageName = text("packageName");
        xpromo_appId = text("appId");
        xpromo_urlScheme = text("urlScheme");
        chosen = true;
        // This very game is passed over for a later entry with the next slot, if there is one.
        if (xpromo_game == kOwnGame) {
            ad_slot += 1;
            if (ad_slot > n - 1) ad_slot = 0;
        }
    }
    // Only web addresses are fetched or opened: an entry pointing elsewhere is not shown at all.
    if (!chosen || !isWebAddress(xpromo_image) || !isWebAddress(xpromo_url)) {
        G.destroy(this);
        return;
    }
    imgreq = G.platform().downloadImage(xpromo_image);
}

void CrossPromo::pictureArrived(const AsyncEvent& e) {
    Game& G = *g;
    imgreq = -1;
    std::unique_ptr<Image> img = e.status < 0 ? nullptr : G.platform().takeImage(e.handle);
    // The width divides below, so an empty picture has to stop here.
    if (!img || img->w < 1 || img->h < 1) {
        G.destroy(this);
        return;
    }
    picture_.name = "xpromo";
    picture_.frames.clear();
    picture_.frames.push_back(std::move(*img));
    double s = guiScale();
    double pw = picture_.width(), ph = picture_.height();
    // The picture is made 150 units wide and centred. On a 400 by 600 GUI (s = 2) one of 600 by
    // 400 gets scle 0.5, so w = 300, h = 200, x = 50 and y = 200.
    scle = 150 * s / pw;
    x = G.gui.width / 2 - pw * scle / 2;
    y = G.gui.height / 2 - ph * scle / 2;
    w = pw * scle;
    h = ph * scle;
    visible = true;
}

void CrossPromo::drawGui() const {
    Game& G = *g;
    Canvas& c = G.canvas();
    double s = guiScale(), p = 15 * s, tile = 39 * s;
    const Sprite& cover = G.sprite("spr_kelvarocover"_sprite);
    c.drawSprite(cover, 0, G.gui.width / 2, G.gui.height / 2, 2 * s, 2 * s);
    const Sprite& fr = G.sprite("spr_xpframe"_sprite);
    const Sprite& closebg = G.sprite("spr_closebg"_sprite);
    double k = tile / fr.width();
    double left = x - p, top = y - p, right = x + w - tile + p, bottom = y + h - tile + p;
    double spanX = (right - (x + tile - p)) / fr.width(), spanY = (bottom - (y + tile - p)) / fr.height();
    c.drawSprite(fr, 0, left, top, k, k);
    c.drawSprite(closebg, 2, right, top, k, k);
    c.drawSprite(fr, 6, left, bottom, k, k);
    c.drawSprite(fr, 8, right, bottom, k, k);
    c.drawSprite(fr, 1, x + tile - p, top, spanX, k);
    c.drawSprite(fr, 7, x + tile - p, bottom, spanX, k);
    c.drawSprite(fr, 3, left, y + tile - p, k, spanY);
    c.drawSprite(fr, 5, right, y + tile - p, k, spanY);
    if (const Sprite* pic = picture()) c.drawSprite(*pic, 0, x, y, scle, scle);
    c.drawSprite(G.sprite("spr_xpclose"_sprite), 0, x + w, y, scle, scle);
}

void CrossPromo::roomEnd() {
    picture_.frames.clear();
    g->destroy(this);
}

// The picture itself is not listed; it shows here through scle, w and h.
void CrossPromo::fields(FieldVisitor& v) {
    Instance::fields(v);
    v.field("hours_since_last_session", hours_since_last_session);
    v.field("ad_slot", ad_slot);
    v.field("xpromo_image", xpromo_image);
    v.field("xpromo_url", xpromo_url);
    v.field("xpromo_game", xpromo_game);
    v.field("xpromo_icon", xpromo_icon);
    v.field("xpromo_packageName", xpromo_packageName);
    v.field("xpromo_appId", xpromo_appId);
    v.field("xpromo_urlScheme", xpromo_urlScheme);
    v.field("scle", scle);
    v.field("w", w);
    v.field("h", h);
    v.field("request", request);
    v.field("imgreq", imgreq);
}

}  // namespace wp
