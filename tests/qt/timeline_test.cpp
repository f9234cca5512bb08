#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QSlider>
#include <QtTest>

#include <mutex>
#include <optional>
#include <vector>

#include "left_drag.h"
#include "opened_clip.h"
#include "platform/control_id.h"
#include "support/temp_dir.h"
#include "timeline_strip.h"
#include "velmora_dlg.h"
#include "window_readback.h"

using velmora::TimelineSpan;
using velmora::qt::CVelmoraDlg;
using velmora::qt::TimelineStrip;

namespace {

// The rectangles the strip is asked to paint.
class PaintRecorder : public QObject {
  public:
    explicit PaintRecorder(QWidget& widget) { widget.installEventFilter(this); }
    std::vector<QRect> rects;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            rects.push_back(static_cast<QPaintEvent*>(event)->rect());
        return false;
    }
};

// What the panel's window shows of the strip: its backing store as last painted, not a fresh
// rendering, so that a column that was not repainted shows its old look.
QImage shown_strip(CVelmoraDlg& panel, TimelineStrip& strip) {
    const QPoint at = strip.mapTo(&panel, QPoint(0, 0));
    return panel.screen()
        ->grabWindow(panel.winId(), at.x(), at.y(), strip.width(), strip.height())
        .toImage();
}

// The x of the bottom row where it does not show `background`, left to right.
std::vector<int> ticked_x(const QImage& strip, const QColor& background) {
    std::vector<int> xs;
    for (int x = 0; x < strip.width(); ++x) {
        if (strip.pixelColor(x, strip.height() - 1) != background) xs.push_back(x);
    }
    return xs;
}

std::vector<int> x_of(const TimelineStrip& strip, TimelineSpan columns) {
    std::vector<int> xs;
    for (int column = columns.first; column <= columns.last; ++column)
        xs.push_back(strip.first_column_x() + column);
    return xs;
}

// The boxes of frame `n`; -1 while the view worker holds the lock it edits them under.
int boxes_on(velmora::Workspace& ws, int n) {
    const velmora::testing::Rects rects = velmora::testing::frame_rects(ws, n);
    return rects ? static_cast<int>(rects->size()) : -1;
}

// The ID of the first box of frame `n`; none without a box or while the worker holds the lock.
std::optional<int> first_id_on(velmora::Workspace& ws, int n) {
    std::unique_lock lock(ws.worker.view_lock(), std::try_to_lock);
    if (!lock || ws.document.sequence()[n].empty()) return std::nullopt;
    return ws.document.sequence()[n].box(0).id;
}

QColor tick_color(velmora::Workspace& ws, int id) {
    const cv::Scalar bgr = ws.colors.color_for(id);
    return QColor(int(bgr[2]), int(bgr[1]), int(bgr[0]));
}

}  // namespace

// A person opens a clip, draws a box on a frame and sees its tick on the strip under the
// slider, takes it back, marks a range and moves through the clip by clicking the strip.
class TimelineTest : public QObject {
    Q_OBJECT
  private slots:
    void the_strip_ticks_frames_with_boxes_and_takes_clicks() {
        velmora::testing::TempDir dir;
        CVelmoraDlg panel;
        QVERIFY(velmora::testing::open_clip_in_panel(panel, dir.file("clip.avi"), 12, {160, 120}));
        velmora::Workspace& ws = panel.workspace();
        auto* strip = panel.findChild<TimelineStrip*>();
        QVERIFY(strip);
        QCOMPARE(strip->accessibleName(), QString("Timeline"));
        QWidget* slider = panel.control(velmora::kFrameSlider);
        QCOMPARE(strip->x(), slider->x());
        QCOMPARE(strip->width(), slider->width());
        QVERIFY(strip->y() > slider->geometry().bottom());
        QVERIFY(strip->y() - slider->geometry().bottom() < 8);
        QCOMPARE(strip->height(), TimelineStrip::kHeight);
        QTRY_COMPARE(strip->timeline().frame_count(), 12);
        auto* frame_field = qobject_cast<QLineEdit*>(panel.control(velmora::kFrameNumber));

        // A click on frame 7's column shows frame 7 and puts the triangle over it.
        QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, QPoint(strip->frame_x(7), 6));
        QTRY_COMPARE(frame_field->text(), QString("7"));
        QTRY_COMPARE(ws.media.current_frame.load(), 7);
        QTRY_COMPARE(shown_strip(panel, *strip).pixelColor(strip->frame_x(7), 1),
                     TimelineStrip::kMarkerFill);
        QVERIFY(ticked_x(shown_strip(panel, *strip), TimelineStrip::kBackground).empty());

