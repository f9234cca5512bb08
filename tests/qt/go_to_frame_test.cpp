#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QSlider>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <functional>
#include <vector>

#include "opened_clip.h"
#include "platform/control_id.h"
#include "support/annotation_setup.h"
#include "support/temp_dir.h"
#include "velmora_dlg.h"
#include "view/worker_pause.h"
#include "window_readback.h"

using velmora::qt::CVelmoraDlg;

namespace {

constexpr int kFrames = 320;
constexpr int kColourStep = 32;

// Frame i is one colour whose channels are the base-8 digits of i: what the image window shows
// tells which frame it is, through the compression of the clip.
std::vector<cv::Mat> index_coded_frames(int count) {
    std::vector<cv::Mat> frames;
    for (int i = 0; i < count; ++i) {
        const auto digit = [i](int place) { return ((i >> (3 * place)) & 7) * kColourStep + 16; };
        frames.emplace_back(48, 64, CV_8UC3, cv::Scalar(digit(0), digit(1), digit(2)));
    }
    return frames;
}

// The frame whose colour the image window shows at its centre.
int frame_shown(QWidget& window) {
    const cv::Scalar colour =
        velmora::testing::shown_at(window, QPoint(window.width() / 2, window.height() / 2));
    int frame = 0;
    for (int place = 2; place >= 0; --place)
        frame = frame * 8 + static_cast<int>(std::lround((colour[place] - 16) / kColourStep));
    return frame;
}

// The user in front of the frame-number question: once it is up, remembers its prompt and
// does `answer` with it.
class FrameNumberUser : public QObject {
  public:
    using Answer = std::function<void(QInputDialog&)>;

    explicit FrameNumberUser(Answer answer) : answer_(std::move(answer)) {
        connect(&timer_, &QTimer::timeout, this, [this] { step(); });
        timer_.start(20);
    }

    const QStringList& prompts() const { return prompts_; }

  private:
    void step() {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || dialog == answered_) return;
        answered_ = dialog;
        prompts_ << dialog->labelText();
        answer_(*dialog);
    }

    Answer answer_;
    QTimer timer_;
    QInputDialog* answered_ = nullptr;
    QStringList prompts_;
};

// Types `text` into the focused spin box of the dialog and presses `key`.
FrameNumberUser::Answer typing(const QString& text, Qt::Key key = Qt::Key_Return) {
    return [text, key](QInputDialog& dialog) {
        QWidget* input = dialog.focusWidget();
        QTest::keyClicks(input, text);
        QTest::keyClick(input, key);
    };
}

QSlider& slider_of(CVelmoraDlg& panel) {
    return *qobject_cast<QSlider*>(panel.control(velmora::kFrameSlider));
}

QLineEdit& frame_field_of(CVelmoraDlg& panel) {
    return *qobject_cast<QLineEdit*>(panel.control(velmora::kFrameNumber));
}

}  // namespace

// A person jumps to a frame by its number in the real panel: Ctrl+G asks for it, or it is
// typed into the frame field.
class GoToFrameTest : public QObject {
    Q_OBJECT
  private slots:
    // As on a desktop, Ctrl and G are let go while the question is up: their releases reach a
    // window the question blocks, which Qt drops. The keys must not stay held.
    void ctrl_g_on_the_panel_shows_the_frame_asked_for() {
        velmora::testing::TempDir dir;
        CVelmoraDlg panel;
        QVERIFY(velmora::testing::open_frames_in_panel(panel, dir.file("clip.avi"),
                                                       index_coded_frames(kFrames)));
        QWidget& window = panel.platform().qt_image_window().widget();
        QTRY_COMPARE(frame_field_of(panel).text(), QString("0"));
        QTRY_COMPARE(frame_shown(window), 0);
        panel.activateWindow();
        QTRY_VERIFY(panel.isActiveWindow());
        QTRY_COMPARE(panel.focusWidget(), &slider_of(panel));

        QWindow* panel_window = panel.windowHandle();
        FrameNumberUser user([panel_window](QInputDialog& dialog) {
            QTest::keyRelease(panel_window, Qt::Key_G, Qt::ControlModifier);
            QTest::keyRelease(panel_window, Qt::Key_Control);
            typing("250")(dialog);
        });
        QTest::keyPress(panel_window, Qt::Key_Control);
        QTest::keyPress(panel_window, Qt::Key_G, Qt::ControlModifier);

        QCOMPARE(user.prompts(), QStringList{"Go to frame (0 - 319):"});
        QTRY_COMPARE(frame_field_of(panel).text(), QString("250"));
        QCOMPARE(slider_of(panel).value(), 250);
        QTRY_COMPARE(window.windowTitle(), QString("clip.avi (00000250)"));
        QTRY_COMPARE(frame_shown(window), 250);
        QTRY_COMPARE(panel.focusWidget(), &slider_of(panel));

        // The hotkeys work as before: no key is taken as still held.
        QTest::keyClick(panel_window, Qt::Key_D);
        QTRY_COMPARE(frame_field_of(panel).text(), QString("251"));
        QTRY_COMPARE(frame_shown(window), 251);
    }

