#include "levels_kinds.h"

#include "platform/levels/link_rules.h"

namespace wp::test {

WP_REGISTER_KIND(TestPortal);
WP_REGISTER_KIND(TestClonee);
WP_REGISTER_KIND(TestCloner);
WP_REGISTER_KIND(TestPlate);
WP_REGISTER_KIND(TestGate);
WP_REGISTER_KIND(TestCart);
WP_REGISTER_KIND(TestSwitch);
WP_REGISTER_KIND(TestLaser);
WP_REGISTER_KIND(TestMarker);
WP_REGISTER_KIND(TestKeeper);
WP_REGISTER_KIND(TestFamily);

static const bool portalLinks = levels::declareLink(TestPortal::kind(), "partner", "test_portal",
                                                    levels::kRequired | levels::kPaired, {"face", "reverse"});
static const bool clonerLinks =
    levels::declareLink(TestCloner::kind(), "cex", "test_clonee", levels::kRequired);
static const bool gateLinks = levels::declareLink(TestGate::kind(), "plate", "test_plate");

}  // namespace wp::test
