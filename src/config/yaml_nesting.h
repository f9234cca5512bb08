#pragma once

#include <string_view>

namespace velmora {

// How deeply the collections of a YAML text nest: block maps and sequences opened by
// indentation or "- " entries, and flow collections opened by '[' and '{' (quoted text and
// comments cannot open one). OpenCV's YAML parser recurses once per level and has no limit of
// its own, so a text is checked before it is parsed.
int yaml_nesting_depth(std::string_view text);

}  // namespace velmora
