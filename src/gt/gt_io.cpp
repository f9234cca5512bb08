/*
 * Builds the registry of ground-truth formats from a YAML configuration file and holds the checks
 * and the message path that the readers and writers share. load_formats installs the built-in
 * formats, reads the file-wide defaults, then replaces the registry with the entries that pass,
 * each starting from those defaults. Readers and writers look a format up by its index, so an
 * index holds only until the registry is loaded again. Messages go to the reporter or, while a
 * command holds them, into its list.
 */
#include "gt/gt_io.h"

#include <cstdarg>
#include <cstdio>
#include <fstream>

#include <opencv2/core.hpp>

#include "config/config_problems.h"
#include "config/yaml_file.h"
#include "gt/classes_file.h"
#include "gt/coordinate_values.h"

namespace velmora {

namespace {

// Entries are looked up as format0 to format99; a higher number is not read.
constexpr int kMaxFormatEntries = 100;

// A node read as a list of texts: a sequence gives one entry per element, a text one entry.
std::vector<std::string> text_list(const cv::FileNode& node) {
    // A node that is neither, such as a map, a number or a missing key, gives an empty list.
    std::vector<std::string> texts;
    if (node.isSeq()) {
        for (const cv::FileNode& element : node)
            texts.push_back(node_text(element));
    } else if (node.isString()) {
        texts.push_back(node_text(node));
    }
    return texts;
}

bool classes_from_file(const std::string& file, const std::string& config_path,
                       std::vector<std::string>& names, std::string& problem) {
    std::string reason;
    if (read_classes_file(path_beside(config_path, file), names, reason)) return true;
    problem = "classes_file '" + file + "': " + reason;
    return false;
}

// The extension code of a gt_file_ext value, or -1 when it is none of txt, TXT, xml, XML.
int extension_code(const std::string& value) {
    if (value == "txt" || value == "TXT") return kTxtExtension;
    if (value == "xml" || value == "XML") return kXmlExtension;
    return -1;
}

// The class names a classes set gives: a list of texts, or a map whose classes_file names a
// file of names beside the configuration file. False, with the reason, when there are none.
bool classes_of(const cv::FileNode& node, const std::string& config_path,
                std::vector<std::string>& names, std::string& problem) {
    if (node.isMap()) {
        const std::string file = node_text(node["classes_file"]);
        if (file.empty()) {
            problem = "a classes set that is a map needs a classes_file";
            return false;
        }
        return classes_from_file(file, config_path, names, problem);
    }
    // A set given as a plain text instead of a list becomes one class of that name.
    names = text_list(node);
    return true;
}

// Makes a name out of the fields for an entry that has none: fn, x1 and y1 with the delimiter ","
// give "[fn,x1,y1]".
std::string joined_name(const GtFormat& format) {
    std::string name = "[";
    for (std::size_t i = 0; i < format.data_fmt.size(); ++i) {
        if (i > 0) name += format.delimiter;
        name += format.data_fmt[i];
    }
    return name + "]";
}

}  // namespace

GtIo::GtIo(std::unique_ptr<GtReporter> reporter) : reporter_(std::move(reporter)) {}

GtIo::GtIo(Platform& platform, std::atomic<bool>& modal_open)
    : GtIo(std::make_unique<PlatformGtReporter>(platform, modal_open)) {}

void GtIo::report_gt_error(const char* pattern, ...) const {
    // vsnprintf cuts the text to fit and ends it with a NUL, so a long file name only shortens the
    // message.
    char text[1024];
    va_list arguments;
    va_start(arguments, pattern);
    std::vsnprintf(text, sizeof text, pattern, arguments);
    va_end(arguments);
    if (held_messages_) {
        held_messages_->push_back(text);
    } else {
        reporter_->show(text);
    }
}

// The pointer leads into the formats vector, so it dangles once the registry is reloaded or
// resized.
const GtFormat* GtIo::format_at(int format_index) const {
    if (format_index < 0 || format_index >= static_cast<int>(formats.size())) return nullptr;
    return &formats[format_index];
}

const GtFormat* GtIo::require_format(int format_index) const {
    const GtFormat* format = format_at(format_index);
    if (format == nullptr)
        report_gt_error("Internal Error: invalid format index (%d)!", format_index);
    return format;
}

bool GtIo::load_formats(const std::string& file_name) {
    std::vector<std::string> problems;
    const bool read = load_formats(file_name, problems);
    // Passed through "%s" because problems quote names from the file, where a '%' would be taken
    // for a conversion. There can be problems even when `read` is true, since a faulty entry does
    // not stop the load.
    if (!problems.empty()) report_gt_error("%s", config_problems_message(problems).c_str());
    return read;
}

bool GtIo::load_formats(const std::string& file_name, std::vector<std::string>& problems) {
    default_classes = default_classes_set();
    // Installed before anything can fail: each early return below leaves these two formats in the
    // registry.
    formats = {pascal_voc_format(), darknet_yolo_format()};
    // An empty name records no problem, so the one-argument form returns false without showing a
    // message.
    if (file_name.empty()) return false;

    const std::string& name = file_name;
    std::ifstream probe(file_name);
    if (!probe) {
        problems.push_back("cannot open file " + name);
        return false;
    }
    // The YAML parser takes an empty file for an empty document; a file that says nothing
    // is more likely broken than meant to define no formats.
    if (!(probe >> std::ws) || probe.peek() == std::ifstream::traits_type::eof()) {
        problems.push_back(name + ": the file is empty");
        return false;
    }
    cv::FileStorage fs;
    std::string reason;
    if (!open_yaml_file(file_name, fs, reason)) {
        problems.push_back(reason);
        return false;
    }
    if (const std::string set = node_text(fs["classes_set"]); !set.empty()) {
        const cv::FileNode classes = fs[set];
        if (classes.empty()) {
            problems.push_back(name + ": classes_set '" + set + "' not found");
            return false;
        }
        std::string problem;
        // Overwrites the default names, which each entry copies below before looking for classes
        // of its own.
        if (!classes_of(classes, name, default_classes.names, problem)) {
            problems.push_back(name + ": classes_set '" + set + "': " + problem);
            return false;
        }
    }
    if (const cv::FileNode node = fs["delimiter"]; !node.empty()) {
        default_delimiter = node_text(node);
    }
    if (const std::string ext = node_text(fs["gt_file_ext"]); !ext.empty()) {
        const int code = extension_code(ext);
        // A bad extension here gives up the whole file; the same fault inside an entry drops only
        // that entry.
        if (code < 0) {
            problems.push_back(name + ": unsuported gt_file_ext '" + ext + "'");
            return false;
        }
        default_file_ext = code;
    }
    if (const cv::FileNode node = fs["gt_merged"]; !node.empty()) {
        default_merged = static_cast<int>(node) != 0;
    }
    if (const cv::FileNode node = fs["database_name"]; !node.empty()) {
        database_name = node_text(node);
        if (database_name == "Unknown" || database_name == "unknown") database_name.clear();
    }

    // The file-wide settings are accepted, so the built-in formats give way here. From now on a
    // fault costs only its own entry, and the result is true even when no entry passes.
    formats.clear();
    for (int j = 0; j < kMaxFormatEntries; ++j) {
        const cv::FileNode entry = fs["format" + std::to_string(j)];
        // Numbers may have gaps: with only format0 and format2 in the file, the registry holds
        // them at indexes 0 and 1, while their names start with "0." and "2.".
        if (entry.empty()) continue;
        const std::string entry_name = name + "(format" + std::to_string(j) + ")";
        if (!entry.isMap()) {
            problems.push_back(entry_name + ": not a map of format keys");
            continue;
        }
        GtFormat format;
        format.classes = default_classes;
        format.delimiter = default_delimiter;
        int extension = default_file_ext;
        bool merged = default_merged;
        format.data_fmt = text_list(entry["data_fmt"]);
        if (const cv::FileNode node = entry["delimiter"]; !node.empty()) {
            format.delimiter = node_text(node);
        }
        if (const std::string ext = node_text(entry["gt_file_ext"]); !ext.empty()) {
            extension = extension_code(ext);
            if (extension < 0) {
                problems.push_back(entry_name + ": unsuported gt_file_ext '" + ext + "'");
                continue;
            }
        }
        if (const cv::FileNode node = entry["gt_merged"]; !node.empty()) {
            merged = static_cast<int>(node) != 0;
        }
        if (const std::string set = node_text(entry["classes_set"]); !set.empty()) {
            const cv::FileNode classes = fs[set];
            if (classes.empty()) {
                problems.push_back(entry_name + ": classes_set '" + set + "' not found");
                continue;
            }
            std::string problem;
            if (!classes_of(classes, name, format.classes.names, problem)) {
                problems.push_back(entry_name + ": classes_set '" + set + "': " + problem);
                continue;
            }
        }
        if (const std::string file = node_text(entry["classes_file"]); !file.empty()) {
            std::string problem;
            // Both keys fill the same list of names, so an entry with both is dropped instead of
            // letting the later one win.
            if (!node_text(entry["classes_set"]).empty()) {
                problems.push_back(entry_name + ": give classes_set or classes_file, not both");
                continue;
            }
            if (!classes_from_file(file, name, format.classes.names, problem)) {
                problems.push_back(entry_name + ": " + problem);
                continue;
            }
        }
        if (const cv::FileNode node = entry["pixel_origin"]; !node.empty()) {
            // A value that is not an integer, such as 1.0 or a text, becomes -1 so that the range
            // test below refuses it too.
            format.pixel_origin = node.isInt() ? static_cast<int>(node) : -1;
            if (format.pixel_origin != 0 && format.pixel_origin != 1) {
                problems.push_back(entry_name + ": pixel_origin must be 0 or 1");
                continue;
            }
        }
        format.header = node_text(entry["header"]);
        if (const cv::FileNode node = entry["fixed_filetype"]; !node.empty()) {
            format.fixed_filetype = static_cast<int>(node) != 0;
        }
        format.name = node_text(entry["name"]);
        // The extension code and the merged flag add up: txt (2) and merged (1) give 3, TxtMerged.
        format.file_type = make_file_type(extension, merged);
        if (format.data_fmt.empty()) {
            problems.push_back(entry_name + ": 'data_fmt' not specified");
            continue;
        }
        // Has to come after the delimiter key is read, since the name made here shows the entry's
        // own delimiter.
        if (format.name.empty()) format.name = joined_name(format);
        // The entry number in front keeps two entries with the same name apart.
        format.name = std::to_string(j) + ". " + format.name;
        formats.push_back(std::move(format));
    }
    // Deriving refuses nothing: an entry with unsupported, mixed or too few box fields stays in
    // the registry, and validate_format is what turns it down.
    for (GtFormat& format : formats)
        derive_format_flags(format);
    return true;
}

// True means refused, the opposite of check_media. Unknown tokens are tested first, so fields x1,
// y1, w and a misspelt h are reported by the bad token and not as an undefined box.
bool GtIo::validate_format(const GtFormat& format, MediaKind media_kind, bool loading) const {
    const char* prefix = loading ? "Load failed" : "Save failed";
    for (std::size_t i = 0; i < format.specifiers.size(); ++i) {
        if (format.specifiers[i] == FormatSpecifier::None) {
            report_gt_error("%s: unsupported format specifier: %s", prefix,
                            format.data_fmt[i].c_str());
            return true;
        }
    }
    if (media_kind == MediaKind::Video && format.has(FormatSpecifier::Iname)) {
        report_gt_error("%s: format specifier 'iname' cannot be applied for videos!", prefix);
        return true;
    }
    // derive_format_flags clears bbox_defined for mixed formats too, so this one test passes only
    // complete, unmixed ones; `mixed` then just picks the message.
    if (format.bbox_defined) return false;
    if (format.mixed) {
        report_gt_error("%s: ordinary and normalized box formats cannot be mixed!", prefix);
    } else {
        report_gt_error("%s: bbox cannot be defined by given specifiers!", prefix);
    }
    return true;
}

// Has to run before a frame's records are written, because pixels and fractions convert into each
// other only with the image size.
bool GtIo::refuse_missing_image_size(const FrameGt& frame, const GtFormat& format) const {
    if (!missing_image_size(frame, format.normalized)) return false;
    report_gt_error("Save failed: internal Error (missing image size)!");
    return true;
}

bool GtIo::check_media(MediaKind media_kind, const std::vector<std::string>& image_names,
                       const GtSequence& sequence) const {
    if (media_kind == MediaKind::None) {
        report_gt_error("Internal Error: no media is open!");
        return false;
    }
    // A video needs no list of names. For images the list is indexed by frame, as save_text_merged
    // does with image_names[i], so a shorter list would be read past its end.
    if (media_kind != MediaKind::Video &&
        image_names.size() != static_cast<std::size_t>(sequence.size())) {
        report_gt_error("Internal Error: invalid iname_list size!");
        return false;
    }
    return true;
}

}  // namespace velmora
