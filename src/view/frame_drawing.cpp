#include "view/frame_drawing.h"

#include <atomic>
#include <optional>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "view/frame_geometry.h"
#include "view/view_scroll.h"
#include "view/view_session.h"

namespace velmora {

namespace {

const FrameGt& frame_or_empty(const ViewSession& ws, int frame) {
    static const FrameGt kNoBoxes;
    return ws.document.sequence().contains(frame) ? ws.document.sequence()[frame] : kNoBoxes;
}

// Draws the boxes of `frame` (number `index`) with their labels, except box `skip`, from the
// box layer when the same boxes were drawn before. Returns whether a box of a selected
// trajectory was among them.
bool draw_boxes(ViewSession& ws, cv::Mat& canvas, const FrameGt& frame, int index,
                bool highlight_new, int skip = -1) {
    BoxLayerKey key{canvas.size(),
                    canvas.type(),
                    ws.config.box_line_width,
                    ws.colors.default_color(),
                    highlight_new,
                    {}};
    std::vector<int> drawn;
    bool any_selected = false;
    for (int i = 0; i < frame.count(); ++i) {
        if (i == skip) continue;
        const GtBox& box = frame.box(i);
        const bool selected = ws.document.selection().find(index, box.label, box.id) >= 0;
        any_selected = any_selected || selected;
        key.boxes.push_back({box.x, box.y, box.w, box.h, box.label, box.id, box.difficult,
                             box.is_new, box.tracker_lost, selected});
        drawn.push_back(i);
    }
    ws.view.box_layer.draw_over(canvas, key, [&](cv::Mat& target) {
        for (std::size_t k = 0; k < drawn.size(); ++k) {
            const GtBox& box = frame.box(drawn[k]);
            draw_box(target, box, key.boxes[k].selected, highlight_new, ws.colors,
                     ws.config.box_line_width, LostMark::kShown);
            draw_label(target, box, LostMark::kShown);
        }
    });
    return any_selected;
}

// The interpolated track's box on a frame and the colour it is drawn in.
struct TrackBox {
    BoxRect rect;
    cv::Scalar color;
};

// The track's box on `frame` in interpolation mode: the keyframe there, else the interpolated
// box; none outside interpolation mode or the run of the keyframes.
std::optional<TrackBox> track_box_on(const ViewSession& ws, int frame) {
    const InterpolationState& track = ws.interpolation;
    if (!track.interpolation_mode) return std::nullopt;
    if (const Keyframe* keyframe = track.keyframe_at(frame)) {
        return TrackBox{keyframe->rect, kKeyframeColor};
    }
    if (const std::optional<BoxRect> box = track.box_at(frame)) {
        return TrackBox{*box, kInterpolatedColor};
    }
    return std::nullopt;
}

// The track's box with the track's label, ID and difficult flag as its label text.
void draw_track_box(const ViewSession& ws, cv::Mat& canvas, const TrackBox& track_box) {
    const BoxRect& rect = track_box.rect;
    cv::rectangle(canvas, cv::Rect(rect.x, rect.y, rect.w, rect.h), track_box.color,
                  drawable_width(ws.config.box_line_width));
    GtBox named;
    named.x = rect.x;
    named.y = rect.y;
    named.label = ws.interpolation.label;
    named.id = ws.interpolation.id;
    named.difficult = ws.interpolation.difficult ? 1 : 0;
    draw_label(canvas, named);
}

// The part of a box a Shift+press would grab, and that box.
struct GrabbedPart {
    GrabCode grab;
    BoxRect rect;
};

// What a Shift+press at `point` grabs on the current frame, whose boxes are `boxes`; in
// interpolation mode only the track's box can be grabbed.
std::optional<GrabbedPart> grabbed_part(const ViewSession& ws, const FrameGt& boxes,
                                        cv::Point point) {
    if (ws.interpolation.interpolation_mode) {
        const Hit hit = hit_test_track(ws, point);
        if (hit.grab == kGrabNone) return std::nullopt;
        return GrabbedPart{hit.grab, *ws.interpolation.box_at(ws.media.current_frame)};
    }
    const Hit hit = hit_test(boxes, point, ws.interaction.hit_tolerance);
    if (hit.box < 0) return std::nullopt;
    const GtBox& box = boxes.box(hit.box);
    return GrabbedPart{hit.grab, {box.x, box.y, box.w, box.h}};
}

// Holds a drawing flag for one drawing; false when that kind of drawing already runs.
class DrawingGuard {
  public:
    explicit DrawingGuard(std::atomic<bool>& flag) : flag_(flag), held_(!flag.exchange(true)) {}
    ~DrawingGuard() {
        if (held_) flag_.store(false);
    }
    DrawingGuard(const DrawingGuard&) = delete;
    DrawingGuard& operator=(const DrawingGuard&) = delete;
    explicit operator bool() const { return held_; }

