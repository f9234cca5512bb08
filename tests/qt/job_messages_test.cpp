#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QSlider>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "left_drag.h"
#include "platform/control_id.h"
#include "support/temp_dir.h"
#include "support/video_fixture.h"
#include "velmora_dlg.h"
#include "window_readback.h"

using velmora::qt::CVelmoraDlg;

namespace {

namespace fs = std::filesystem;

// The format whose separate files are named 00000000.txt, 00000001.txt, ...
constexpr int kDarknetYolo = 1;
// Past the moment a progress box may come up for work that is still running (a few seconds
// into the work at the latest).
constexpr qint64 kLookAfterMilliseconds = 4500;
constexpr qint64 kAnswerTimeoutMilliseconds = 1500;

enum class Answer { Return, Space, Click };

QMessageBox* visible_message_box() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box && box->isVisible()) return box;
    }
    return nullptr;
}

// A progress box, or any other modal window that is not a message.
bool other_modal_window_visible() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->isModal() && !qobject_cast<QMessageBox*>(widget)) {
            return true;
        }
    }
    return false;
}

// What the user met in the first message box of a command.
struct MessageSeen {
    QString text;
    bool on_top = false;            // it was the modal window taking input
    bool progress_visible = false;  // a progress box (or another modal window) showed too
    bool answered = false;          // the user's key or click closed it
    int further_messages = 0;       // boxes that came after it
};

// The user in front of the first message box a command brings up: waits past the moment a
// progress box of the job would show, looks at the screen, then answers with a key to the
// window that has the keyboard focus or a click on OK, both through the window system as a
// person's input goes. A box that the answer did not close is closed from here, so that the
// command returns and the test can report it; so are any further boxes.
class MessageUser : public QObject {
  public:
    explicit MessageUser(Answer answer) : answer_(answer) {
        connect(&timer_, &QTimer::timeout, this, [this] { step(); });
        timer_.start(20);
    }

    const MessageSeen& seen() const { return seen_; }

  private:
    void step() {
        QMessageBox* box = visible_message_box();
        if (!answering_) {
            if (!box) return;
            if (!clock_.isValid()) clock_.start();
            if (clock_.elapsed() < kLookAfterMilliseconds) return;
            seen_.text = box->text();
            seen_.on_top = QApplication::activeModalWidget() == box;
            seen_.progress_visible = other_modal_window_visible();
            answer(*box);
            answering_ = true;
            // The box is still there (its event loop runs this), only hidden once answered.
            seen_.answered = !box->isVisible();
            answered_box_ = seen_.answered ? nullptr : box;
            clock_.restart();
            return;
        }
        if (!box) {
            if (answered_box_ && clock_.elapsed() <= kAnswerTimeoutMilliseconds) {
                seen_.answered = true;
            }
            answered_box_ = nullptr;
        } else if (box != answered_box_) {
            ++seen_.further_messages;
            box->done(QMessageBox::Ok);
        } else if (clock_.elapsed() > kAnswerTimeoutMilliseconds) {
            box->done(QMessageBox::Ok);
            answered_box_ = nullptr;
        }
    }

    void answer(QMessageBox& box) {
        if (answer_ == Answer::Click) {
            QAbstractButton* ok = box.button(QMessageBox::Ok);
            QTest::mouseClick(box.windowHandle(), Qt::LeftButton, {},
                              ok->mapTo(&box, ok->rect().center()));
            return;
        }
        QWindow* focused = QGuiApplication::focusWindow();
        QTest::keyClick(focused ? focused : box.windowHandle(),
                        answer_ == Answer::Return ? Qt::Key_Return : Qt::Key_Space);
    }

    Answer answer_;
    QTimer timer_;
    QElapsedTimer clock_;
    bool answering_ = false;
    QMessageBox* answered_box_ = nullptr;
    MessageSeen seen_;
};

// A folder where the file `name` cannot be created: a folder of that name is in the way.
std::string folder_blocking(const velmora::testing::TempDir& dir, const std::string& folder,
                            const std::string& name) {
    const fs::path path = dir.path() / folder;
    fs::create_directories(path / name);
    return path.string();
}

}  // namespace

Q_DECLARE_METATYPE(Answer)

