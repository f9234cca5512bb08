// PASCAL VOC XML records: one annotation element per frame.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "gt/box_checks.h"
#include "gt/box_derivation.h"
#include "gt/coordinate_values.h"
#include "gt/gt_io.h"
#include "gt/loaded_boxes.h"
#include "gt/parsed_xml.h"
#include "gt/record_checks.h"
#include "gt/text_fields.h"

namespace velmora {

namespace {

using F = FormatSpecifier;

// The bndbox children: pixel element, its specifier, fractional element, its specifier.
struct CoordinateElement {
    // A format can hold both kinds of a coordinate; append_object then writes the pixel element
    // and leaves out the fractional one.
    const char* pixel;
    FormatSpecifier pixel_specifier;
    const char* fraction;
    FormatSpecifier fraction_specifier;
};

// Writing and reading share this table, so renaming an element here changes the files produced and
// also what read_object looks for. The order of the rows is the order of the children in a written
// bndbox; reading looks children up by name and does not depend on it.
constexpr CoordinateElement kCoordinateElements[] = {
    {"xmin", F::X1, "xmin_normalized", F::Nx1},
    {"ymin", F::Y1, "ymin_normalized", F::Ny1},
    {"xmax", F::X2, "xmax_normalized", F::Nx2},
    {"ymax", F::Y2, "ymax_normalized", F::Ny2},
    {"xcenter", F::Cx, "xcenter_normalized", F::Ncx},
    {"ycenter", F::Cy, "ycenter_normalized", F::Ncy},
    {"width", F::W, "width_normalized", F::Nw},
    {"height", F::H, "height_normalized", F::Nh},
};

// ---- writing

// Text with the five markup characters as references, so every file written is well-formed.
void append_escaped(std::string& out, std::string_view text) {
    // Working one character at a time means the ampersand that begins an emitted reference is not
    // escaped a second time, as could happen with successive replacements over the whole string.
    for (const char c : text) {
        // clang-format off
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
        // clang-format on
    }
}

// Ends without a line break because the element's text follows directly; close_tag supplies the
// break. The name goes out unescaped, so it has to be a valid element name, as the literals passed
// here are.
void open_tag(std::string& out, int tabs, std::string_view name) {
    out.append(tabs, '\t');
    out += '<';
    out += name;
    out += '>';
}

void close_tag(std::string& out, std::string_view name) {
    out += "</";
    out += name;
    out += ">\n";
}

void text_element(std::string& out, int tabs, std::string_view name, std::string_view text) {
    open_tag(out, tabs, name);
    append_escaped(out, text);
    close_tag(out, name);
}

void int_element(std::string& out, int tabs, std::string_view name, long long value) {
    open_tag(out, tabs, name);
    append_int(out, value);
    close_tag(out, name);
}

// Unlike open_tag, this expects the angle brackets, and the slash of a closing tag, to be part of
// the argument.
void bare_tag(std::string& out, int tabs, std::string_view tag) {
    out.append(tabs, '\t');
    out += tag;
    out += '\n';
}

// Appends one box as an object element at depth one. Pose and truncated are written for every box,
// subcategory when it is not empty, and the rest as the format's specifiers ask. Leaving an
// element out is harmless to read_object, which then keeps the default of a new box.
void append_object(std::string& out, const GtFormat& format, const FrameGt& frame,
                   const GtBox& box) {
    bare_tag(out, 1, "<object>");
    if (format.has(F::Cname)) text_element(out, 2, "name", box.label);
    if (format.has(F::Classid)) int_element(out, 2, "classid", box.classid);
    if (format.has(F::Id)) int_element(out, 2, "id", box.id);
    if (!box.subcategory.empty()) text_element(out, 2, "subcategory", box.subcategory);
    text_element(out, 2, "pose", box.pose);
    int_element(out, 2, "truncated", box.truncated);
    if (format.has(F::Difficult)) int_element(out, 2, "difficult", box.difficult);
    bare_tag(out, 2, "<bndbox>");
    for (const CoordinateElement& element : kCoordinateElements) {
        const char* name = nullptr;
        FormatSpecifier specifier = F::None;
        // Each table row yields at most one element, with the pixel form first: a format with both
        // X1 and Nx1 writes xmin and no xmin_normalized. A row with neither specifier is skipped.
        if (format.has(element.pixel_specifier)) {
            name = element.pixel;
            specifier = element.pixel_specifier;
        } else if (format.has(element.fraction_specifier)) {
            name = element.fraction;
            specifier = element.fraction_specifier;
        } else {
            continue;
        }
        open_tag(out, 3, name);
        char value[kMaxNumberLength];
        // The arguments are evaluated before append runs, so the array is filled by then. The
        // result of write_coordinate tells append where the text ends, which is why no terminator
        // is needed.
        out.append(value, write_coordinate(value, specifier, frame, box, format.pixel_origin));
        close_tag(out, name);
    }
    bare_tag(out, 2, "</bndbox>");
    bare_tag(out, 1, "</object>");
}

// The lines that identify the record (folder, filename, path, framenumber).
struct RecordHead {
    // The members are views, so the strings behind them must outlive the append_record call.
    std::string_view folder_name;
    std::string_view file_name;
    // Joined to path_name with nothing in between, so it must bring its own separator: "shots/"
    // and "a.png" give "shots/a.png", while "shots" would give "shotsa.png".
    std::string_view path_folder;  // written before the file name in `path`
    std::string_view path_name;
    std::optional<int> frame_number;
};

// Adds a complete annotation element to the end of `out` and keeps what is already there. No
// enclosing root is written, so a merged file is a plain sequence of annotation elements, which is
// how load_xml_merged walks it.
void append_record(std::string& out, const GtFormat& format, const FrameGt& frame,
                   const RecordHead& head, std::string_view database) {
    bare_tag(out, 0, "<annotation>");
    text_element(out, 1, "folder", head.folder_name);
    text_element(out, 1, "filename", head.file_name);
    open_tag(out, 1, "path");
    append_escaped(out, head.path_folder);
    append_escaped(out, head.path_name);
    close_tag(out, "path");
    // This and the filename must stay ahead of the objects: load_xml_merged assigns each object to
    // a frame as soon as it meets it, using what it has read of the record so far.
    if (head.frame_number) int_element(out, 1, "framenumber", *head.frame_number);
    bare_tag(out, 1, "<source>");
    text_element(out, 2, "database", database);
    bare_tag(out, 1, "</source>");
    bare_tag(out, 1, "<size>");
    int_element(out, 2, "width", frame.width);
    int_element(out, 2, "height", frame.height);
    int_element(out, 2, "depth", frame.depth);
    bare_tag(out, 1, "</size>");
    text_element(out, 1, "segmented", frame.segmented);
    for (const GtBox& box : frame.boxes())
        append_object(out, format, frame, box);
    bare_tag(out, 0, "</annotation>");
}

// ---- reading

// Reads a numeric element into `value`; reports and returns false when its text is not wholly
// a number of that kind.
template <typename Value, typename Parse>
bool read_number(const GtIo& io, const XmlNode& element, Parse&& parse, Value& value) {
    const std::string_view text = element_text(element);
    // On failure `value` is left as it was, so callers can point it straight at a field holding a
    // default.
    if (const auto parsed = parse(text)) {
        value = static_cast<Value>(*parsed);
        return true;
    }
    constexpr int kShown = 40;
    // The parser gives the name with a length, so it is copied to get the terminator that %s
    // needs. The text is a view as well and is bounded by the precision in %.*s instead.
    const std::string name(element.name(), element.name_size());
    // Keeps a stray long text from flooding the message: of 55 characters the first 40 are shown,
    // followed by three dots.
    const int shown = static_cast<int>(std::min<std::size_t>(text.size(), kShown));
    io.report_gt_error("Load failed: format mismatch! <%s>: '%.*s%s' is not a number.",
                       name.c_str(), shown, text.data(), text.size() > kShown ? "..." : "");
    return false;
}

template <typename Value>
bool read_int(const GtIo& io, const XmlNode& element, Value& value) {
    return read_number(io, element, parse_int_field, value);
}

// Tells which pixel values are shifted by the format's origin. With pixel_origin 1, an xmin of 5
// becomes 4 while an xmax of 24 and a width of 20 pass unchanged, and 24 - 4 is again 20.
bool is_position(FormatSpecifier specifier) {
    return specifier == F::X1 || specifier == F::Y1 || specifier == F::Cx || specifier == F::Cy;
}

// Reads one object element into `box` (which starts with the defaults).
int read_object(const GtIo& io, const GtFormat& format, const XmlNode& object, GtBox& box) {
    // Missing elements leave the default in place, and elements not looked up here are ignored. A
    // number that does not parse ends the reading with kGtStructureError; the checks further down
    // supply their own result codes.
    if (const XmlNode* e = child_element(object, "name")) box.label = element_text(*e);
    if (const XmlNode* e = child_element(object, "subcategory")) {
        box.subcategory = element_text(*e);
    }
    if (const XmlNode* e = child_element(object, "pose")) box.pose = element_text(*e);
    // These are read whenever they are present, whatever the specifiers of the format, whereas
    // append_object consults the format for all of them but truncated.
    const std::pair<const char*, int*> integers[] = {{"classid", &box.classid},
                                                     {"id", &box.id},
                                                     {"truncated", &box.truncated},
                                                     {"difficult", &box.difficult}};
    for (const auto& [name, value] : integers) {
        const XmlNode* e = child_element(object, name);
        if (e != nullptr && !read_int(io, *e, *value)) return kGtStructureError;
    }

    // An object without a bndbox keeps the default rectangle and is refused by the size check.
    const XmlNode* bndbox = child_element(object, "bndbox");
    // The format, not the file, decides which family of elements is looked up. Fractional elements
    // in a file read with a pixel format are passed over, and pixel elements likewise with a
    // normalized one.
    if (format.normalized) {
        FractionFields fractions;
        if (bndbox != nullptr) {
            for (const CoordinateElement& element : kCoordinateElements) {
                const XmlNode* e = child_element(*bndbox, element.fraction);
                if (e != nullptr && !read_number(io, *e, parse_real_field,
                                                 *fractions.field(element.fraction_specifier))) {
                    return kGtStructureError;
                }
            }
            // Which coordinates the format is made of comes from the mask, so the box can be
            // derived from whichever combination it uses, such as centre and size or two corners.
            complete_fraction_box(format.specifier_mask, fractions, box);
        }
        if (const int result = check_fraction_box(io, box); result != kGtOk) return result;
    } else {
        PixelFields pixels;
        if (bndbox != nullptr) {
            for (const CoordinateElement& element : kCoordinateElements) {
                const XmlNode* e = child_element(*bndbox, element.pixel);
                int value = 0;
                if (e == nullptr) continue;
                if (!read_int(io, *e, value)) return kGtStructureError;
                // The subtraction is done in 64 bits because the lowest int minus an origin of 1
                // is -2147483649, which does not fit an int.
                const int origin = is_position(element.pixel_specifier) ? format.pixel_origin : 0;
                *pixels.field(element.pixel_specifier) = std::int64_t{value} - origin;
            }
        }
        if (const int result = set_pixel_box(io, pixels, box); result != kGtOk) return result;
    }
    return finish_box(io, format, box);
}

// Reports and returns true when a record of `frame` would not read back as written.
bool refuse_unwritable_records(const GtIo& io, const GtFormat& format, const FrameGt& frame,
                               const RecordPlace& place) {
    // Stops at the first box with a problem, so the user gets one message and not one for each
    // box. The savers call this before appending the record, so a refused frame contributes
    // nothing to the output.
    for (const GtBox& box : frame.boxes()) {
        if (const std::string problem = unwritable_xml_record(format, frame, box, place);
            !problem.empty()) {
            io.report_gt_error("Save failed: %s", problem.c_str());
            return true;
        }
    }
    return false;
}

int parse_document(const GtIo& io, std::istream& in, ParsedXml& xml) {
    std::string error;
    if (xml.parse(in, error)) return kGtOk;
    io.report_gt_error("Load failed: invalid xml (%s)", error.c_str());
    return kGtStructureError;
}

}  // namespace

// Writes one frame as one record. All refusals come before append_record, so `out` is unchanged
// unless kGtOk is returned. A frame without boxes still gets a record here, in contrast to
// save_xml_merged.
int GtIo::save_xml_separate(std::string& out, int format_index, int frame_number,
                            const FrameGt& frame, std::string_view folder_name,
                            std::string_view file_name, std::string_view full_path) const {
    const GtFormat* format = require_format(format_index);
    if (format == nullptr) return kGtStructureError;
    if (refuse_missing_image_size(frame, *format)) return kGtContentError;
    if (refuse_unwritable_records(*this, *format, frame, {frame_number, file_name})) {
        return kGtContentError;
    }
    RecordHead head{folder_name, file_name, {}, full_path, std::nullopt};
    // Here the format decides about the framenumber element; in a merged file the media kind does.
    if (format->has_frame_number()) head.frame_number = frame_number;
    append_record(out, *format, frame, head,
                  database_name.empty() ? frame.database : database_name);
    return kGtOk;
}

// Streams the records of a whole sequence to the sink in pieces. Output may already have reached
// the sink when an error is returned, so a result other than kGtOk can leave a partial file
// behind.
int GtIo::save_xml_merged(const TextSink& sink, int format_index, MediaKind media_kind,
                          const std::vector<std::string>& image_names, const GtSequence& sequence,
                          std::string_view media_folder, std::string_view folder_name,
                          std::string_view video_file_name) const {
    if (sequence.size() == 0) return kGtNoFrames;
    if (!check_media(media_kind, image_names, sequence)) return kGtContentError;
    const GtFormat* format = require_format(format_index);
    if (format == nullptr) return kGtStructureError;
    const bool video = media_kind == MediaKind::Video;
    PieceBuffer buffer(sink);
    // One string serves all frames and is cleared before each record, which saves allocating anew
    // for every frame.
    std::string record;
    for (int i = 0; i < sequence.size(); ++i) {
        const FrameGt& frame = sequence[i];
        // An empty frame gets no record, and a missing image size on it does not stop the save.
        if (frame.empty()) continue;
        if (refuse_missing_image_size(frame, *format)) {
            // The records of earlier frames are still handed over, so when frame 7 is refused the
            // output ends after the last record before it. If the sink refuses that flush, its
            // failure is the one returned.
            return buffer.flush() ? kGtContentError : kGtSinkRefused;
        }
        // The index is not checked here, so images need a name for each frame; check_media has
        // been given both lists above. For video the names are not touched.
        const std::string_view name = video ? video_file_name : std::string_view(image_names[i]);
        if (refuse_unwritable_records(*this, *format, frame, {i, name})) {
            return buffer.flush() ? kGtContentError : kGtSinkRefused;
        }
        RecordHead head{folder_name, name, media_folder, name, std::nullopt};
        // Written for video whatever the format says, because load_xml_merged finds the frame of a
        // video record by this number, counted from 0.
        if (video) head.frame_number = i;
        record.clear();
        append_record(record, *format, frame, head,
                      database_name.empty() ? frame.database : database_name);
        buffer.append(record);
        if (!buffer.flush_if_full()) return kGtSinkRefused;
    }
    return buffer.flush() ? kGtOk : kGtSinkRefused;
}

// Reads one annotation into `frame`. Everything is gathered in locals first, and each error
// returns before the first assignment, so a failed load leaves the frame as it was. The filename
// and framenumber of the record are not compared with anything.
int GtIo::load_xml_separate(std::istream& in, int format_index, FrameGt& frame) const {
    const GtFormat* format = require_format(format_index);
    if (format == nullptr) return kGtStructureError;
    ParsedXml xml;
    if (const int result = parse_document(*this, in, xml); result != kGtOk) return result;
    const XmlNode* annotation = child_element(xml.document(), "annotation");
    if (annotation == nullptr) {
        report_gt_error("Load failed: invalid xml (no <annotation> tag)!");
        return kGtStructureError;
    }
    // The frame's own fields as the file gives them, applied together with the boxes.
    int width = frame.width;
    int height = frame.height;
    int depth = frame.depth;
    // These start as views of the frame's own strings, so a file without the element keeps the
    // present text.
    std::string_view database = frame.database;
    std::string_view segmented = frame.segmented;
    std::vector<GtBox> boxes;
    // The children may come in any order and unknown ones are skipped. A repeated segmented or
    // size value replaces the earlier one, while objects add up.
    for (const XmlNode* child = annotation->first_node(); child; child = child->next_sibling()) {
        if (is_element(*child, "source")) {
            if (const XmlNode* e = child_element(*child, "database")) database = element_text(*e);
        } else if (is_element(*child, "size")) {
            const std::pair<const char*, int*> sizes[] = {
                {"width", &width}, {"height", &height}, {"depth", &depth}};
            for (const auto& [name, value] : sizes) {
                const XmlNode* e = child_element(*child, name);
                if (e != nullptr && !read_int(*this, *e, *value)) return kGtStructureError;
            }
        } else if (is_element(*child, "segmented")) {
            segmented = element_text(*child);
        } else if (is_element(*child, "object")) {
            GtBox box;
            if (const int result = read_object(*this, *format, *child, box); result != kGtOk) {
                return result;
            }
            boxes.push_back(std::move(box));
        }
    }
    // The view may still point into frame.database itself, so a separate string is completed
    // before the old one is replaced.
    frame.database = std::string(database);
    frame.segmented = std::string(segmented);
    frame.width = width;
    frame.height = height;
    frame.depth = depth;
    // Comes after the size fields so that it sees the new width and height. An annotation without
    // objects passes an empty list.
    replace_frame_boxes(frame, std::move(boxes), format->normalized);
    return kGtOk;
}

// Collects the boxes of all records before touching `sequence`, so an error in a late record
// leaves the earlier frames unchanged too. The size, source and segmented elements are not read
// here.
int GtIo::load_xml_merged(std::istream& in, int format_index, MediaKind media_kind,
                          const std::vector<std::string>& image_names, GtSequence& sequence) const {
    const GtFormat* format = require_format(format_index);
    if (format == nullptr) return kGtStructureError;
    if (!check_media(media_kind, image_names, sequence)) return kGtContentError;
    const FrameIndexByName frame_of_image = index_image_names(image_names);
    ParsedXml xml;
    if (const int result = parse_document(*this, in, xml); result != kGtOk) return result;

    const bool video = media_kind == MediaKind::Video;
    LoadedBoxes loaded;
    for (const XmlNode* record = xml.document().first_node(); record;
         record = record->next_sibling()) {
        if (!is_element(*record, "annotation")) continue;
        // -1 stands for no framenumber read yet, and is what the message shows for a video record
        // that lacks one.
        int frame_number = -1;
        std::string_view file_name;
        // Order matters in this loop: the filename or framenumber must come before the objects
        // that rely on it. A record without objects is accepted even if it names no known frame.
        for (const XmlNode* child = record->first_node(); child; child = child->next_sibling()) {
            if (is_element(*child, "filename")) {
                file_name = element_text(*child);
            } else if (is_element(*child, "framenumber")) {
                if (!read_int(*this, *child, frame_number)) return kGtStructureError;
            } else if (is_element(*child, "object")) {
                GtBox box;
                if (const int result = read_object(*this, *format, *child, box); result != kGtOk) {
                    return result;
                }
                // For images this value is replaced by the index found for the filename. A
                // framenumber in such a record has no say in the frame, though it must still be a
                // number.
                int frame_index = frame_number;
                if (video && !sequence.contains(frame_number)) {
                    report_gt_error("Load faied: framenumber is missing or invalid (%d)",
                                    frame_number);
                    return kGtContentError;
                }
                if (!video) {
                    const auto found = frame_of_image.find(file_name);
                    if (found == frame_of_image.end()) {
                        const std::string name(file_name);
                        report_gt_error("Load failed: filename is missing or invalid (%s)",
                                        name.c_str());
                        return kGtContentError;
                    }
                    frame_index = found->second;
                }
                // Records that name the same frame all add their boxes under its index.
                loaded.add(frame_index, std::move(box));
            }
        }
    }
    loaded.replace_sequence_boxes(sequence, format->normalized);
    return kGtOk;
}

}  // namespace velmora
