#pragma once

#include <functional>
#include <string>
#include <vector>

#include "annotation/media_kind.h"
#include "gt/gt_io.h"

namespace velmora {

// The media a set of ground-truth files belongs to, as far as converting them needs it.
struct MediaFacts {
    MediaKind kind = MediaKind::None;
    int frame_count = 0;
    std::vector<std::string> image_names;  // display order; image media only
    std::string media_folder;              // ends with '/'
    std::string folder_name;
    std::string file_name;  // the video's file name
    // Width, height and channel count of a frame's image; false when it cannot be read.
    using ImageSizeReader = std::function<bool(int frame, int& width, int& height, int& depth)>;
    ImageSizeReader image_size;
};

// One side of a conversion: a registry format, a file kind, and the folder (separate kinds)
// or file (merged kinds) that holds the files.
struct GtLocation {
    int format_index = -1;
    GtFileType file_type = GtFileType::XmlSeparate;
    std::string path;
};

// Reads the ground truth at `from` and writes it at `to`, in one pass and without a dialog:
// every frame's image size comes from the media, class ids are assigned from the labels before
// a format with class ids is written, and nothing is written unless all of it can be. Labels
// outside such a format's classes and images sharing a separate file are refused; object IDs
// the target format drops and files read for two images are warned about ("warning: ...").
// Returns true on success; otherwise the reader's or writer's message went through `io`.
bool convert_gt(const GtIo& io, const MediaFacts& media, const GtLocation& from,
                const GtLocation& to);

}  // namespace velmora