// A command that fails while its work runs shows its message on top, with no progress box in
// front of it, and the message closes with the keyboard or the mouse; nothing annotated is
// lost.
class JobMessagesTest : public QObject {
    Q_OBJECT
  private slots:
    void failure_messages_come_up_answerable_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("expected");
        QTest::newRow("GT Save As, Return")
            << int(velmora::kGtSaveAs) << Answer::Return << "Save failed: cannot replace";
        QTest::newRow("GT Save As, click")
            << int(velmora::kGtSaveAs) << Answer::Click << "Save failed: cannot replace";
        QTest::newRow("GT Save, Space")
            << int(velmora::kGtSave) << Answer::Space << "Save failed: cannot replace";
        QTest::newRow("GT Load, Return") << int(velmora::kGtLoad) << Answer::Return
                                         << "1 of 1 ground-truth files could not be read";
        QTest::newRow("as Images, Return")
            << int(velmora::kSaveAsImages) << Answer::Return << "Save failed: cannot write";
        QTest::newRow("as Images, click")
            << int(velmora::kSaveAsImages) << Answer::Click << "Save failed: cannot write";
        QTest::newRow("SaveAs Video, click")
            << int(velmora::kSaveAsVideo) << Answer::Click << "Save failed: cannot create";
        QTest::newRow("Media Crop, Return")
            << int(velmora::kMediaCrop) << Answer::Return << "Invalid crop range: 3 ~ 1";
    }

    void failure_messages_come_up_answerable() {
        QFETCH(int, command);
        QFETCH(Answer, answer);
        QFETCH(QString, expected);

        velmora::testing::TempDir dir;
        const std::string video = dir.file("clip.avi");
        QVERIFY(velmora::testing::write_video(video, "MJPG",
                                              velmora::testing::moving_scene(6, {160, 120})));
        std::map<std::string, std::string> answers = {{"Open Video", video}};
        CVelmoraDlg panel;
        velmora::Workspace& ws = panel.workspace();
        panel.platform().answer_pickers_with([&](const velmora::FileDialogRequest& request) {
            const auto it = answers.find(request.title);
            return it == answers.end() ? std::nullopt : std::optional<std::string>(it->second);
        });
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        auto* formats = qobject_cast<QComboBox*>(panel.control(velmora::kFormatCombo));
        formats->setCurrentIndex(kDarknetYolo);
        emit formats->activated(kDarknetYolo);
        // Boxes without object IDs: the format keeps none, and saving would ask about them
        // before the failure this test is about.
        QWidget* box_label = panel.control(velmora::kLabelModeBoxLabel);
        QTest::mouseClick(box_label, Qt::LeftButton, {}, {8, box_label->height() / 2});
        QCOMPARE(ws.options.label_mode.load(), int(velmora::kBoxLabel));
        QTest::mouseClick(panel.control(velmora::kOpenVideo), Qt::LeftButton);
        QWidget& window = panel.platform().qt_image_window().widget();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // A box to lose (GT Load would first ask whether it may be discarded).
        if (command != velmora::kGtLoad) {
            velmora::testing::left_drag(window, {20, 20}, {60, 50});
            QTRY_COMPARE(velmora::testing::frame_rects(ws, 0)->size(), std::size_t(1));
        }

        QString expected_path;
        switch (command) {
            case velmora::kGtSaveAs:
                answers["GT Save As"] = folder_blocking(dir, "gt", "00000000.txt");
                expected_path = QString::fromStdString(dir.file("gt/00000000.txt"));
                break;
            case velmora::kGtSave: {
                // Saved once; then the file is replaced by a folder and the frame changed.
                answers["GT Save As"] = dir.file("gt");
                fs::create_directory(dir.file("gt"));
                QTest::mouseClick(panel.control(velmora::kGtSaveAs), Qt::LeftButton);
                QVERIFY(!ws.document.unsaved());
                fs::remove(dir.file("gt/00000000.txt"));
                fs::create_directory(dir.file("gt/00000000.txt"));
                velmora::testing::left_drag(window, {80, 60}, {120, 100});
                QTRY_COMPARE(velmora::testing::frame_rects(ws, 0)->size(), std::size_t(2));
                QTRY_VERIFY(panel.control(velmora::kGtSave)->isEnabled());
                expected_path = QString::fromStdString(dir.file("gt/00000000.txt"));
                break;
            }
            case velmora::kGtLoad:
                fs::create_directory(dir.file("bad"));
                dir.write("bad/00000000.txt", "0 0.5 0.5 0.2\n");
                answers["GT Load"] = dir.file("bad");
                break;
            case velmora::kSaveAsImages:
                answers["as Images"] = folder_blocking(dir, "images", "00000000.png");
                expected_path = QString::fromStdString(dir.file("images/00000000.png"));
                break;
            case velmora::kSaveAsVideo:
                fs::create_directory(dir.file("clip_gt.avi"));
                answers["SaveAs Video"] = dir.file("clip_gt.avi");
                expected_path = QString::fromStdString(dir.file("clip_gt.avi"));
                break;
            case velmora::kMediaCrop: {
                auto* slider = qobject_cast<QSlider*>(panel.control(velmora::kFrameSlider));
                auto* frame_number = qobject_cast<QLineEdit*>(panel.control(velmora::kFrameNumber));
                slider->setValue(3);
                QTRY_COMPARE(frame_number->text(), QString("3"));
                QTest::mouseClick(panel.control(velmora::kSetBegin), Qt::LeftButton);
                slider->setValue(1);
                QTRY_COMPARE(frame_number->text(), QString("1"));
                QTest::mouseClick(panel.control(velmora::kSetEnd), Qt::LeftButton);
                break;
            }
        }
        const bool had_unsaved = ws.document.unsaved();
        const std::optional<std::vector<velmora::BoxRect>> boxes =
            velmora::testing::frame_rects(ws, 0);
        QVERIFY(boxes);

        MessageUser user(answer);
        QTest::mouseClick(panel.control(command), Qt::LeftButton);

        const MessageSeen& seen = user.seen();
        QVERIFY2(seen.text.startsWith(expected), qPrintable(seen.text));
        if (!expected_path.isEmpty())
            QVERIFY2(seen.text.contains(expected_path), qPrintable(seen.text));
        QVERIFY2(seen.on_top, "the message was not the window taking input");
        QVERIFY2(!seen.progress_visible, "a progress box showed over the message");
        QVERIFY2(seen.answered, "the answer did not close the message");
        QCOMPARE(seen.further_messages, 0);
        QVERIFY(!visible_message_box());
        QVERIFY(!other_modal_window_visible());

        // The panel goes on as before: nothing busy, nothing annotated lost.
        QVERIFY(!ws.busy.busy_export);
        QVERIFY(!ws.busy.busy_gt);
        if (command != velmora::kGtLoad) {
            QCOMPARE(ws.document.unsaved(), had_unsaved);
            QTRY_COMPARE(velmora::testing::frame_rects(ws, 0), boxes);
        }
    }
};

QTEST_MAIN(JobMessagesTest)
#include "job_messages_test.moc"
