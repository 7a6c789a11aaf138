/*
 * Runs checkElementPieces over the fixture maps, first as they are and then with one piece
 * spoiled. A map is loaded as JSON, edited in place through pointers and references into it, and
 * handed to problems, which returns the messages to compare.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "elements_z1_fixture.h"
#include "platform/levels/level_map.h"
#include "tools/check_elements.h"

namespace wp {
namespace {

using nlohmann::json;

// A file that can't be read leaves empty text, on which json::parse throws, so a missing fixture
// fails the test.
json fixture(const std::string& name) {
    std::ifstream in(test::z1Map(name));
    std::stringstream s;
    s << in.rdbuf();
    return json::parse(s.str());
}

json& pieces(json& map) { return map["layers"][1]["objects"]; }

// Returns the first piece of that type, or null. The pointer leads into `map` itself, so edits
// through it reach the next call of problems.
json* objectOf(json& map, const std::string& kind) {
    for (json& o : pieces(map))
        if (o["type"] == kind) return &o;
    return nullptr;
}

std::vector<std::string> problems(const json& map) {
    // The edited JSON goes back to text and through parseMap, so the check sees a parsed level
    // rather than raw JSON.
    levels::LevelMap m = levels::parseMap(map.dump(), "fixture.tmj");
    std::vector<levels::MapProblem> errors;
    checkElementPieces(m, errors);
    std::vector<std::string> out;
    for (const auto& e : errors) out.push_back(e.problem);
    return out;
}

TEST(Z1Check, the_fixture_maps_pass) {
    for (const char* name : {"z1_keys.tmj", "z1_gate.tmj", "z1_golfcarts.tmj", "z1_bigcart.tmj",
                             "z1_pins.tmj", "z1_moles.tmj", "z1_blades.tmj"})
        EXPECT_TRUE(problems(fixture(name)).empty()) << name;
}

TEST(Z1Check, a_big_cart_without_a_route_is_an_error) {
    json map = fixture("z1_bigcart.tmj");
    json* cart = objectOf(map, "bigcart");
    ASSERT_NE(cart, nullptr);
    cart->erase("properties");
    std::vector<std::string> p = problems(map);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_NE(p[0].find("route"), std::string::npos) << p[0];
    (*cart)["type"] = "bigcart2";
    EXPECT_EQ(problems(map).size(), 1u) << "the dark cart too";
}

TEST(Z1Check, a_mole_handler_without_its_seven_different_moles_is_an_error) {
    json map = fixture("z1_moles.tmj");
    json* handler = objectOf(map, "molehandler");
    ASSERT_NE(handler, nullptr);
    json& props = (*handler)["properties"];
    int first = props[0]["value"];
    props[6]["value"] = first;  // the seventh names the first mole again
    std::vector<std::string> p = problems(map);
    // One slip gives two errors: the handler names only 6 different moles, and the mole it dropped
    // is named by none.
    ASSERT_EQ(p.size(), 2u);
    EXPECT_NE(p[0].find("names 6"), std::string::npos) << p[0];
    EXPECT_NE(p[1].find("no mole handler names this mole"), std::string::npos) << p[1];
    handler->erase("properties");
    EXPECT_EQ(problems(map).size(), 8u) << "the handler, and each of its seven moles";
}

}  // namespace
}  // namespace wp
