#pragma once
#include <memory>
#include <string>

#include "platform/draw/sprite.h"
#include "platform/instance.h"

namespace wp {

class Game;

// The cross-promotion panel of the title screen's intro. It downloads the maker's list of games,
// picks one entry by a rotation kept in "sb.ini" from one launch to the next, and shows that
// entry's picture in a frame over the screen: a tap on the picture opens the entry's address in
// the browser, the close square closes the panel. While it exists the intro waits. Every failure
// (no network, a bad answer, no entry, an address that is not http or https) simply closes it.
class CrossPromo : public Instance {
    WP_KIND(CrossPromo, "CrossPromo", Instance)

    double hours_since_last_session = 0;
    double ad_slot = -1;
    std::string xpromo_image, xpromo_url, xpromo_game, xpromo_icon, xpromo_packageName, xpromo_appId,
        xpromo_urlScheme;
    double scle = 1;
    double w = 0, h = 0;  // the picture's size on the GUI; x, y its top-left corner there
    double request = -1;  // handle of the list's download
    double imgreq = -1;   // handle of the picture's

    void create() override;
    void step() override;
    void async(const AsyncEvent& e) override;
    void drawGui() const override;
    void roomEnd() override;
    void fields(FieldVisitor& v) override;

    // The loaded picture (none until it has arrived).
    const Sprite* picture() const { return picture_.frames.empty() ? nullptr : &picture_; }

    static constexpr const char* kListPath = "/interchange/crosspromotion/xml/";
    static constexpr const char* kListFile = "xp.xml";
    static constexpr const char* kRotationFile = "sb.ini";
    static constexpr const char* kSettingsFile = "promo.ini";
    static constexpr const char* kOwnGame = "wickputt";

  private:
    void listArrived(const AsyncEvent& e);
    void pictureArrived(const AsyncEvent& e);
    double guiScale() const;
    bool openKeyReleased() const;
    bool closeKeyReleased() const;
    Sprite picture_;
};

// The cross-promotion server: the command line's --promo-server, else "server" in the [promo]
// section of promo.ini in the data folder; "" when neither names an http or https address.
std::string promoServer(Game& g);
// Makes the panel when a server is set; null (and no panel) otherwise.
CrossPromo* openCrossPromo(Game& g);

}  // namespace wp
