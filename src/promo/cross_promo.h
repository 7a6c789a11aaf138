#pragma once
#include <string>

#include "platform/instance.h"

namespace wp {

// The cross-promotion panel of the title screen's intro. It asks for the maker's list of games;
// while it exists the intro waits. Any failure closes it at once, and so does every answer for
// now: choosing and showing an entry is still to come.
class CrossPromo : public Instance {
    WP_KIND(CrossPromo, "CrossPromo", Instance)

    double request = -1;  // handle of the list's download

    void create() override;
    void step() override;
    void async(const AsyncEvent& e) override;
    void roomEnd() override;
    void fields(FieldVisitor& v) override;

    static constexpr const char* kServer = "https://promo.kelvaro.com";
    static constexpr const char* kListPath = "/interchange/crosspromotion/xml/";
    static constexpr const char* kListFile = "xp.xml";
};

}  // namespace wp
