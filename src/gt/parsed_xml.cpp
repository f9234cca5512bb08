/*
 * Reads the rest of a stream into one NUL-terminated buffer, refuses text that is nested too
 * deeply and lets RapidXML build its tree inside that buffer. The nodes point into the buffer, so
 * names and texts taken from them last only until the next parse() or the end of the ParsedXml.
 * The free functions search that tree and read from it.
 */
#include "gt/parsed_xml.h"

#include <cstring>

#include "gt/xml_nesting.h"

namespace velmora {

namespace {

std::vector<char> read_rest(std::istream& in) {
    std::vector<char> text;
    const std::istream::pos_type start = in.tellg();
    if (start != std::istream::pos_type(-1) && in.seekg(0, std::ios::end)) {
        const std::istream::pos_type end = in.tellg();
        in.seekg(start);
        if (end != std::istream::pos_type(-1) && end >= start) {
            text.resize(static_cast<std::size_t>(end - start));
            in.read(text.data(), static_cast<std::streamsize>(text.size()));
            text.resize(static_cast<std::size_t>(in.gcount()));
            return text;
        }
    }
    // A failed seek sets failbit, and read() would then deliver nothing.
    in.clear();
    char chunk[1 << 14];
    // The last, partial read sets failbit but still counts: 20000 bytes come as 16384, then 3616,
    // and the third read ends the loop with 0.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.insert(text.end(), chunk, chunk + in.gcount());
    }
    return text;
}

}  // namespace

ParsedXml::ParsedXml() = default;
ParsedXml::~ParsedXml() = default;

bool ParsedXml::parse(std::istream& in, std::string& error) {
    text_ = read_rest(in);
    text_.push_back('\0');
    // RapidXML descends recursively, one level per nested element, so the depth has to be limited
    // before it runs.
    if (xml_nesting_depth(text_.data()) > kMaxNesting) {
        error = "elements nested deeper than " + std::to_string(kMaxNesting) + " levels";
        return false;
    }
    document_ = std::make_unique<rapidxml::xml_document<char>>();
    try {
        document_->parse<0>(text_.data());
    } catch (const rapidxml::parse_error& failure) {
        const long long offset = failure.where<char>() - text_.data();
        error = std::string(failure.what()) + " at byte " + std::to_string(offset);
        document_.reset();
        return false;
    }
    return true;
}

// May be called only after parse() has returned true, since it dereferences the document.
const XmlNode& ParsedXml::document() const {
    return *document_;
}

bool is_element(const XmlNode& node, std::string_view name) {
    return node.type() == rapidxml::node_element &&
           std::string_view(node.name(), node.name_size()) == name;
}

const XmlNode* child_element(const XmlNode& parent, std::string_view name) {
    for (const XmlNode* child = parent.first_node(); child; child = child->next_sibling()) {
        if (is_element(*child, name)) return child;
    }
    return nullptr;
}

std::string_view element_text(const XmlNode& element) {
    // A reference to character 0 ("&#;", "&#0;") puts a NUL into the text; the text ends
    // there, as it does for a line of a text file.
    return std::string_view(element.value(), strnlen(element.value(), element.value_size()));
}

}  // namespace velmora
