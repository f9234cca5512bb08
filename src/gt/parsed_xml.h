#pragma once

#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <rapidxml/rapidxml.hpp>

namespace velmora {

using XmlNode = rapidxml::xml_node<char>;

// A ground-truth XML file read whole and parsed in place by RapidXML in its default mode:
// references are translated, element text is kept as it stands, a UTF-8 byte-order mark is
// skipped, and several top-level elements are accepted.
class ParsedXml {
  public:
    // Elements nested deeper than this are refused before parsing.
    static constexpr int kMaxNesting = 256;

    ParsedXml();
    ~ParsedXml();

    // Reads the rest of `in` and parses it. False, with the parser's reason and its byte
    // offset in `error`, when the text is not XML this parser accepts.
    bool parse(std::istream& in, std::string& error);
    const XmlNode& document() const;

  private:
    std::vector<char> text_;
    std::unique_ptr<rapidxml::xml_document<char>> document_;
};

// The first child element named exactly `name`, or null.
const XmlNode* child_element(const XmlNode& parent, std::string_view name);
bool is_element(const XmlNode& node, std::string_view name);
// The text an element holds, up to a NUL a character reference may have put into it.
std::string_view element_text(const XmlNode& element);

}  // namespace velmora
