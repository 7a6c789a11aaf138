#pragma once
#include <string>

namespace wp::levels {

// The map vocabulary of the kinds registered now, as Markdown: the properties every piece takes,
// the map's own properties with their defaults, then one row per kind (its family and the
// properties of its own, with their types and link rules). levels/README.md carries this text
// between its vocabulary markers.
std::string vocabularyMarkdown();

}  // namespace wp::levels
