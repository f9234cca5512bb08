#pragma once

#include <atomic>
#include <istream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "annotation/gt_sequence.h"
#include "annotation/media_kind.h"
#include "gt/classes_set.h"
#include "gt/gt_format.h"
#include "gt/gt_reporter.h"
#include "gt/text_sink.h"

namespace velmora {

// Result codes of the ground-truth readers and writers.
enum GtResult : int {
    kGtOk = 0,
    kGtStructureError = 1,  // the file or the format does not fit
    kGtContentError = 2,    // a value of a record is refused
    kGtNoFrames = 3,        // a merged XML save of a sequence without frames
    kGtSinkRefused = 4,     // the sink took no more text; its owner reports why
};

// Owns the registry of ground-truth formats and reads and writes ground truth in them: text
// lines of any format, PASCAL VOC XML records. Every failure is shown once through the reporter
// and leaves the annotation as it was. Writers of one frame append to a text buffer; writers
// of a whole media hand their text to a sink in pieces.
class GtIo {
  public:
    explicit GtIo(std::unique_ptr<GtReporter> reporter);
    GtIo(Platform& platform, std::atomic<bool>& modal_open);

    ClassesSet default_classes = default_classes_set();
    std::string default_delimiter = ",";
    std::string database_name;  // when not empty, the database of every XML record written
    int default_file_ext = kXmlExtension;
    bool default_merged = false;
    std::vector<GtFormat> formats;  // a format's position is its format index

    // Builds the registry from the configuration file; the built-in formats stay when the
    // file cannot be used, and a faulty entry is left out. True when the file was read to the
    // end. Every problem found goes into `problems`, a line each, and nothing is shown.
    bool load_formats(const std::string& file_name, std::vector<std::string>& problems);
    // The same, showing the problems found in one message.
    bool load_formats(const std::string& file_name);

    // Checks a format against the media before a load (`loading`) or save. True, after one
    // message, when the format cannot be used.
    bool validate_format(const GtFormat& format, MediaKind media_kind, bool loading) const;

    // Shows a printf-style message of at most 1023 bytes.
    void report_gt_error(const char* pattern, ...) const __attribute__((format(printf, 2, 3)));
    // While `held` is set, messages are appended to it instead of being shown, so that a
    // command reading many files can sum them up in one; null shows them again.
    void hold_messages(std::vector<std::string>* held) const { held_messages_ = held; }

    // The format at `format_index`, or null when there is none.
    const GtFormat* format_at(int format_index) const;

    // Text lines. parse_line reads one record's fields (frame number, image name, box: the
    // caller starts them at -1, empty, defaults); write_line appends one record and its line end.
    int parse_line(const GtFormat& format, std::span<const std::string_view> fields,
                   int& frame_number, std::string_view& image_name, GtBox& box) const;
    void write_line(const GtFormat& format, const FrameGt& frame, int frame_number,
                    const GtBox& box, std::string& out, std::string_view image_name) const;

    int load_text_separate(std::istream& in, int format_index, FrameGt& frame) const;
    int save_text_separate(std::string& out, int format_index, int frame_number,
                           const FrameGt& frame, std::string_view image_name) const;
    int load_text_merged(std::istream& in, int format_index, MediaKind media_kind,
                         const std::vector<std::string>& image_names, GtSequence& sequence) const;
    int save_text_merged(const TextSink& sink, int format_index, MediaKind media_kind,
                         const std::vector<std::string>& image_names,
                         const GtSequence& sequence) const;

    // PASCAL VOC XML. `full_path` is the media file or image the record describes;
    // `media_folder` ends with a separator.
    int load_xml_separate(std::istream& in, int format_index, FrameGt& frame) const;
    int save_xml_separate(std::string& out, int format_index, int frame_number,
                          const FrameGt& frame, std::string_view folder_name,
                          std::string_view file_name, std::string_view full_path) const;
    int load_xml_merged(std::istream& in, int format_index, MediaKind media_kind,
                        const std::vector<std::string>& image_names, GtSequence& sequence) const;
    int save_xml_merged(const TextSink& sink, int format_index, MediaKind media_kind,
                        const std::vector<std::string>& image_names, const GtSequence& sequence,
                        std::string_view media_folder, std::string_view folder_name,
                        std::string_view video_file_name) const;

  private:
    const GtFormat* require_format(int format_index) const;
    // Reports and returns true when writing `frame` in `format` needs an unknown image size.
    bool refuse_missing_image_size(const FrameGt& frame, const GtFormat& format) const;
    bool check_media(MediaKind media_kind, const std::vector<std::string>& image_names,
                     const GtSequence& sequence) const;

    std::unique_ptr<GtReporter> reporter_;
    mutable std::vector<std::string>* held_messages_ = nullptr;
};

}  // namespace velmora