        // A box drawn on frame 7 ticks its columns and nothing else; only they are repainted.
        QWidget& window = panel.platform().qt_image_window().widget();
        PaintRecorder paints(*strip);
        velmora::testing::left_drag(window, QPoint(40, 30), QPoint(100, 80));
        QTRY_COMPARE(boxes_on(ws, 7), 1);
        std::optional<int> id;
        QTRY_VERIFY((id = first_id_on(ws, 7)).has_value());
        const std::vector<int> frame_7 = x_of(*strip, strip->timeline().columns_of(7));
        QTRY_COMPARE(ticked_x(shown_strip(panel, *strip), TimelineStrip::kBackground), frame_7);
        const QImage ticked = shown_strip(panel, *strip);
        for (const int x : frame_7)
            QCOMPARE(ticked.pixelColor(x, strip->height() - 1), tick_color(ws, *id));
        QVERIFY(!paints.rects.empty());
        const QRect frame_7_rect(frame_7.front(), 0, int(frame_7.size()), strip->height());
        for (const QRect& rect : paints.rects)
            QVERIFY2(frame_7_rect.contains(rect), "a paint beyond frame 7's columns");

        // Undo takes the box and its tick away.
        QTest::mouseClick(panel.control(velmora::kUndo), Qt::LeftButton);
        QTRY_COMPARE(boxes_on(ws, 7), 0);
        QTRY_VERIFY(ticked_x(shown_strip(panel, *strip), TimelineStrip::kBackground).empty());

        // Set Begin on frame 3 shades it alone until Set End on frame 9, reached by a drag
        // along the strip, closes the range.
        const auto shade_at = [&](int frame) {
            return shown_strip(panel, *strip)
                .pixelColor(strip->frame_x(frame), strip->height() - 1);
        };
        QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, QPoint(strip->frame_x(3), 6));
        QTRY_COMPARE(frame_field->text(), QString("3"));
        QTest::mouseClick(panel.control(velmora::kSetBegin), Qt::LeftButton);
        QTRY_COMPARE(shade_at(3), TimelineStrip::kRangeShade);
        QCOMPARE(shade_at(4), TimelineStrip::kBackground);
        velmora::testing::left_drag(*strip, QPoint(strip->frame_x(5), 6),
                                    QPoint(strip->frame_x(9), 6));
        QTRY_COMPARE(frame_field->text(), QString("9"));
        QTest::mouseClick(panel.control(velmora::kSetEnd), Qt::LeftButton);
        QTRY_COMPARE(shade_at(9), TimelineStrip::kRangeShade);
        QCOMPARE(shade_at(3), TimelineStrip::kRangeShade);
        QCOMPARE(shade_at(6), TimelineStrip::kRangeShade);
        QCOMPARE(shade_at(2), TimelineStrip::kBackground);
        QCOMPARE(shade_at(10), TimelineStrip::kBackground);
        QCOMPARE(shown_strip(panel, *strip).pixelColor(strip->frame_x(9), 1),
                 TimelineStrip::kMarkerFill);
        QCOMPARE(shown_strip(panel, *strip).pixelColor(strip->frame_x(7), 1),
                 TimelineStrip::kRangeShade);

        // Past the ends of the strip the drag goes to the first and the last frame.
        velmora::testing::left_drag(*strip, QPoint(strip->frame_x(4), 6),
                                    QPoint(strip->width() + 30, 6));
        QTRY_COMPARE(frame_field->text(), QString("11"));
        velmora::testing::left_drag(*strip, QPoint(strip->frame_x(4), 6), QPoint(-30, 6));
        QTRY_COMPARE(frame_field->text(), QString("0"));
    }
};

QTEST_MAIN(TimelineTest)
#include "timeline_test.moc"
