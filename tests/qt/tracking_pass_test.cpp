#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QSlider>
#include <QtTest>

#include <mutex>

#include "opened_clip.h"
#include "platform/control_id.h"
#include "support/annotation_setup.h"
#include "support/temp_dir.h"
#include "velmora_dlg.h"

using velmora::qt::CVelmoraDlg;

// A person presses Enter on the real panel to carry a box to the next frame. The pass runs on
// the view worker, so the panel keeps answering while it works.
class TrackingPassTest : public QObject {
    Q_OBJECT
  private slots:
    void enter_carries_a_box_while_the_panel_stays_responsive() {
        velmora::testing::TempDir dir;
        CVelmoraDlg panel;
        QVERIFY(velmora::testing::open_clip_in_panel(panel, dir.file("clip.avi"), 6, {160, 120}));
        velmora::Workspace& ws = panel.workspace();
        QTRY_VERIFY(ws.media.open);

        auto* slider = qobject_cast<QSlider*>(panel.control(velmora::kFrameSlider));
        auto* frame_field = qobject_cast<QLineEdit*>(panel.control(velmora::kFrameNumber));
        QTRY_VERIFY(slider->isEnabled());
        {
            // Held until the panel has been used during the pass: the pass waits for it.
            std::unique_lock view(ws.worker.view_lock());
            velmora::testing::setup_frame(ws.document, 0)
                .append_new(0, 0, -1, {40, 30, 50, 40}, "car");

            slider->setFocus();
            QTest::keyClick(slider, Qt::Key_Return);
            QTRY_VERIFY(ws.busy.tracking_busy);

            auto* fixed_scale = qobject_cast<QCheckBox*>(panel.control(velmora::kFixedScale));
            QTest::mouseClick(fixed_scale, Qt::LeftButton, {},
                              QPoint(8, fixed_scale->height() / 2));
            QVERIFY(ws.options.fixed_scale);
            QTRY_VERIFY(!panel.control(velmora::kFixedAspectRatio)->isEnabled());
            QCOMPARE(frame_field->text(), QString("0"));
        }

        QTRY_COMPARE(frame_field->text(), QString("1"));
        QTRY_VERIFY(!ws.busy.tracking_busy);
        QTRY_COMPARE(slider->value(), 1);
        QCOMPARE(ws.document.sequence()[1].count(), 1);
        QCOMPARE(ws.document.sequence()[1].box(0).w,
                 50);  // Fixed Scale was on when the boxes moved
        QCOMPARE(ws.document.sequence()[1].box(0).h, 40);
        QTRY_COMPARE(panel.platform().qt_image_window().widget().windowTitle(),
                     QString("clip.avi (00000001*)"));
        QTRY_VERIFY(panel.control(velmora::kGtSave)->isEnabled());
        QCOMPARE(QApplication::overrideCursor(), nullptr);

        velmora::testing::set_unsaved(ws.document, false);
        QTest::mouseClick(panel.control(velmora::kExit), Qt::LeftButton);
        QVERIFY(!panel.isVisible());
    }
};

QTEST_MAIN(TrackingPassTest)
#include "tracking_pass_test.moc"
