#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QSlider>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <string>
#include <thread>

#include "left_drag.h"
#include "opened_clip.h"
#include "platform/control_id.h"
#include "status_label.h"
#include "support/temp_dir.h"
#include "velmora_dlg.h"
#include "window_readback.h"

using velmora::qt::CVelmoraDlg;
using velmora::qt::StatusLabel;

namespace {

const QString kNothingToTrack =
    "Nothing to track on this frame: draw boxes, or double-click a box to select its trajectory.";

StatusLabel* status_of(const CVelmoraDlg& panel) {
    return qobject_cast<StatusLabel*>(panel.control(velmora::kStatusLine));
}

// What a message box looked like while it was up.
struct BoxSeen {
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool seen = false;
};

// Runs `show`, which brings up one message box; the user reads it and closes it.
BoxSeen look_at_message_box(const std::function<void()>& show) {
    BoxSeen seen;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        seen = {box->text(), box->icon(), true};
        box->done(QMessageBox::Cancel);
    });
    timer.start(20);
    show();
    return seen;
}

}  // namespace

// The line at the bottom of the real panel says what the last command did.
class StatusLineTest : public QObject {
    Q_OBJECT
  private slots:
    void the_bottom_row_holds_a_line_that_long_texts_do_not_widen() {
        CVelmoraDlg panel;
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        StatusLabel* status = status_of(panel);
        QVERIFY(status);
        QCOMPARE(status->accessibleName(), QString("Status"));
        QCOMPARE(status->text(), QString());
        for (int id : panel.workspace().panel.ids()) {
            if (id == velmora::kStatusLine) continue;
            QVERIFY2(panel.control(id)->geometry().bottom() < status->geometry().top(),
                     qPrintable(QString("control %1 is not above the status line").arg(id)));
        }
        // Under both columns.
        QCOMPARE(status->geometry().left(), panel.control(velmora::kSaveSettings)->x());
        QCOMPARE(status->geometry().right(), panel.control(velmora::kExit)->geometry().right());

        const QSize size = panel.size();
        const std::string long_text =
            "Exported 795 frames to /home/someone/projects/ground-truth/a folder with a long "
            "name/another folder inside it/a third folder/and one more with a long name/"
            "vtest_gt.avi";
        std::thread worker(
            [&] { panel.workspace().panel.set_text(velmora::kStatusLine, long_text); });
        worker.join();
        const QString expected = QString::fromStdString(long_text);
        QTRY_COMPARE(status->full_text(), expected);
        QCOMPARE(status->toolTip(), expected);
        const QStringList lines = status->text().split('\n');
        QCOMPARE(lines.size(), StatusLabel::kLines);
        QVERIFY2(lines.back().endsWith(QChar(0x2026)), qPrintable(status->text()));
        QVERIFY(lines.front().startsWith("Exported 795"));
        for (const QString& line : lines)
            QVERIFY(status->fontMetrics().horizontalAdvance(line) <=
                    status->contentsRect().width());
        QCOMPARE(panel.size(), size);

        // The hint of an empty tracking pass is read whole, in the lines the panel has.
        panel.workspace().panel.set_text(velmora::kStatusLine, kNothingToTrack.toStdString());
        QTRY_COMPARE(status->full_text(), kNothingToTrack);
        QVERIFY2(status->text().count('\n') < StatusLabel::kLines, qPrintable(status->text()));
        QCOMPARE(status->text().simplified(), kNothingToTrack);
        QCOMPARE(panel.size(), size);
        QVERIFY(status->height() >= StatusLabel::kLines * status->fontMetrics().lineSpacing());
    }

    void enter_on_a_frame_without_boxes_says_why_nothing_was_tracked() {
        velmora::testing::TempDir dir;
        CVelmoraDlg panel;
        QVERIFY(velmora::testing::open_clip_in_panel(panel, dir.file("clip.avi"), 5, {160, 120}));
        auto* slider = qobject_cast<QSlider*>(panel.control(velmora::kFrameSlider));
        QTRY_VERIFY(slider->isEnabled());
        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_Return);
        auto* frame_field = qobject_cast<QLineEdit*>(panel.control(velmora::kFrameNumber));
        QTRY_COMPARE(frame_field->text(), QString("1"));
        QTRY_COMPARE(status_of(panel)->full_text(), kNothingToTrack);
        QCOMPARE(status_of(panel)->toolTip(), kNothingToTrack);