    void ctrl_g_over_the_image_window_and_cancelling_it() {
        velmora::testing::TempDir dir;
        CVelmoraDlg panel;
        QVERIFY(velmora::testing::open_frames_in_panel(panel, dir.file("clip.avi"),
                                                       index_coded_frames(kFrames)));
        QWidget& window = panel.platform().qt_image_window().widget();
        QTRY_COMPARE(frame_field_of(panel).text(), QString("0"));
        window.activateWindow();
        QTRY_VERIFY(window.isActiveWindow());

        {
            FrameNumberUser user(typing("120"));
            QTest::keyClick(&window, Qt::Key_G, Qt::ControlModifier);
            QCOMPARE(user.prompts(), QStringList{"Go to frame (0 - 319):"});
        }
        QTRY_COMPARE(frame_field_of(panel).text(), QString("120"));
        QCOMPARE(slider_of(panel).value(), 120);
        QTRY_COMPARE(frame_shown(window), 120);

        // Escape and Cancel leave everything as it was.
        const struct {
            const char* what;
            FrameNumberUser::Answer answer;
        } cancels[] = {
            {"Escape", typing("7", Qt::Key_Escape)},
            {"Cancel", [](QInputDialog& dialog) { dialog.reject(); }},
        };
        for (const auto& cancel : cancels) {
            FrameNumberUser user(cancel.answer);
            QTest::keyClick(&window, Qt::Key_G, Qt::ControlModifier);
            QVERIFY2(user.prompts().size() == 1, cancel.what);
            QTest::qWait(100);
            QCOMPARE(frame_field_of(panel).text(), QString("120"));
            QCOMPARE(slider_of(panel).value(), 120);
            QCOMPARE(window.windowTitle(), QString("clip.avi (00000120)"));
            QCOMPARE(frame_shown(window), 120);
        }
    }

    // Return in the frame field goes to the typed frame; it does not press Next & Predict,
    // which would carry the box of frame 0 to frame 1.
    void a_number_typed_in_the_frame_field_jumps_there_without_tracking() {
        velmora::testing::TempDir dir;
        CVelmoraDlg panel;
        velmora::Workspace& ws = panel.workspace();
        QVERIFY(velmora::testing::open_frames_in_panel(panel, dir.file("clip.avi"),
                                                       index_coded_frames(kFrames)));
        QWidget& window = panel.platform().qt_image_window().widget();
        QLineEdit& field = frame_field_of(panel);
        QTRY_COMPARE(field.text(), QString("0"));
        {
            const velmora::WorkerPause pause(ws.worker);
            velmora::testing::setup_frame(ws.document, 0)
                .append_new(0, 0, -1, {10, 10, 20, 16}, "car");
            ws.config.hotkey_right = '5';  // a digit may be a hotkey too
        }
        panel.activateWindow();
        QTRY_VERIFY(panel.isActiveWindow());

        // Hotkeys typed there are neither typed nor obeyed: 5 (now the step key) is typed and
        // steps nowhere, Space does not track, the letters are no digits.
        QTest::mouseClick(&field, Qt::LeftButton);
        QTRY_COMPARE(ws.panel.focus(), int(velmora::kFrameNumber));
        QTRY_COMPARE(field.selectedText(), QString("0"));  // typing replaces the number
        QTest::keyClicks(&field, "2");
        for (Qt::Key hotkey :
             {Qt::Key_A, Qt::Key_D, Qt::Key_E, Qt::Key_Q, Qt::Key_S, Qt::Key_W, Qt::Key_Space}) {
            QTest::keyClick(&field, hotkey);
        }
        QTest::keyClicks(&field, "5");
        QCOMPARE(field.text(), QString("25"));
        QTest::qWait(100);
        QCOMPARE(ws.media.current_frame.load(), 0);

        QTest::keyClick(&field, Qt::Key_Return);
        QTRY_COMPARE(field.text(), QString("25"));
        QTRY_COMPARE(window.windowTitle(), QString("clip.avi (00000025)"));
        QTRY_COMPARE(frame_shown(window), 25);
        QCOMPARE(slider_of(panel).value(), 25);
        QTRY_COMPARE(panel.focusWidget(), &slider_of(panel));
        QTest::qWait(200);
        QVERIFY(!ws.busy.tracking_busy);
        QTRY_COMPARE(velmora::testing::frame_rects(ws, 1),
                     velmora::testing::Rects(std::vector<velmora::BoxRect>{}));
        QCOMPARE(ws.media.current_frame.load(), 25);

        // A number past the end goes to the last frame.
        QTest::mouseClick(&field, Qt::LeftButton);
        QTRY_COMPARE(field.selectedText(), QString("25"));
        QTest::keyClicks(&field, "99999999999");
        QTest::keyClick(&field, Qt::Key_Enter);
        QTRY_COMPARE(frame_shown(window), kFrames - 1);
        QTRY_COMPARE(field.text(), QString::number(kFrames - 1));
        QCOMPARE(slider_of(panel).value(), kFrames - 1);

        // Escape or leaving the field puts the shown number back, and nothing moves.
        QTest::mouseClick(&field, Qt::LeftButton);
        QTest::keyClicks(&field, "3");
        QTest::keyClick(&field, Qt::Key_Escape);
        QCOMPARE(field.text(), QString::number(kFrames - 1));
        QVERIFY(panel.isVisible());  // Escape did not close the panel
        QTRY_COMPARE(panel.focusWidget(), &slider_of(panel));
        QTest::mouseClick(&field, Qt::LeftButton);
        QTest::keyClicks(&field, "4");
        QTest::keyClick(&field, Qt::Key_Tab);
        QCOMPARE(field.text(), QString::number(kFrames - 1));
        QTest::qWait(100);
        QCOMPARE(frame_shown(window), kFrames - 1);

        // The field follows every other way of moving.
        QTest::keyClick(&window, Qt::Key_A);
        QTRY_COMPARE(field.text(), QString::number(kFrames - 2));
    }
};

QTEST_MAIN(GoToFrameTest)
#include "go_to_frame_test.moc"
