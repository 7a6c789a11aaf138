#include "platform/xml.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace wp {
namespace {

std::string fileWith(const std::string& text) {
    auto path =
        std::filesystem::temp_directory_path() / ("wickputt-xml-" + std::to_string(::getpid()) + ".xml");
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

TEST(Xml, reads_elements_and_attributes_in_document_order_and_drops_the_rest) {
    std::string path = fileWith(
        "<?xml version=\"1.0\"?><!-- list --><crossPromotion reset=\"24\">text<a id=\"0\" url=\"x&amp;y\"/>"
        "<b id=\"1\"><c/></b></crossPromotion>");
    XmlElement doc;
    ASSERT_TRUE(readXmlFile(path, doc));
    const XmlElement* list = doc.child("crossPromotion");
    ASSERT_TRUE(list);
    EXPECT_EQ(*list->attribute("reset"), "24");
    ASSERT_EQ(list->children.size(), 2u);
    EXPECT_EQ(list->children[0].name, "a");
    EXPECT_EQ(*list->children[0].attribute("url"), "x&y");
    EXPECT_EQ(list->children[1].children.size(), 1u);
    EXPECT_EQ(list->attribute("missing"), nullptr);
    EXPECT_EQ(doc.child("other"), nullptr);
    std::filesystem::remove(path);
}

TEST(Xml, a_file_that_is_missing_malformed_truncated_too_deep_or_too_large_is_refused) {
    std::string deep;
    // The 40 levels are properly closed, so depth is the only ground for refusal.
    for (int i = 0; i < 40; ++i) deep += "<a>";
    for (int i = 0; i < 40; ++i) deep += "</a>";
    struct Case {
        const char* what;
        std::string text;
        std::size_t maxBytes;
    };
    // The last text is well formed but 28 bytes long, so only its limit of 10 makes it fail.
    const Case cases[] = {
        {"empty", "", 1 << 20},
        {"not XML", "{\"crossPromotion\": 1}", 1 << 20},
        {"truncated", "<crossPromotion reset=\"24\"><a id=\"0\"/><b id=", 1 << 20},
        {"unclosed", "<crossPromotion reset=\"24\"><a id=\"0\">", 1 << 20},
        {"mismatched", "<crossPromotion></other>", 1 << 20},
        {"nested too deeply", deep, 1 << 20},
        {"larger than allowed", "<crossPromotion reset=\"24\"/>", 10},
    };
    for (const Case& k : cases) {
        std::string path = fileWith(k.text);
        XmlElement doc;
        std::string why;
        EXPECT_FALSE(readXmlFile(path, doc, &why, k.maxBytes)) << k.what;
        EXPECT_FALSE(why.empty()) << k.what;
        std::filesystem::remove(path);
    }
    XmlElement doc;
    EXPECT_FALSE(readXmlFile("/nonexistent/xp.xml", doc));
}

}  // namespace
}  // namespace wp
