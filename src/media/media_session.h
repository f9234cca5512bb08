#pragma once

#include <atomic>
#include <string>
#include <vector>

#include <opencv2/core/mat.hpp>

#include "annotation/media_kind.h"
#include "media/frame_cache.h"
#include "media/media_source.h"

namespace velmora {

// The opened media and the frame shown.
struct MediaSession {
    bool open = false;
    MediaKind kind = MediaKind::None;
    MediaSource source;
    // Decoded frames kept for showing again; emptied whenever the media is closed or cropped.
    FrameCache frame_cache;
    std::string media_folder;  // ends with '/'
    std::string folder_name;
    std::string file_name;
    std::string base_name;
    std::string extension;
    std::vector<std::string> image_names;  // display order; one entry for a single image
    int frame_count = 0;
    // Read by the UI thread when pointer events arrive, written by the view worker.
    std::atomic<int> current_frame{0};
    // Frames removed from the start by media crop; an image folder's names go with them.
    int crop_offset = 0;
    cv::Mat current_image;
    // The pixels of an earlier video frame, kept so that a later read can fill them instead of
    // allocating, once nothing else (the frame cache, the image window) refers to them.
    cv::Mat spare_frame;
    int image_width = -1;
    int image_height = -1;
    std::string window_name;
    // The image window was created for this media and has not been found gone since.
    std::atomic<bool> window_found{false};
};

}  // namespace velmora
