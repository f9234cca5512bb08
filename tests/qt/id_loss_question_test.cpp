#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "left_drag.h"
#include "opened_clip.h"
#include "platform/control_id.h"
#include "question_user.h"
#include "support/temp_dir.h"
#include "velmora_dlg.h"
#include "window_readback.h"

using velmora::qt::CVelmoraDlg;
using velmora::testing::QuestionUser;

namespace {

namespace fs = std::filesystem;

// "darknet yolo" in the example configuration: class ids, no object IDs.
constexpr int kDarknetYolo = 1;

}  // namespace

// Boxes that carry object IDs, saved in a format that keeps none: the panel asks first, and
// only Yes writes the files.
class IdLossQuestionTest : public QObject {
    Q_OBJECT
  private slots:
    void save_as_asks_before_dropping_ids_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("saved");
        // The buttons travel as int because the column is declared so; the test casts them back to
        // a StandardButton. The row called "No" presses the box's Cancel button.
        QTest::newRow("No writes nothing") << int(QMessageBox::Cancel) << false;
        QTest::newRow("Yes saves") << int(QMessageBox::Ok) << true;
    }

    void save_as_asks_before_dropping_ids() {
        QFETCH(int, button);
        QFETCH(bool, saved);

        velmora::testing::TempDir dir;
        CVelmoraDlg panel;
        velmora::Workspace& ws = panel.workspace();
        const std::string clip = dir.file("clip.avi");
        QVERIFY(velmora::testing::open_clip_in_panel(panel, clip, 4, {160, 120}));
        auto* formats = qobject_cast<QComboBox*>(panel.control(velmora::kFormatCombo));
        formats->setCurrentIndex(kDarknetYolo);
        emit formats->activated(kDarknetYolo);
        QCOMPARE(ws.options.format_index, kDarknetYolo);

        // Two boxes drawn with AutoID: person #0 and person #1.
        QWidget& window = panel.platform().qt_image_window().widget();
        for (const auto& [from, to] : {std::pair{QPoint(20, 20), QPoint(60, 50)},
                                       std::pair{QPoint(80, 60), QPoint(120, 100)}}) {
            velmora::testing::left_drag(window, from, to);
        }
        QTRY_COMPARE(velmora::testing::frame_rects(ws, 0)
                         .value_or(velmora::testing::Rects::value_type())
                         .size(),
                     std::size_t(2));

        const std::string folder = dir.file("gt");
        fs::create_directory(folder);
        int folder_requests = 0;
        panel.platform().answer_pickers_with([&](const velmora::FileDialogRequest& request) {
            if (request.title != "GT Save As") return std::optional<std::string>();
            ++folder_requests;
            return std::optional<std::string>(folder);
        });

        QuestionUser user{static_cast<QMessageBox::StandardButton>(button)};
        QTest::mouseClick(panel.control(velmora::kGtSaveAs), Qt::LeftButton);

        QCOMPARE(user.questions(),
                 std::vector<QString>{"1. darknet yolo keeps no object IDs: 2 objects will lose "
                                      "theirs. Save anyway?"});
        QCOMPARE(folder_requests, saved ? 1 : 0);
        QCOMPARE(fs::exists(dir.file("gt/00000000.txt")), saved);
        QCOMPARE(ws.document.unsaved(), !saved);
        if (saved) {
            const std::string lines = velmora::testing::read_file(dir.file("gt/00000000.txt"));
            QCOMPARE(std::count(lines.begin(), lines.end(), '\n'), 2);
        }
    }
};

QTEST_MAIN(IdLossQuestionTest)
#include "id_loss_question_test.moc"
