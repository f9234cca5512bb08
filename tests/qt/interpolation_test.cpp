#include <QLineEdit>
#include <QtTest>

#include "opened_clip.h"
#include "platform/control_id.h"
#include "support/temp_dir.h"
#include "velmora_dlg.h"
#include "window_readback.h"

using velmora::BoxRect;
using velmora::qt::CVelmoraDlg;
using velmora::testing::frame_rects;
using velmora::testing::Rects;
using velmora::testing::shown_at;

namespace {

// Goes through the midpoint, so the window sees movement before the pointer reaches the end: 20,20
// to 60,50 passes 40,35.
void drag(QWidget& window, QPoint from, QPoint to) {
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(&window, (from + to) / 2);
    QTest::mouseMove(&window, to);
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, to);
}

}  // namespace

// A person fills frames 0 to 2 of a video by drawing the object on frames 0 and 2 between
// Begin and End Interpolate.
class InterpolationTest : public QObject {
    Q_OBJECT
  private slots:
    void keyframes_on_two_frames_fill_the_frames_between() {
        velmora::testing::TempDir dir;
        CVelmoraDlg panel;
        velmora::Workspace& ws = panel.workspace();
        QVERIFY(velmora::testing::open_clip_in_panel(panel, dir.file("clip.avi"), 4, {160, 120}));
        QWidget& window = panel.platform().qt_image_window().widget();
        QWidget* begin = panel.control(velmora::kBeginInterpolate);
        QWidget* end = panel.control(velmora::kEndInterpolate);
        // Begin and End are enabled in turn, so one cannot be pressed while the other is due.
        QVERIFY(!end->isEnabled());

        QTest::mouseClick(begin, Qt::LeftButton);
        QTRY_VERIFY(end->isEnabled());
        QVERIFY(!begin->isEnabled());
        drag(window, {20, 20}, {60, 50});
        // The probe lies on the left edge of the box, column 20, between rows 20 and 50. Magenta
        // marks a keyframe here, unlike the ID color checked after End.
        QTRY_COMPARE(shown_at(window, {20, 35}), cv::Scalar(255, 0, 255));
        auto* frame_field = qobject_cast<QLineEdit*>(panel.control(velmora::kFrameNumber));
        QTest::keyClick(&window, Qt::Key_D);
        QTest::keyClick(&window, Qt::Key_D);
        QTRY_COMPARE(frame_field->text(), QString("2"));
        drag(window, {80, 50}, {120, 80});
        QTRY_COMPARE(shown_at(window, {80, 65}), cv::Scalar(255, 0, 255));
        QTest::keyClick(&window, Qt::Key_A);
        QTRY_COMPARE(frame_field->text(), QString("1"));
        QTRY_COMPARE(shown_at(window, {50, 50}), cv::Scalar(0, 0, 0));  // between keyframes
        // A list without boxes, so nothing is stored for the frame between the keyframes yet.
        QCOMPARE(frame_rects(ws, 1), Rects(std::vector<BoxRect>{}));

        QTest::mouseClick(end, Qt::LeftButton);
        QTRY_VERIFY(begin->isEnabled());
        QVERIFY(!end->isEnabled());
        QTRY_COMPARE(frame_rects(ws, 0), Rects({BoxRect(20, 20, 40, 30)}));
        // Halfway between the keyframes: x is (20 + 80) / 2 = 50 and y is (20 + 50) / 2 = 35. Both
        // keyframes measure 40 by 30, so the size stays the same.
        QCOMPARE(frame_rects(ws, 1), Rects({BoxRect(50, 35, 40, 30)}));
        QCOMPARE(frame_rects(ws, 2), Rects({BoxRect(80, 50, 40, 30)}));
        // Frame 3 lies after the last keyframe and must stay empty.
        QCOMPARE(frame_rects(ws, 3), Rects(std::vector<BoxRect>{}));
        // The same pixel that was black before End now lies on the left edge of the new box,
        // column 50, rows 35 to 65. The window still shows frame 1, so it has to be redrawn
        // without a frame step.
        QTRY_COMPARE(shown_at(window, {50, 50}), ws.colors.color_for(0));
        QTRY_COMPARE(window.windowTitle(), QString("clip.avi (00000001*)"));
        QVERIFY(panel.control(velmora::kGtSave)->isEnabled());
    }
};

QTEST_MAIN(InterpolationTest)
#include "interpolation_test.moc"
