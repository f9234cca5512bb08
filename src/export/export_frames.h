#pragma once

#include <functional>
#include <string>

#include <opencv2/core/mat.hpp>

namespace velmora {

struct ViewSession;

// The start of both export commands: clears the status line, re-reads the program keys of the
// configuration file, saying in one message which keys it ignores or why it cannot use the
// file, and takes the export choices from the panel. False when there is nothing to export
// (no media) or another export or a ground-truth command is running.
bool begin_export_command(ViewSession& ws);

// The folder an export proposes: the folder of the current ground truth `gt_folder`, or the
// configured ground-truth root when there is none.
std::string export_folder(const ViewSession& ws, const std::string& gt_folder);

// Receives each exported frame, its index and its annotated pixels (which it may change);
// returns false to end the export.
using ExportedFrameSink = std::function<bool(int frame, cv::Mat& image)>;

// How a walk over the frames of an export ended.
struct ExportWalk {
    enum class End {
        Finished,         // every frame went to the sink, or was an unreadable image
        Cancelled,        // by the Cancel button of the progress indicator
        UnreadableFrame,  // at the video frame `unreadable_frame`
        Refused,          // by the sink, which said why
    };
    End end = End::Finished;
    int frames = 0;  // the frames the export was to write
    int unreadable_frame = -1;
};

// Walks the frames an export writes: every frame or, with "labeled frames only", those with
// boxes. Each is read from the media, gets its annotations by the box drawing mode and goes
// to `sink`. A video frame that cannot be read, the sink's false and the Cancel button of the
// progress indicator end the walk at once; an unreadable image is skipped. Meanwhile the view
// worker is paused, `busy_export` is set and the wait cursor shown.
ExportWalk export_frames(ViewSession& ws, const std::string& progress_text,
                         const ExportedFrameSink& sink);

// Tells on the status line, for a while, what an export that ended as `walk` wrote: "Exported
// 795 frames to <target>", or how many of them before a cancel or an unreadable frame. Nothing
// after a refusal, which the sink reported.
void show_export_outcome(ViewSession& ws, const ExportWalk& walk, int written,
                         const std::string& target);

}  // namespace velmora
