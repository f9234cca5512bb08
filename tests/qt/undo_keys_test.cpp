#include <QMouseEvent>
#include <QtTest>

#include <mutex>

#include "left_drag.h"
#include "opened_clip.h"
#include "platform/control_id.h"
#include "support/annotation_setup.h"
#include "support/temp_dir.h"
#include "velmora_dlg.h"

using velmora::qt::CVelmoraDlg;

// A person draws a box in the image window, then takes it back and brings it again with the
// keys over the image window and the panel's buttons.
class UndoKeysTest : public QObject {
    Q_OBJECT
  private slots:
    void ctrl_z_in_the_image_window_takes_back_the_box_just_drawn() {
        velmora::testing::TempDir dir;
        CVelmoraDlg panel;
        QVERIFY(velmora::testing::open_clip_in_panel(panel, dir.file("clip.avi"), 6, {160, 120}));
        velmora::Workspace& ws = panel.workspace();
        QTRY_VERIFY(ws.media.open);
        QWidget& window = panel.platform().qt_image_window().widget();
        QWidget* undo = panel.control(velmora::kUndo);
        QWidget* redo = panel.control(velmora::kRedo);
        QVERIFY(!undo->isEnabled());

        const auto boxes = [&] {
            const std::lock_guard lock(ws.worker.view_lock());
            return ws.document.sequence()[0].count();
        };
        const QPoint from(window.width() / 5, window.height() / 5);
        const QPoint to(window.width() * 3 / 5, window.height() * 3 / 5);
        velmora::testing::left_drag(window, from, to);
        QTRY_COMPARE(boxes(), 1);
        QTRY_VERIFY(undo->isEnabled());
        QTRY_COMPARE(window.windowTitle(), QString("clip.avi (00000000*)"));

        window.activateWindow();
        QTRY_VERIFY(window.isActiveWindow());
        QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
        QTRY_COMPARE(boxes(), 0);
        QTRY_COMPARE(window.windowTitle(), QString("clip.avi (00000000)"));
        QTRY_VERIFY(redo->isEnabled());
        QVERIFY(!undo->isEnabled());
        QVERIFY(!panel.control(velmora::kGtSave)->isEnabled());

        QTest::mouseClick(redo, Qt::LeftButton);
        QTRY_COMPARE(boxes(), 1);
        QTRY_VERIFY(!redo->isEnabled());
        QTest::mouseClick(undo, Qt::LeftButton);
        QTRY_COMPARE(boxes(), 0);
        window.activateWindow();
        QTRY_VERIFY(window.isActiveWindow());
        QTest::keyClick(&window, Qt::Key_Y, Qt::ControlModifier);
        QTRY_COMPARE(boxes(), 1);

        velmora::testing::set_unsaved(ws.document, false);
        QTest::mouseClick(panel.control(velmora::kExit), Qt::LeftButton);
        QVERIFY(!panel.isVisible());
    }
};

QTEST_MAIN(UndoKeysTest)
#include "undo_keys_test.moc"
