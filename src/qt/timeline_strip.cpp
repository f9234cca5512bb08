#include "timeline_strip.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QPolygon>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>
#include <utility>

#include "app/workspace.h"
#include "platform/control_id.h"
#include "ui_thread.h"

namespace velmora::qt {

namespace {

// Half the width of the current frame's triangle, beside its middle column.
constexpr int kMarkerHalfWidth = 4;
// The ticks start at the triangle's tip.
constexpr int kTickTop = TimelineStrip::kMarkerHeight - 1;

QColor tick_color(const ColorGenerator& colors, int mark) {
    const cv::Scalar& bgr = colors.color_for(mark);
    return QColor(static_cast<int>(bgr[2]), static_cast<int>(bgr[1]), static_cast<int>(bgr[0]));
}

TimelineSpan intersection(TimelineSpan a, TimelineSpan b) {
    return {std::max(a.first, b.first), std::min(a.last, b.last)};
}

}  // namespace

TimelineStrip::TimelineStrip(Workspace& ws, QSlider& slider, QWidget* parent)
    : QWidget(parent), ws_(ws), slider_(slider) {
    setAccessibleName("Timeline");
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);

    const QPointer<TimelineStrip> self(this);
    feed_ = std::make_unique<TimelineFeed>(ws.document, [self](TimelineChange change) {
        post_to_ui_thread([self, change = std::move(change)] {
            if (self) self->apply(change);
        });
    });
    panel_watcher_ = ws.panel.add_watcher([self, queued = panel_read_queued_](int id) {
        if (id != kFrameSlider && id != kRangeBegin && id != kRangeEnd) return;
        if (queued->exchange(true)) return;
        post_to_ui_thread([self, queued] {
            queued->store(false);
            if (self) self->follow_panel();
        });
    });
    timeline_.apply(TimelineFeed::all_marks(ws.document));
    follow_panel();
}

TimelineStrip::~TimelineStrip() {
    ws_.panel.remove_watcher(panel_watcher_);
}

int TimelineStrip::frame_x(int frame) const {
    const TimelineSpan columns = timeline_.columns_of(frame);
    if (columns.empty()) return -1;
    return middle_x(columns);
}

QSize TimelineStrip::sizeHint() const {
    return {100, kHeight};
}

QSize TimelineStrip::minimumSizeHint() const {
    return {20, kHeight};
}

void TimelineStrip::apply(const TimelineChange& change) {
    const DirtyColumns dirty = timeline_.apply(change);
    if (change.restart) {
        follow_panel();
        update();
        return;
    }
    repaint_columns(dirty, false);
}

void TimelineStrip::follow_panel() {
    repaint_columns(timeline_.set_current(ws_.panel.slider_position(kFrameSlider)), true);
    repaint_columns(timeline_.set_range(ws_.range_begin, ws_.range_end), false);
}

// Column 0 lies under the middle of the slider's handle at its minimum and the last column
// under it at its maximum, so that the current frame's triangle sits under the handle.
void TimelineStrip::lay_out_columns() {
    QStyleOptionSlider option;
    option.initFrom(&slider_);
    option.rect = QRect(0, 0, width(), slider_.height());
    option.orientation = Qt::Horizontal;
    option.minimum = 0;
    option.maximum = 1;
    option.subControls = QStyle::SC_SliderHandle;
    QStyle* style = slider_.style();
    option.sliderPosition = option.sliderValue = 0;
    const QRect at_minimum =
        style->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider_);
    option.sliderPosition = option.sliderValue = 1;
    const QRect at_maximum =
        style->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider_);
    first_column_x_ = std::clamp(at_minimum.center().x(), 0, std::max(width() - 1, 0));
    const int last_column_x = std::clamp(at_maximum.center().x(), first_column_x_, width() - 1);
    timeline_.set_columns(width() > 0 ? last_column_x - first_column_x_ + 1 : 0);
}

void TimelineStrip::repaint_columns(const DirtyColumns& dirty, bool with_marker) {
    for (const TimelineSpan& columns : dirty) {
        update(columns_rect(columns));
        if (with_marker) update(marker_rect(columns));
    }
}

QRect TimelineStrip::columns_rect(TimelineSpan columns) const {
    return {first_column_x_ + columns.first, 0, columns.last - columns.first + 1, height()};
}

int TimelineStrip::middle_x(TimelineSpan columns) const {
    return first_column_x_ + (columns.first + columns.last) / 2;
}

QRect TimelineStrip::marker_rect(TimelineSpan columns) const {
    const int middle = middle_x(columns);
    return {middle - kMarkerHalfWidth - 1, 0, 2 * kMarkerHalfWidth + 3, kMarkerHeight + 1};
}

void TimelineStrip::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = event->rect();
    painter.fillRect(area, kBackground);
    const TimelineSpan visible =
        intersection({area.left() - first_column_x_, area.right() - first_column_x_},
                     {0, timeline_.column_count() - 1});
    if (visible.empty() || timeline_.frame_count() == 0) return;
    const TimelineSpan range = intersection(timeline_.range_columns(), visible);
    if (!range.empty()) painter.fillRect(columns_rect(range), kRangeShade);
    paint_ticks(painter, visible);
    const TimelineSpan current = timeline_.current_columns();
    if (!current.empty() && marker_rect(current).intersects(area)) paint_marker(painter);
}

// Neighbouring columns of one mark are filled as one rectangle.
void TimelineStrip::paint_ticks(QPainter& painter, TimelineSpan visible) const {
    int run_first = visible.first;
    int run_mark = timeline_.column_mark(run_first);
    const auto fill_run = [&](int last) {
        if (run_mark == kNoTick) return;
        painter.fillRect(first_column_x_ + run_first, kTickTop, last - run_first + 1,
                         height() - kTickTop, tick_color(ws_.colors, run_mark));
    };
    for (int column = visible.first + 1; column <= visible.last; ++column) {
        const int mark = timeline_.column_mark(column);
        if (mark == run_mark) continue;
        fill_run(column - 1);
        run_first = column;
        run_mark = mark;
    }
    fill_run(visible.last);
}

void TimelineStrip::paint_marker(QPainter& painter) const {
    const int middle = middle_x(timeline_.current_columns());
    const QPolygon triangle({QPoint(middle - kMarkerHalfWidth, 0),
                             QPoint(middle + kMarkerHalfWidth, 0),
                             QPoint(middle, kMarkerHeight - 1)});
    painter.setPen(kMarkerOutline);
    painter.setBrush(kMarkerFill);
    painter.drawPolygon(triangle);
}

void TimelineStrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    lay_out_columns();
}

void TimelineStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    jump_to(event->position().toPoint().x());
}

void TimelineStrip::mouseMoveEvent(QMouseEvent* event) {
    if (!event->buttons().testFlag(Qt::LeftButton)) return;
    jump_to(event->position().toPoint().x());
}

// As a click on the slider: the slider takes the focus and its new value posts the display.
void TimelineStrip::jump_to(int x) {
    if (!slider_.isEnabled()) return;
    const int frame = timeline_.frame_at(x - first_column_x_);
    if (frame < 0) return;
    slider_.setFocus(Qt::MouseFocusReason);
    slider_.setValue(std::clamp(frame, slider_.minimum(), slider_.maximum()));
}

}  // namespace velmora::qt
