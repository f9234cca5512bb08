#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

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

using Rects = std::vector<velmora::BoxRect>;

Rects rects_of(velmora::Workspace& ws) {
    return velmora::testing::frame_rects(ws, 0).value_or(Rects());
}

}  // namespace

// A panel that closed without saving left two boxes; the next panel opening the clip asks
// whether to restore them, and OK brings them back onto the frame shown, unsaved.
class RecoveryQuestionTest : public QObject {
    Q_OBJECT
  private slots:
    void the_next_panel_offers_the_work_back() {
        velmora::testing::TempDir dir;
        const std::string clip = dir.file("clip.avi");
        Rects drawn;
        {
            CVelmoraDlg panel;
            QVERIFY(velmora::testing::open_clip_in_panel(panel, clip, 4, {160, 120}));
            QWidget& window = panel.platform().qt_image_window().widget();
            for (const auto& [from, to] : {std::pair{QPoint(20, 20), QPoint(60, 50)},
                                           std::pair{QPoint(80, 60), QPoint(120, 100)}}) {
                velmora::testing::left_drag(window, from, to);
            }
            QTRY_COMPARE(rects_of(panel.workspace()).size(), std::size_t(2));
            drawn = rects_of(panel.workspace());
        }  // gone without the exit sequence, as when the program dies

        CVelmoraDlg panel;
        velmora::Workspace& ws = panel.workspace();
        QuestionUser user(QMessageBox::Ok);
        QVERIFY(velmora::testing::open_clip_in_panel(panel, clip, 4, {160, 120}));
        QTRY_COMPARE(user.questions().size(), std::size_t(1));
        const QRegularExpression question(
            "^Velmora closed without saving the ground truth of this media \\(2 edits, last at "
            "\\d\\d:\\d\\d\\)\\. Restore them\\?$");
        QVERIFY2(question.match(user.questions().front()).hasMatch(),
                 qPrintable(user.questions().front()));
        QTRY_COMPARE(rects_of(ws), drawn);
        QVERIFY(ws.document.unsaved());
        QTRY_VERIFY(panel.control(velmora::kGtSave)->isEnabled());
        QWidget& window = panel.platform().qt_image_window().widget();
        QTRY_VERIFY(window.windowTitle().endsWith("*)"));
        // The restored box is drawn on the frame shown: its top edge in the box colour.
        QTRY_COMPARE(velmora::testing::shown_at(window, QPoint(40, 20)),
                     ws.colors.color_for(ws.document.sequence()[0].box(0).id));
    }
};

QTEST_MAIN(RecoveryQuestionTest)
#include "recovery_question_test.moc"
