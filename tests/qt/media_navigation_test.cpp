#include <QLineEdit>
#include <QSlider>
#include <QtTest>

#include "platform/control_id.h"
#include "support/temp_dir.h"
#include "support/video_fixture.h"
#include "velmora_dlg.h"

using velmora::qt::CVelmoraDlg;

// A person opens a video through the real panel and steps through it with the keys.
class MediaNavigationTest : public QObject {
    Q_OBJECT
  private slots:
    void open_a_video_and_step_with_the_slider_keys() {
        velmora::testing::TempDir dir;
        const std::string path = dir.file("clip.avi");
        QVERIFY(velmora::testing::write_video(path, "MJPG",
                                              velmora::testing::moving_scene(12, {64, 48})));

        CVelmoraDlg panel;
        std::vector<velmora::FileDialogRequest> requests;
        // The handler answers the file picker with the clip, so no real dialog blocks the test,
        // and it records the requests so that they can be counted.
        panel.platform().answer_pickers_with([&](const velmora::FileDialogRequest& request) {
            requests.push_back(request);
            return std::optional<std::string>(path);
        });
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));

        QTest::mouseClick(panel.control(velmora::kOpenVideo), Qt::LeftButton);
        QCOMPARE(requests.size(), std::size_t{1});
        QWidget& image_window = panel.platform().qt_image_window().widget();
        QTRY_VERIFY(image_window.isVisible());
        // The title carries the frame number padded to eight digits, starting from 0.
        QTRY_COMPARE(image_window.windowTitle(), QString("clip.avi (00000000)"));

        auto* slider = qobject_cast<QSlider*>(panel.control(velmora::kFrameSlider));
        auto* frame_field = qobject_cast<QLineEdit*>(panel.control(velmora::kFrameNumber));
        QTRY_VERIFY(slider->isEnabled());
        // Frames count from 0, so 12 frames end at 11.
        QCOMPARE(slider->maximum(), 11);
        QTRY_VERIFY(panel.control(velmora::kGtLoad)->isEnabled());

        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_Right);
        QTRY_COMPARE(frame_field->text(), QString("1"));
        QTRY_COMPARE(image_window.windowTitle(), QString("clip.avi (00000001)"));

        QTest::keyClick(slider, Qt::Key_End);
        QTRY_COMPARE(frame_field->text(), QString("11"));
        // Page Up goes backwards here: from frame 11 it lands on 0.
        QTest::keyClick(slider, Qt::Key_PageUp);
        QTRY_COMPARE(frame_field->text(), QString("0"));
        QTRY_COMPARE(image_window.windowTitle(), QString("clip.avi (00000000)"));

        // Keys over the image window reach the slider; a click there gives it the focus.
        QTest::keyClick(&image_window, Qt::Key_Right);
        QTRY_COMPARE(frame_field->text(), QString("1"));
        // The focus is first moved off the slider; otherwise the check after the click would pass
        // without the click doing anything.
        panel.control(velmora::kOpenVideo)->setFocus();
        QTest::mouseClick(&image_window, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTRY_COMPARE(panel.focusWidget(), slider);

        // Closing the image window and moving on brings it back.
        image_window.close();
        QVERIFY(!image_window.isVisible());
        // Down goes forward, from frame 1 to 2. The closed window is only hidden, so the same
        // reference stays valid and the window is shown again for the new frame.
        QTest::keyClick(slider, Qt::Key_Down);
        QTRY_VERIFY(image_window.isVisible());
        QTRY_COMPARE(image_window.windowTitle(), QString("clip.avi (00000002)"));

        // Exit ends the dialog as accepted, takes the image window down with it and leaves no
        // worker running. These checks do not retry, so all of this must be done by the time the
        // click returns.
        QTest::mouseClick(panel.control(velmora::kExit), Qt::LeftButton);
        QVERIFY(!panel.isVisible());
        QCOMPARE(panel.result(), int(QDialog::Accepted));
        QVERIFY(!image_window.isVisible());
        QVERIFY(!panel.workspace().worker.running());
    }
};

QTEST_MAIN(MediaNavigationTest)
#include "media_navigation_test.moc"
