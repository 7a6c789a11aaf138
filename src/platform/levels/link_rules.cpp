#include "platform/levels/link_rules.h"

namespace wp::levels {

namespace {
struct DeclaredLink {
    const KindInfo* kind;
    LinkRule rule;
};
// Built on first use, because declarations can run while the statics of other files are still
// being set up.
std::vector<DeclaredLink>& rules() {
    static std::vector<DeclaredLink> r;
    return r;
}
}  // namespace

bool declareLink(const KindInfo& kind, std::string field, std::string target, unsigned needs,
                 std::vector<std::string> sameOnBoth) {
    LinkRule rule;
    rule.field = std::move(field);
    rule.target = std::move(target);
    rule.required = needs & kRequired;
    rule.paired = needs & kPaired;
    rule.sameOnBoth = std::move(sameOnBoth);
    for (DeclaredLink& d : rules())
        if (d.kind == &kind && d.rule.field == rule.field) {
            d.rule = std::move(rule);
            return true;
        }
    rules().push_back({&kind, std::move(rule)});
    return true;
}

// The pointers lead into the shared list and hold until a later declareLink grows it.
std::vector<const LinkRule*> linkRulesFor(const KindInfo& kind) {
    std::vector<const LinkRule*> out;
    for (const DeclaredLink& d : rules())
        if (kind.isA(*d.kind)) out.push_back(&d.rule);
    return out;
}

}  // namespace wp::levels
