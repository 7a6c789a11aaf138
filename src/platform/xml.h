#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace wp {

// An XML element as read: its name, attributes in document order and child elements (text,
// comments and processing instructions are dropped).
struct XmlElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<XmlElement> children;

    const XmlElement* child(const std::string& n) const {
        for (const XmlElement& c : children)
            if (c.name == n) return &c;
        return nullptr;
    }
    // The attribute's text; null when the element has none of that name.
    const std::string* attribute(const std::string& n) const {
        for (const auto& a : attributes)
            if (a.first == n) return &a.second;
        return nullptr;
    }
};

// Reads an XML file into `doc`, whose children are the document's top-level elements. False, with
// the reason in `why`, for a file that is missing, larger than maxBytes, not well-formed (a
// truncated one included) or nested deeper than maxDepth.
bool readXmlFile(const std::string& path, XmlElement& doc, std::string* why = nullptr,
                 std::size_t maxBytes = 1 << 20, int maxDepth = 32);

}  // namespace wp
