#pragma once
#include <string>
#include <vector>

#include "platform/kind.h"

namespace wp::levels {

// What a kind asks of one of its links (an InstanceId field set from an object property).
// A kind declares its rules in its .cpp, beside WP_REGISTER_KIND:
//   static const bool portalLinks = wp::levels::declareLink(
//       Portal::kind(), "partner", "portal", wp::levels::kRequired | wp::levels::kPaired, {"face",
//       "reverse"});
// The loader and the level checker hold every map to them.
struct LinkRule {
    std::string field;
    std::string target;                   // kind or family the link must name; empty: any piece
    bool required = false;                // every piece of the kind sets it
    bool paired = false;                  // the piece it names links back through the same field
    std::vector<std::string> sameOnBoth;  // with paired: fields both pieces of a pair agree on
};

enum LinkNeeds : unsigned { kOptional = 0, kRequired = 1, kPaired = 2 };
bool declareLink(const KindInfo& kind, std::string field, std::string target, unsigned needs = kOptional,
                 std::vector<std::string> sameOnBoth = {});

// The rules of a kind's links, its families' included.
std::vector<const LinkRule*> linkRulesFor(const KindInfo& kind);

}  // namespace wp::levels
