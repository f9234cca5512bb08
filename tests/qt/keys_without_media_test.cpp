#include <QApplication>
#include <QMessageBox>
#include <QtTest>

#include <optional>

#include "platform/control_id.h"
#include "question_user.h"
#include "velmora_dlg.h"

using velmora::qt::CVelmoraDlg;

// The panel before any media is open, as a person presses keys on it.
class KeysWithoutMediaTest : public QObject {
    Q_OBJECT
  private slots:
    // Space is the Next & Predict key: with nothing to track it presses no other button.
    void space_presses_no_button() {
        CVelmoraDlg panel;
        int pickers = 0;
        panel.platform().answer_pickers_with([&](const velmora::FileDialogRequest&) {
            ++pickers;
            return std::optional<std::string>();
        });
        velmora::testing::QuestionUser user(QMessageBox::Ok);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        panel.activateWindow();
        QTRY_VERIFY(panel.isActiveWindow());
        // Where the focus is at start, and on the buttons that would open or show something.
        QTest::keyClick(panel.focusWidget(), Qt::Key_Space);
        QTest::qWait(50);
        QCOMPARE(pickers, 0);
        for (int id : {velmora::kOpenVideo, velmora::kOpenImageFolder, velmora::kHelpButton,
                       velmora::kExit}) {
            QWidget* button = panel.control(id);
            button->setFocus();
            QTRY_COMPARE(panel.workspace().panel.focus(), id);
            QTest::keyClick(button, Qt::Key_Space);
            QTest::qWait(50);
            QCOMPARE(pickers, 0);
            QVERIFY(user.questions().empty());
            QVERIFY(panel.isVisible());
        }

        // Tab still moves on, and a click still opens.
        QWidget* open = panel.control(velmora::kOpenVideo);
        open->setFocus();
        QTRY_COMPARE(panel.focusWidget(), open);
        QTest::keyClick(open, Qt::Key_Tab);
        QCOMPARE(panel.focusWidget(), panel.control(velmora::kOpenImageFolder));
        QTest::mouseClick(open, Qt::LeftButton);
        QCOMPARE(pickers, 1);
    }
};

QTEST_MAIN(KeysWithoutMediaTest)
#include "keys_without_media_test.moc"
