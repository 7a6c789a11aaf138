#pragma once
#include <array>

#include "platform/instance.h"

namespace wp {

// The title screen (room Titlescreen). On the run's first visit an intro slides three stages in
// from the right, the maker's logo (view at 800), the developer label (400) and the title (0);
// later visits show the title at once. A tap below the top buttons starts; the settings panel
// holds the three toggles and the credits.
class Titlescreen : public Instance {
    WP_KIND(Titlescreen, "titlescreen", Instance)

    double introt = -290;  // intro clock
    double introd = -290;  // logo animation clock (frame introd + 290)
    double xpcreated = 0;
    double moveon = 0;
    double atime = 0;  // since the title arrived
    double btime = 0;  // since the settings panel was last toggled
    double settingo = 0;
    double wpy = 0.5;                           // title height, as a fraction of the GUI height
    double yadd = 0;                            // settings row, units from the GUI top
    double by1 = 0, by2 = 0, by3 = 0, by4 = 0;  // top buttons and credit lines, units down
    // Vertical scale of the developer label's ten pieces, and its rate (index 0 is `yscale`).
    std::array<double, 10> yscale{}, yscalespd{};
    double scalek1 = 0.2, scalek2 = 0.2;
    double ts = 0, ts1 = 0;  // tap-to-start frames
    double subripple = 0, submusic = 0, subsound = 0;
    double playpush = 0, playraise = 3;
    double achpush = 0, achraise = 3;
    double settingpush = 0, settingraise = 3;
    double msg = -1;  // pending sign-out question

    void create() override;
    void step() override;
    void timer(int n) override;
    void press() override;
    void lateStep() override;  // the top buttons' presses
    void draw() const override;
    void guiStep() override;  // the title's rise, the buttons' and credits' slide, the toggles
    void drawGui() const override;
    void async(const AsyncEvent& e) override;
    void fields(FieldVisitor& v) override;

    static constexpr int kTimerSignIn = 0;
    // The offsets, in units, below which the buttons and credits hide.
    double hidden() const;
    double guiScale() const;

  private:
    void runIntro();
    void stepSettings(double gh, double s);
    void drawSettings(double s) const;
    // The top buttons' centres: sign-in (none on iOS), achievements and settings.
    struct ButtonRow {
        bool signIn;
        double signInX, achieveX, settingsX, y;
    };
    ButtonRow buttonRow() const;
    // The tap-to-start prompt as the step drew it, before its frame moved on (drawing only).
    struct TapLook {
        bool shown = false, starting = false;
        double frame = 0;
    } tap_;
    // One intro event per interval, each fired once.
    std::array<bool, 20> fired_{};
};

}  // namespace wp
