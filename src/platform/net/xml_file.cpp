// The XML reader of the desktop build, on pugixml. pugixml expands no entities beyond the five
// predefined ones and loads no external documents, so a hostile file costs at most its own size.
#include <pugixml.hpp>

#include "platform/read_file.h"
#include "platform/xml.h"

namespace wp {

namespace {

bool copyElement(const pugi::xml_node& from, XmlElement& to, int depthLeft) {
    if (depthLeft < 0) return false;
    to.name = from.name();
    for (const pugi::xml_attribute& a : from.attributes()) to.attributes.emplace_back(a.name(), a.value());
    for (const pugi::xml_node& c : from.children()) {
        if (c.type() != pugi::node_element) continue;
        to.children.emplace_back();
        if (!copyElement(c, to.children.back(), depthLeft - 1)) return false;
    }
    return true;
}

}  // namespace

bool readXmlFile(const std::string& path, XmlElement& doc, std::string* why, std::size_t maxBytes,
                 int maxDepth) {
    auto fail = [why](const std::string& w) {
        if (why) *why = w;
        return false;
    };
    doc = XmlElement{};
    FileText f = readRegularFile(path, maxBytes);
    if (f.status != ReadStatus::Read) return fail(f.why);
    pugi::xml_document x;
    pugi::xml_parse_result r =
        x.load_buffer(f.text.data(), f.text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!r)
        return fail(std::string("not well-formed XML: ") + r.description() + " at byte " +
                    std::to_string(r.offset));
    if (!copyElement(x, doc, maxDepth)) return fail("XML nested too deeply");
    return true;
}

}  // namespace wp
