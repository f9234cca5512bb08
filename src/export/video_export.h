#pragma once

#include <string>

#include "media/media_session.h"

namespace velmora {

struct ViewSession;

// "SaveAs Video..": asks for an AVI file (proposing "<media name>_gt.avi" in the folder of the
// current ground truth `gt_folder`, else the configured ground-truth root) and writes the media
// into it frame by frame, at frame 0's size, with the configured codec and drawing mode. Does
// nothing without media.
void save_as_video(ViewSession& ws, const std::string& gt_folder);

// The frame rate of an exported video: a video's own rate, else the configured one; a rate
// that is not above 0 becomes 10.
double export_frame_rate(MediaKind kind, double capture_rate, double configured_rate);

}  // namespace velmora
