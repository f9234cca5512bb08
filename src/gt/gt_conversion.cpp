/*
 * Converts ground truth from one format and file layout to another. convert_gt validates both
 * formats, loads all boxes into one GtSequence, gives the frames with boxes their image sizes and
 * pixel coordinates, and checks that the target can hold the result. Only then does it write,
 * through StagedFiles, so that the files appear together at commit or not at all. The helpers
 * report most failures themselves and return false, which ends the conversion.
 */
#include "gt/gt_conversion.h"

#include <filesystem>
#include <fstream>

#include "config/app_config.h"
#include "gt/class_ids.h"
#include "gt/frame_file_name.h"
#include "gt/gt_file_open.h"
#include "gt/save_checks.h"
#include "gt/shared_file_names.h"
#include "gt/staged_files.h"

namespace velmora {

namespace {

namespace fs = std::filesystem;

// Reads one file per frame. A frame with no file name, or whose file does not open, simply keeps
// no boxes; a file that opens but does not parse ends the load.
bool load_separate(const GtIo& io, const MediaFacts& media, const GtLocation& from,
                   GtSequence& sequence) {
    std::error_code error;
    if (!fs::is_directory(from.path, error)) {
        io.report_gt_error("Load failed: cannot open folder %s", from.path.c_str());
        return false;
    }
    const std::string folder = ensure_trailing_separator(from.path);
    for (int i = 0; i < sequence.size(); ++i) {
        const std::string name = frame_file_name(media.kind, i, media.image_names, from.file_type);
        std::ifstream in;
        if (name.empty() || !open_gt_file(folder + name, in)) continue;
        const int result = is_xml(from.file_type)
                               ? io.load_xml_separate(in, from.format_index, sequence[i])
                               : io.load_text_separate(in, from.format_index, sequence[i]);
        if (result != kGtOk) return false;
    }
    // Images such as a.jpg and a.png both map to a.txt and so receive the same boxes. On loading
    // this is only a warning, whereas may_write refuses it. The filter runs after the loop because
    // it looks at the loaded sequence.
    std::vector<SharedFileName> shared =
        shared_file_names(media.kind, media.image_names, from.file_type);
    keep_groups_with_boxes(shared, sequence, WrittenFrames::All);
    if (!shared.empty()) {
        io.report_gt_error("warning: %s",
                           shared_file_load_message(shared, media.image_names).c_str());
    }
    return true;
}

bool load_merged(const GtIo& io, const MediaFacts& media, const GtLocation& from,
                 GtSequence& sequence) {
    std::ifstream in;
    if (!open_gt_file(from.path, in)) {
        io.report_gt_error("Fail to open %s", from.path.c_str());
        return false;
    }
    const int result =
        is_xml(from.file_type)
            ? io.load_xml_merged(in, from.format_index, media.kind, media.image_names, sequence)
            : io.load_text_merged(in, from.format_index, media.kind, media.image_names, sequence);
    return result == kGtOk;
}

// The file a frame's record names: the video, or the frame's image.
std::string record_file_name(const MediaFacts& media, int frame) {
    // For images, image_names needs an entry for the frame; at() throws otherwise.
    return media.kind == MediaKind::Video ? media.file_name : media.image_names.at(frame);
}

// Gives every frame with boxes its image size from the media and pixel coordinates.
bool take_image_sizes(const GtIo& io, const MediaFacts& media, GtSequence& sequence) {
    for (int i = 0; i < sequence.size(); ++i) {
        FrameGt& frame = sequence[i];
        // Frames without boxes are skipped, so an unknown size there does not block the
        // conversion.
        if (frame.empty()) continue;
        int width = 0, height = 0, depth = 0;
        if (!media.image_size || !media.image_size(i, width, height, depth)) {
            io.report_gt_error("Save failed: image size is unknown: %s",
                               record_file_name(media, i).c_str());
            return false;
        }
        frame.width = width;
        frame.height = height;
        frame.depth = depth;
        // Must follow the size assignments, since fractions can become pixels only with the image
        // size. From here on the writers meet frames with boxes in pixels.
        frame.resolve_normalized();
        frame.mark_clean();
    }
    return true;
}

bool save_separate(const GtIo& io, const MediaFacts& media, const GtLocation& to,
                   const GtSequence& sequence, StagedFiles& files) {
    const std::string folder = ensure_trailing_separator(to.path);
    std::string content;
    for (int i = 0; i < sequence.size(); ++i) {
        const FrameGt& frame = sequence[i];
        if (frame.empty()) continue;
        const std::string name = frame_file_name(media.kind, i, media.image_names, to.file_type);
        if (name.empty()) continue;
        // One buffer serves all frames, so it is emptied to keep the previous frame's text out of
        // this file.
        content.clear();
        const std::string file_name = record_file_name(media, i);
        const int result =
            is_xml(to.file_type)
                ? io.save_xml_separate(content, to.format_index, i, frame, media.folder_name,
                                       file_name, media.media_folder + file_name)
                : io.save_text_separate(content, to.format_index, i, frame,
                                        media.kind == MediaKind::Video ? "" : file_name);
        if (result != kGtOk) return false;
        // This only stages the content; the target is put in place by the commit in convert_gt.
        if (!files.add(folder + name, content)) {
            io.report_gt_error("Save failed: %s", files.error().c_str());
            return false;
        }
    }
    return true;
}

bool save_merged(const GtIo& io, const MediaFacts& media, const GtLocation& to,
                 const GtSequence& sequence, StagedFiles& files) {
    // The writer streams into the sink instead of building the whole text first. Its result
    // becomes the callback's, so a writer error makes add fail.
    const bool added = files.add(to.path, [&](const TextSink& sink) {
        const int result =
            is_xml(to.file_type)
                ? io.save_xml_merged(sink, to.format_index, media.kind, media.image_names, sequence,
                                     media.media_folder, media.folder_name, media.file_name)
                : io.save_text_merged(sink, to.format_index, media.kind, media.image_names,
                                      sequence);
        return result == kGtOk;
    });
    // A message is printed only if files has one, which keeps a writer failure from producing an
    // empty "Save failed".
    if (!added && !files.error().empty()) {
        io.report_gt_error("Save failed: %s", files.error().c_str());
    }
    return added;
}

// Refuses, after a message, what the files could not hold: labels without a class id and
// images sharing a file; says which object IDs the format drops.
bool may_write(const GtIo& io, const MediaFacts& media, const GtFormat& format,
               GtFileType file_type, const GtSequence& sequence) {
    const std::string unknown = labels_without_class_id(sequence, format, WrittenFrames::All);
    if (!unknown.empty()) {
        io.report_gt_error("Save failed: %s", unknown.c_str());
        return false;
    }
    // Only separate files can collide; a merged file holds the frames of all images.
    if (is_separate(file_type)) {
        std::vector<SharedFileName> shared =
            shared_file_names(media.kind, media.image_names, file_type);
        keep_groups_with_boxes(shared, sequence, WrittenFrames::All);
        if (!shared.empty()) {
            io.report_gt_error("%s", shared_file_save_message(shared, media.image_names).c_str());
            return false;
        }
    }
    // Comes after both refusals, so the warning about dropped IDs appears only when these checks
    // let the save go on.
    const std::string dropped = object_ids_dropped(sequence, format, WrittenFrames::All);
    if (!dropped.empty()) io.report_gt_error("warning: %s", dropped.c_str());
    return true;
}

}  // namespace

// The order of steps matters: everything that can refuse the conversion on the strength of its
// input runs before the folder is created or a file staged, so those failures leave the disk as it
// was.
bool convert_gt(const GtIo& io, const MediaFacts& media, const GtLocation& from,
                const GtLocation& to) {
    const GtFormat* from_format = io.format_at(from.format_index);
    const GtFormat* to_format = io.format_at(to.format_index);
    if (from_format == nullptr || to_format == nullptr) {
        // If both indexes are invalid, the source's is the one reported.
        io.report_gt_error("Internal Error: invalid format index (%d)!",
                           from_format == nullptr ? from.format_index : to.format_index);
        return false;
    }
    // validate_format returns true when the format is not usable, so true ends the conversion. The
    // last argument is true for the source and false for the target.
    if (io.validate_format(*from_format, media.kind, true)) return false;
    if (io.validate_format(*to_format, media.kind, false)) return false;

    GtSequence sequence;
    // One entry per frame must exist before loading, because load_separate walks the sequence by
    // its size.
    sequence.resize(media.frame_count);
    const bool loaded = is_separate(from.file_type) ? load_separate(io, media, from, sequence)
                                                    : load_merged(io, media, from, sequence);
    if (!loaded || !take_image_sizes(io, media, sequence)) return false;
    // Without this, an input with no boxes would go on to create a folder or an empty result.
    if (!sequence.any_box()) {
        io.report_gt_error("There is no data to save!");
        return false;
    }
    if (!may_write(io, media, *to_format, to.file_type, sequence)) return false;
    // Ids come from the target's class list, replacing those read from the source. A label missing
    // from that list would get -1, which is why may_write looks for such labels first.
    if (to_format->has(FormatSpecifier::Classid)) {
        assign_class_ids(sequence, to_format->classes);
    }

    const bool separate = is_separate(to.file_type);
    std::error_code error;
    // Remembered so that a failed save removes only a folder made here, not one that was there
    // before.
    const bool create_folder = separate && !fs::exists(to.path, error);
    if (create_folder && !fs::create_directories(to.path, error)) {
        io.report_gt_error("Save failed: cannot create %s", to.path.c_str());
        return false;
    }
    StagedFiles files;
    const bool staged = separate ? save_separate(io, media, to, sequence, files)
                                 : save_merged(io, media, to, sequence, files);
    if (staged && files.commit()) return true;
    // Staging failures were reported by the save helpers; only a failed commit still needs its
    // message.
    if (staged) io.report_gt_error("Save failed: %s", files.error().c_str());
    // Staged files have to go first, because fs::remove deletes a folder only when it is empty.
    files.discard();
    if (create_folder) fs::remove(to.path, error);
    return false;
}

}  // namespace velmora
