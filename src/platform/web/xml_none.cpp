// The page reads no XML: nothing in the browser build downloads a list to read.
#include "platform/xml.h"

namespace wp {

bool readXmlFile(const std::string&, XmlElement& doc, std::string* why, std::size_t, int) {
    doc = XmlElement{};
    if (why) *why = "no XML reader in the page";
    return false;
}

}  // namespace wp
