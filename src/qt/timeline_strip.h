#pragma once

#include <QColor>
#include <QWidget>

#include <atomic>
#include <memory>

#include "view/frame_timeline.h"
#include "view/timeline_feed.h"

class QSlider;

namespace velmora {
struct Workspace;
}

namespace velmora::qt {

// The thin strip under the frame slider: a tick for each frame with boxes, in the colour of
// its most frequent ID, the marked range shaded and the current frame marked by a triangle.
// Pressing or dragging on it moves the slider to the frame under the pointer. What it shows
// is worked out by a FrameTimeline; the strip paints it and repaints only the columns a
// change dirtied.
//
// Made and destroyed on the UI thread while the view worker is stopped, and destroyed before
// the workspace.
class TimelineStrip : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kHeight = 12;
    // The rows of the current frame's triangle; the ticks fill the rows below.
    static constexpr int kMarkerHeight = 5;
    inline static const QColor kBackground{48, 48, 48};
    inline static const QColor kRangeShade{78, 96, 132};
    // The current frame's triangle: white, outlined in black, against any tick colour.
    inline static const QColor kMarkerFill{255, 255, 255};
    inline static const QColor kMarkerOutline{0, 0, 0};

    TimelineStrip(Workspace& ws, QSlider& slider, QWidget* parent);
    ~TimelineStrip() override;

    const FrameTimeline& timeline() const { return timeline_; }
    // The strip's x of column 0 of the timeline (the slider handle's middle at its minimum).
    int first_column_x() const { return first_column_x_; }
    // The middle x of the columns that show `frame`; -1 when none does.
    int frame_x(int frame) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    void apply(const TimelineChange& change);
    // Reads the current frame and the marked range, which the panel model announced.
    void follow_panel();
    void lay_out_columns();
    void repaint_columns(const DirtyColumns& dirty, bool with_marker);
    void jump_to(int x);
    QRect columns_rect(TimelineSpan columns) const;
    int middle_x(TimelineSpan columns) const;
    QRect marker_rect(TimelineSpan columns) const;
    void paint_ticks(QPainter& painter, TimelineSpan visible) const;
    void paint_marker(QPainter& painter) const;

    Workspace& ws_;
    QSlider& slider_;
    FrameTimeline timeline_;
    int first_column_x_ = 0;
    std::unique_ptr<TimelineFeed> feed_;
    int panel_watcher_ = 0;
    // Whether a read of the panel is already queued: a burst of changes waits for one.
    std::shared_ptr<std::atomic<bool>> panel_read_queued_ = std::make_shared<std::atomic<bool>>();
};

}  // namespace velmora::qt
