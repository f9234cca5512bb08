#pragma once

namespace velmora {

// How deeply the elements of a zero-terminated XML text nest, following the grammar RapidXML
// parses in its default mode (comments, CDATA, processing instructions, DOCTYPE and quoted
// attribute values cannot open elements). Where RapidXML would stop with an error the count
// stops too. The parser recurses once per level, so a text is checked before it is parsed.
int xml_nesting_depth(const char* text);

}  // namespace velmora