  private:
    std::atomic<bool>& flag_;
    bool held_;
};

}  // namespace

void show_image(ViewSession& ws, const cv::Mat& image) {
    if (image.empty()) return;
    ws.platform.image_window().show(image(shown_region(ws.view, image.size())));
}

void draw_frame(ViewSession& ws, int frame, bool highlight_new) {
    const cv::Mat& image = ws.media.current_image;
    if (image.empty()) return;
    const FrameGt& boxes = frame_or_empty(ws, frame);
    const std::optional<TrackBox> track_box = track_box_on(ws, frame);
    if (boxes.empty() && !track_box) {
        show_image(ws, image);
        return;
    }
    cv::Mat& canvas = ws.view.canvas.make_from(image);
    draw_boxes(ws, canvas, boxes, frame, highlight_new);
    draw_count(canvas, boxes.count());
    if (track_box) draw_track_box(ws, canvas, *track_box);
    show_image(ws, canvas);
}

void draw_hover(ViewSession& ws, cv::Point point, bool shift, const cv::Scalar& color) {
    const DrawingGuard guard(ws.view.hover_drawing);
    if (!guard || ws.media.current_image.empty()) return;
    const int index = ws.media.current_frame;
    const FrameGt& boxes = frame_or_empty(ws, index);
    cv::Mat& canvas = ws.view.canvas.make_from(ws.media.current_image);
    const bool selected_drawn = draw_boxes(ws, canvas, boxes, index, false);
    const std::optional<TrackBox> track_box = track_box_on(ws, index);
    if (track_box) draw_track_box(ws, canvas, *track_box);
    if (!shift) {
        const int width = drawable_width(ws.config.cross_width);
        cv::line(canvas, {0, point.y}, {canvas.cols, point.y}, color, width);
        cv::line(canvas, {point.x, 0}, {point.x, canvas.rows}, color, width);
    } else if (const std::optional<GrabbedPart> part = grabbed_part(ws, boxes, point)) {
        draw_grab_highlight(canvas, part->rect, part->grab, ws.options.fixed_scale,
                            selected_drawn ? 1 : ws.config.highlight_width);
    }
    draw_count(canvas, boxes.count());
    show_image(ws, canvas);
}

BoxRect draw_preview(ViewSession& ws, GrabCode grab, int box, cv::Point press, cv::Point current) {
    const int index = ws.media.current_frame;
    const bool on_track = ws.interpolation.interpolation_mode;
    const BoxRect rect = on_track ? drag_rect_track(ws, grab, press, current)
                                  : drag_rect(ws, index, grab, box, press, current);
    const DrawingGuard guard(ws.view.preview_drawing);
    if (!guard || ws.media.current_image.empty()) return rect;
    const FrameGt& boxes = frame_or_empty(ws, index);
    // The track's box is none of the frame's boxes: they all stay, without their count.
    const int changed = !on_track && grab != kGrabNone && boxes.valid_index(box) ? box : -1;
    cv::Mat& canvas = ws.view.canvas.make_from(ws.media.current_image);
    draw_boxes(ws, canvas, boxes, index, false, changed);
    if (!on_track) draw_count(canvas, boxes.count());
    cv::rectangle(canvas, cv::Rect(rect.x, rect.y, rect.w, rect.h), kPreviewColor,
                  drawable_width(ws.config.box_line_width));
    show_image(ws, canvas);
    return rect;
}

}  // namespace velmora
