#include <QLineEdit>
#include <QtTest>

#include <atomic>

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

// A person draws a box with the mouse in the real image window and resizes it with Shift.
class BoxEditingTest : public QObject {
    Q_OBJECT
  private slots:
    void draw_a_box_then_shift_drag_its_edge() {
        velmora::testing::TempDir dir;
        CVelmoraDlg panel;
        velmora::Workspace& ws = panel.workspace();
        std::atomic<int> tracking_passes{0};
        ws.worker.set_tracking_pass([&] { ++tracking_passes; });
        QVERIFY(velmora::testing::open_clip_in_panel(panel, dir.file("clip.avi"), 6, {160, 120}));
        QWidget& window = panel.platform().qt_image_window().widget();
        QCOMPARE(window.size(), QSize(160, 120));  // window pixels are image pixels

        QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, QPoint(40, 30));
        QTest::mouseMove(&window, QPoint(70, 50));
        QTest::mouseMove(&window, QPoint(100, 80));
        QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, QPoint(100, 80));
        QTRY_COMPARE(frame_rects(ws, 0), Rects({BoxRect(40, 30, 61, 51)}));
        const cv::Scalar box_color = ws.colors.color_for(0);  // AutoID gave the box ID 0
        QTRY_COMPARE(shown_at(window, QPoint(40, 45)), box_color);
        QCOMPARE(shown_at(window, QPoint(100, 45)), box_color);
        QTRY_COMPARE(window.windowTitle(), QString("clip.avi (00000000*)"));
        QVERIFY(panel.control(velmora::kGtSave)->isEnabled());

        // Shift over the image window highlights the edge under the pointer; a Shift drag on
        // it resizes the box.
        auto* position_field = qobject_cast<QLineEdit*>(panel.control(velmora::kPointerPosition));
        QTest::mouseMove(&window, QPoint(100, 55));
        QTRY_COMPARE(position_field->text(), QString("100,55"));
        QTest::keyPress(&window, Qt::Key_Shift);
        QTRY_COMPARE(shown_at(window, QPoint(100, 40)), cv::Scalar(0, 0, 255));
        QTest::mousePress(&window, Qt::LeftButton, Qt::ShiftModifier, QPoint(100, 55));
        QTest::mouseMove(&window, QPoint(120, 55));
        QTest::mouseRelease(&window, Qt::LeftButton, Qt::ShiftModifier, QPoint(120, 55));
        QTRY_COMPARE(frame_rects(ws, 0), Rects({BoxRect(40, 30, 82, 51)}));
        QTest::keyRelease(&window, Qt::Key_Shift);
        // Off the cross-hair, which follows the pointer at row 55 and column 120.
        QTRY_COMPARE(shown_at(window, QPoint(121, 45)), box_color);
        QVERIFY(shown_at(window, QPoint(100, 45)) != box_color);

        // The hotkeys: D steps a frame, space applies tracking.
        auto* frame_field = qobject_cast<QLineEdit*>(panel.control(velmora::kFrameNumber));
        QTest::keyClick(&window, Qt::Key_D);
        QTRY_COMPARE(frame_field->text(), QString("1"));
        QTest::keyClick(&window, Qt::Key_Space);
        QTRY_COMPARE(tracking_passes.load(), 1);
    }
};

QTEST_MAIN(BoxEditingTest)
#include "box_editing_test.moc"
