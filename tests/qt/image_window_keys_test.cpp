#include <QApplication>
#include <QLineEdit>
#include <QtTest>

#include <atomic>

#include "opened_clip.h"
#include "platform/control_id.h"
#include "support/temp_dir.h"
#include "velmora_dlg.h"

using velmora::qt::CVelmoraDlg;

// The hotkeys pressed over the image window right after the media opened, before the pointer
// ever moved over it.
class ImageWindowKeysTest : public QObject {
    Q_OBJECT
  private slots:
    void hotkeys_work_when_the_image_window_was_activated() {
        velmora::testing::TempDir dir;
        CVelmoraDlg panel;
        velmora::Workspace& ws = panel.workspace();
        std::atomic<int> tracking_passes{0};
        // Replaces the tracking work with a counter. It is atomic so that it can be read here
        // whichever thread runs the pass.
        ws.worker.set_tracking_pass([&] { ++tracking_passes; });
        QVERIFY(velmora::testing::open_clip_in_panel(panel, dir.file("clip.avi"), 40, {64, 48}));
        QWidget& window = panel.platform().qt_image_window().widget();
        auto* frame_field = qobject_cast<QLineEdit*>(panel.control(velmora::kFrameNumber));
        QTRY_COMPARE(frame_field->text(), QString("0"));

        // The window manager activates the new window: no control of the panel has the focus.
        window.activateWindow();
        QTRY_VERIFY(window.isActiveWindow());
        QTRY_COMPARE(ws.panel.focus(), 0);

        // Each row starts from the frame the row before it reached, so the order matters: E goes
        // from 1 to 31, thirty frames on, and Q comes back to 1. The clip has 40 frames, which
        // leaves room for that jump and makes 39 the frame End reaches.
        const struct {
            Qt::Key key;
            const char* frame;
        } steps[] = {{Qt::Key_D, "1"},    {Qt::Key_D, "2"},    {Qt::Key_A, "1"},
                     {Qt::Key_E, "31"},   {Qt::Key_Q, "1"},    {Qt::Key_Right, "2"},
                     {Qt::Key_Left, "1"}, {Qt::Key_End, "39"}, {Qt::Key_Home, "0"}};
        for (const auto& step : steps) {
            QTest::keyClick(&window, step.key);
            // Waits for the frame after each key, so the next step starts from a settled position.
            QTRY_COMPARE(frame_field->text(), QString(step.frame));
        }
        QTest::keyClick(&window, Qt::Key_Space);
        QTRY_COMPARE(tracking_passes.load(), 1);
        // Space must run tracking without leaving frame 0, where Home put the clip.
        QCOMPARE(frame_field->text(), QString("0"));
    }

    // Keys over the image window are not typed into the label field that kept the focus.
    void keys_over_the_image_window_do_not_reach_the_label_field() {
        velmora::testing::TempDir dir;
        CVelmoraDlg panel;
        velmora::Workspace& ws = panel.workspace();
        QVERIFY(velmora::testing::open_clip_in_panel(panel, dir.file("clip.avi"), 6, {64, 48}));
        QWidget& window = panel.platform().qt_image_window().widget();

        panel.activateWindow();
        QTRY_VERIFY(panel.isActiveWindow());
        // The panel has to be active before the field can take the focus. Only then is the image
        // window activated, which leaves the label field as the panel's last focused control.
        panel.control(velmora::kLabelCombo)->setFocus();
        QTRY_COMPARE(ws.panel.focus(), int(velmora::kLabelCombo));
        // Read before any key is sent, as the reference for the comparison at the end.
        const std::string label = ws.panel.text(velmora::kLabelCombo);
        window.activateWindow();
        QTRY_VERIFY(window.isActiveWindow());

        auto* frame_field = qobject_cast<QLineEdit*>(panel.control(velmora::kFrameNumber));
        QTest::keyClick(&window, Qt::Key_D);
        // The step to frame 1 proves that keys do arrive at the image window, so an unchanged
        // label below is not just the result of lost input.
        QTRY_COMPARE(frame_field->text(), QString("1"));
        QTest::keyClicks(&window, "xy");
        QCOMPARE(ws.panel.text(velmora::kLabelCombo), label);
    }
};

QTEST_MAIN(ImageWindowKeysTest)
#include "image_window_keys_test.moc"
