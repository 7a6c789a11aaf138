#include "promo/cross_promo.h"

#include "core/course.h"
#include "platform/game.h"

namespace wp {

WP_REGISTER_KIND(CrossPromo);

void CrossPromo::create() {
    visible = false;  // nothing to show until a picture has arrived
    request = g->platform().download(std::string(kServer) + kListPath, g->dataPath(kListFile));
}

void CrossPromo::step() {
    if (isHoleRoom(g->room())) g->destroy(this);
}

void CrossPromo::async(const AsyncEvent& e) {
    if (e.type != "http" || e.handle != int(request)) return;
    g->destroy(this);
}

void CrossPromo::roomEnd() { g->destroy(this); }

void CrossPromo::fields(FieldVisitor& v) {
    Instance::fields(v);
    v.field("request", request);
}

}  // namespace wp
