#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "platform/control_id.h"
#include "progress_dialog.h"
#include "support/temp_dir.h"
#include "support/video_fixture.h"
#include "velmora_dlg.h"

using velmora::qt::CVelmoraDlg;

// A person exports a video through the real panel and presses Cancel in the progress dialog.
class ExportProgressTest : public QObject {
    Q_OBJECT
  private slots:
    void cancel_stops_the_export_and_leaves_a_playable_file() {
        constexpr int kFrames = 40;
        velmora::testing::TempDir dir;
        const std::string media = dir.file("clip.avi");
        const std::string target = dir.file("clip_export.avi");
        QVERIFY(velmora::testing::write_video(media, "MJPG",
                                              velmora::testing::moving_scene(kFrames, {64, 48})));

        CVelmoraDlg panel;
        panel.platform().answer_pickers_with([&](const velmora::FileDialogRequest& request) {
            return std::optional<std::string>(request.title == "Open Video" ? media : target);
        });
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QTest::mouseClick(panel.control(velmora::kOpenVideo), Qt::LeftButton);
        QTRY_VERIFY(panel.control(velmora::kSaveAsVideo)->isEnabled());

        // The window keeps serving events during the export: this timer presses Cancel as
        // soon as the progress dialog exists.
        int cancel_clicks = 0;
        QTimer presser;
        presser.setInterval(0);
        connect(&presser, &QTimer::timeout, [&] {
            auto* progress = panel.findChild<velmora::qt::ProgressDialog*>();
            if (!progress) return;
            auto* cancel = progress->findChild<QPushButton*>();
            QVERIFY(cancel);
            cancel->click();
            ++cancel_clicks;
            presser.stop();
        });
        presser.start();
        QTest::mouseClick(panel.control(velmora::kSaveAsVideo), Qt::LeftButton);
        presser.stop();

        QCOMPARE(cancel_clicks, 1);
        QVERIFY(!panel.findChild<velmora::qt::ProgressDialog*>());
        const std::size_t written = velmora::testing::decode_all(target).size();
        QVERIFY2(written >= 1 && written < static_cast<std::size_t>(kFrames),
                 qPrintable(QString("%1 frames written").arg(written)));
        velmora::Workspace& ws = panel.workspace();
        QVERIFY(!ws.busy.busy_export);
        QVERIFY(ws.worker.running());
        QCOMPARE(ws.panel.focus(), int(velmora::kFrameSlider));

        QTest::mouseClick(panel.control(velmora::kExit), Qt::LeftButton);
        QVERIFY(!panel.isVisible());
    }
};

QTEST_MAIN(ExportProgressTest)
#include "export_progress_test.moc"