        // The button does the same.
        QTest::mouseClick(panel.control(velmora::kNextAndPredict), Qt::LeftButton);
        QTRY_COMPARE(frame_field->text(), QString("2"));
        QCOMPARE(status_of(panel)->full_text(), kNothingToTrack);
        QVERIFY(panel.platform().qt_image_window().widget().isVisible());
    }

    void a_box_drawn_with_the_mouse_is_named_by_its_label_and_id() {
        velmora::testing::TempDir dir;
        CVelmoraDlg panel;
        QVERIFY(velmora::testing::open_clip_in_panel(panel, dir.file("clip.avi"), 4, {160, 120}));
        velmora::Workspace& ws = panel.workspace();
        auto* label = qobject_cast<QComboBox*>(panel.control(velmora::kLabelCombo));
        label->lineEdit()->selectAll();
        QTest::keyClicks(label->lineEdit(), "dog");
        QCOMPARE(ws.panel.text(velmora::kLabelCombo), std::string("dog"));

        QWidget& window = panel.platform().qt_image_window().widget();
        for (int i = 0; i < 2; ++i) {
            const int left = 10 + 70 * i;
            velmora::testing::left_drag(window, QPoint(left, 30), QPoint(left + 50, 80));
            QTRY_COMPARE(status_of(panel)->full_text(), QString("New box: dog%1").arg(i));
        }
        QTRY_COMPARE(velmora::testing::frame_rects(ws, 0)->size(), std::size_t{2});
    }

    void a_passing_text_clears_after_its_time_and_never_takes_a_newer_one_along() {
        CVelmoraDlg panel;
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        velmora::PanelModel& model = panel.workspace().panel;
        StatusLabel* status = status_of(panel);

        model.set_passing_text(velmora::kStatusLine, "Saved 3 files", 200);
        QTRY_COMPARE(status->full_text(), QString("Saved 3 files"));
        model.set_passing_text(velmora::kStatusLine, "Saved clip.xml", 3000);
        QTRY_COMPARE(status->full_text(), QString("Saved clip.xml"));
        QTest::qWait(800);  // well past the end of the first text's time
        QCOMPARE(status->full_text(), QString("Saved clip.xml"));
        QTRY_COMPARE_WITH_TIMEOUT(status->full_text(), QString(), 8000);
        QCOMPARE(status->toolTip(), QString());

        // A lasting text stays.
        model.set_text(velmora::kStatusLine, kNothingToTrack.toStdString());
        QTest::qWait(400);
        QCOMPARE(status->full_text(), kNothingToTrack);
    }

    void message_boxes_show_the_icon_of_what_they_say() {
        CVelmoraDlg panel;
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        velmora::qt::QtPlatform& platform = panel.platform();

        // Opening a file that is not there, as the user does it.
        velmora::testing::TempDir dir;
        const std::string missing = dir.file("missing.avi");
        platform.answer_pickers_with(
            [&](const velmora::FileDialogRequest&) { return std::optional<std::string>(missing); });
        const BoxSeen failed = look_at_message_box(
            [&] { QTest::mouseClick(panel.control(velmora::kOpenVideo), Qt::LeftButton); });
        QVERIFY(failed.seen);
        QCOMPARE(failed.text, QString::fromStdString("Failed: can't open missing.avi"));
        QCOMPARE(failed.icon, QMessageBox::Warning);

        struct Case {
            const char* text;
            QMessageBox::Icon icon;
        };
        for (const Case& c :
             {Case{"Number of boxes exceeds the tracking limit (100)!", QMessageBox::Warning},
              Case{"There is no data to save!", QMessageBox::Information}}) {
            const BoxSeen seen = look_at_message_box([&] { platform.message_box(c.text); });
            QVERIFY2(seen.seen, c.text);
            QCOMPARE(seen.text, QString(c.text));
            QCOMPARE(seen.icon, c.icon);
        }

        bool answer = true;
        const BoxSeen question = look_at_message_box(
            [&] { answer = platform.ask_ok_cancel("Exit program? There is unsaved changes."); });
        QVERIFY(question.seen);
        QCOMPARE(question.icon, QMessageBox::Question);
        QVERIFY(!answer);  // closed with Cancel
    }
};

QTEST_MAIN(StatusLineTest)
#include "status_line_test.moc"
