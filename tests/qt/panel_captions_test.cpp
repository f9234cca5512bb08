#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include "app/help_and_about.h"
#include "platform/control_id.h"
#include "question_user.h"
#include "velmora_dlg.h"

using velmora::qt::CVelmoraDlg;

namespace {

// The visible label nearest to the left of `widget` on its row, or nullptr.
QLabel* label_left_of(CVelmoraDlg& panel, QWidget& widget) {
    const QRect field = widget.geometry();
    QLabel* nearest = nullptr;
    for (QLabel* label : panel.findChildren<QLabel*>()) {
        const QRect at = label->geometry();
        const bool same_row = at.center().y() >= field.top() && at.center().y() <= field.bottom();
        if (!label->isVisible() || !same_row || at.right() >= field.left()) continue;
        if (!nearest || at.right() > nearest->geometry().right()) nearest = label;
    }
    return nearest;
}

}  // namespace

// What the panel shows beside its read-only fields, and its Help button.
class PanelCaptionsTest : public QObject {
    Q_OBJECT
  private slots:
    void each_field_has_its_caption_beside_it() {
        CVelmoraDlg panel;
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        const QRect combo = panel.control(velmora::kFormatCombo)->geometry();
        const struct {
            int id;
            const char* caption;
            const char* accessible_name;
        } fields[] = {
            {velmora::kFrameNumber, "Frame", "Frame number"},
            {velmora::kPointerPosition, "Pointer", "Pointer position"},
            {velmora::kBoxRectangle, "Box", "Box rectangle"},
        };
        for (const auto& field : fields) {
            QWidget* widget = panel.control(field.id);
            QVERIFY(widget);
            QLabel* caption = label_left_of(panel, *widget);
            QVERIFY2(caption, field.caption);
            QCOMPARE(caption->text(), QString(field.caption));
            QCOMPARE(widget->accessibleName(), QString(field.accessible_name));
            // In the column of the combos, which sets the panel's width: the captions do not
            // widen the panel.
            QCOMPARE(widget->geometry().left(), combo.left());
            QCOMPARE(widget->geometry().right(), combo.right());
        }
    }

    void the_help_button_shows_the_help_of_f1() {
        CVelmoraDlg panel;
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        auto* help = qobject_cast<QPushButton*>(panel.control(velmora::kHelpButton));
        QVERIFY(help);
        QCOMPARE(help->text(), QString("Help"));
        QVERIFY(help->isEnabled());

        velmora::testing::QuestionUser user(QMessageBox::Ok);
        QTest::mouseClick(help, Qt::LeftButton);
        QTRY_COMPARE(user.questions().size(), std::size_t{1});
        QTest::keyClick(&panel, Qt::Key_F1);
        QTRY_COMPARE(user.questions().size(), std::size_t{2});
        const QString text = QString::fromStdString(velmora::help_text());
        QCOMPARE(user.questions()[0], text);
        QCOMPARE(user.questions()[1], text);
    }
};

QTEST_MAIN(PanelCaptionsTest)
#include "panel_captions_test.moc"
