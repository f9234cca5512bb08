#include "export/export_frames.h"

#include <memory>
#include <optional>
#include <vector>

#include "config/config_problems.h"
#include "export/export_drawing.h"
#include "media/media_frames.h"
#include "platform/control_id.h"
#include "platform/message_box.h"
#include "platform/status_line.h"
#include "view/view_session.h"
#include "view/worker_pause.h"

namespace velmora {

namespace {

// What an export holds while it reads the media: `busy_export`, the wait cursor and the
// view worker paused, in that order, and given back in reverse.
class ExportSession {
  public:
    explicit ExportSession(ViewSession& ws) : ws_(ws) {
        ws_.busy.busy_export = true;
        ws_.platform.set_wait_cursor(true);
        pause_.emplace(ws_.worker);
    }
    ~ExportSession() {
        ws_.busy.busy_export = false;
        ws_.platform.set_wait_cursor(false);
        pause_.reset();
    }
    ExportSession(const ExportSession&) = delete;
    ExportSession& operator=(const ExportSession&) = delete;

  private:
    ViewSession& ws_;
    // Optional so that the pause can start in the constructor body, after the flag and the cursor
    // are set; a plain member would start it before them.
    std::optional<WorkerPause> pause_;
};

std::vector<int> frames_to_export(const ViewSession& ws) {
    std::vector<int> frames;
    for (int i = 0; i < ws.media.frame_count && i < ws.document.sequence().size(); ++i) {
        if (!ws.options.labeled_frames_only || !ws.document.sequence()[i].empty())
            frames.push_back(i);
    }
    return frames;
}

// Skipped moves on to the next frame, while Failed ends the whole walk.
enum class FrameRead { Read, Skipped, Failed };

// Into pixels of the export's own: the annotations are drawn into them.
FrameRead read_media_frame(MediaSession& media, int frame, cv::Mat& image) {
    if (media.kind == MediaKind::Video) {
        return read_frame_copy(media, frame, image) ? FrameRead::Read : FrameRead::Failed;
    }
    if (frame >= static_cast<int>(media.image_names.size())) return FrameRead::Skipped;
    return read_frame_copy(media, frame, image) ? FrameRead::Read : FrameRead::Skipped;
}

}  // namespace

std::string export_folder(const ViewSession& ws, const std::string& gt_folder) {
    return gt_folder.empty() ? ws.config.gt_path_root : gt_folder;
}

bool begin_export_command(ViewSession& ws) {
    // What an earlier export said must not stand beside this one's messages.
    clear_status(ws.panel);
    // A key changed while the program runs takes effect now, so a key ignored now is said now.
    std::vector<std::string> problems;
    {
        // The worker draws with the configured widths and colours.
        const WorkerPause pause(ws.worker);
        ws.read_config(problems);
    }
    if (!problems.empty()) message_box(ws, "%s", config_problems_message(problems).c_str());
    ws.options.labeled_frames_only = ws.panel.checked(kLabeledFramesOnly);
    ws.options.box_drawing_mode =
        ws.panel.selected_data(kBoxDrawingCombo, ws.options.box_drawing_mode);
    return ws.media.open && ws.document.sequence().size() > 0 && !ws.busy.busy_export &&
           !ws.busy.busy_gt;
}

ExportWalk export_frames(ViewSession& ws, const std::string& progress_text,
                         const ExportedFrameSink& sink) {
    const ExportSession session(ws);
    const std::vector<int> frames = frames_to_export(ws);
    ExportWalk walk;
    walk.frames = static_cast<int>(frames.size());
    const std::unique_ptr<Progress> progress =
        ws.platform.begin_progress(progress_text, static_cast<long long>(frames.size()), true);
    cv::Mat image;
    for (std::size_t done = 0; done < frames.size(); ++done) {
        const int frame = frames[done];
        const FrameRead read = read_media_frame(ws.media, frame, image);
        if (read == FrameRead::Failed) {
            walk.end = ExportWalk::End::UnreadableFrame;
            walk.unreadable_frame = frame;
            break;
        }
        if (read == FrameRead::Read) {
            draw_export_annotations(image, ws.document.sequence()[frame],
                                    ws.options.box_drawing_mode, ws.colors,
                                    ws.config.box_line_width);
            if (!sink(frame, image)) {
                walk.end = ExportWalk::End::Refused;
                break;
            }
        }
        if (progress && !progress->update(static_cast<long long>(done) + 1)) {
            // Cancel pressed after the last frame was written cancels nothing.
            if (done + 1 < frames.size()) walk.end = ExportWalk::End::Cancelled;
            break;
        }
    }
    return walk;
}

void show_export_outcome(ViewSession& ws, const ExportWalk& walk, int written,
                         const std::string& target) {
    const std::string frames = written == walk.frames ? counted(written, "frame", "frames")
                                                      : std::to_string(written) + " of " +
                                                            counted(walk.frames, "frame", "frames");
    switch (walk.end) {
        case ExportWalk::End::Finished:
            show_passing_status(ws.panel, "Exported " + frames + " to " + target);
            break;
        case ExportWalk::End::Cancelled:
            show_passing_status(ws.panel, "Export cancelled: " + frames + " written to " + target);
            break;
        case ExportWalk::End::UnreadableFrame:
            show_passing_status(ws.panel,
                                "Export stopped at frame " + std::to_string(walk.unreadable_frame) +
                                    ", which cannot be read: " + frames + " written to " + target);
            break;
        case ExportWalk::End::Refused:
            break;
    }
}

}  // namespace velmora
