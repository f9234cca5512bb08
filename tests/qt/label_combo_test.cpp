#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QtTest>

#include <string>
#include <vector>

#include "platform/control_id.h"
#include "velmora_dlg.h"

using velmora::qt::CVelmoraDlg;

namespace {

// The panel's first format; its classes set holds person, dog and diningtable.
constexpr int kPascalVoc = 0;

// Types `text` key by key as a person does, the panel serving its events between the keys.
void type_slowly(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QTest::keyClicks(widget, QString(c));
        QTest::qWait(20);
    }
}

QComboBox& label_combo(CVelmoraDlg& panel) {
    return *qobject_cast<QComboBox*>(panel.control(velmora::kLabelCombo));
}

// The user picks format `index` in the format combo.
void choose_format(CVelmoraDlg& panel, int index) {
    auto* formats = qobject_cast<QComboBox*>(panel.control(velmora::kFormatCombo));
    formats->setCurrentIndex(index);
    emit formats->activated(index);
}

}  // namespace

// The label combo of the real panel as the user types into it and picks from its list.
class LabelComboTest : public QObject {
    Q_OBJECT
  private slots:
    void typing_gives_exactly_what_was_typed() {
        CVelmoraDlg panel;
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        choose_format(panel, kPascalVoc);
        QComboBox& combo = label_combo(panel);
        QTRY_VERIFY(combo.findText("diningtable") >= 0);
        QLineEdit* edit = combo.lineEdit();
        const velmora::Workspace& ws = panel.workspace();
        panel.activateWindow();
        QTRY_VERIFY(panel.isActiveWindow());
        edit->setFocus();
        QTRY_COMPARE(ws.panel.focus(), int(velmora::kLabelCombo));

        for (const QString typed : {"person", "dog", "persons", "Dog"}) {
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
            type_slowly(edit, typed);
            QCOMPARE(edit->text(), typed);
            // The suggestions follow what was typed.
            QCOMPARE(combo.completer()->completionPrefix(), typed);
            QCOMPARE(ws.panel.text(velmora::kLabelCombo), typed.toStdString());
            QCOMPARE(ws.options.label_text, typed.toStdString());
        }
        // Leaving the field keeps the label as typed, also where an item differs only in case.
        panel.control(velmora::kNextAndPredict)->setFocus();
        QTRY_COMPARE(ws.panel.focus(), int(velmora::kNextAndPredict));
        QTest::qWait(50);
        QCOMPARE(edit->text(), QString("Dog"));
        QCOMPARE(ws.panel.text(velmora::kLabelCombo), std::string("Dog"));
        QCOMPARE(combo.count(), 20);
    }

    void choosing_from_the_list_sets_the_label() {
        CVelmoraDlg panel;
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        choose_format(panel, kPascalVoc);
        QComboBox& combo = label_combo(panel);
        const int dog = combo.findText("dog");
        QTRY_VERIFY(dog >= 0);
        combo.lineEdit()->setText("do");

        combo.showPopup();
        QAbstractItemView* list = combo.view();
        QTRY_VERIFY(list->isVisible());
        QTest::qWait(QApplication::doubleClickInterval() + 50);  // a quick click is not a choice
        list->scrollTo(combo.model()->index(dog, 0));
        const QRect item = list->visualRect(combo.model()->index(dog, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(combo.lineEdit()->text(), QString("dog"));
        const velmora::Workspace& ws = panel.workspace();
        QCOMPARE(ws.panel.text(velmora::kLabelCombo), std::string("dog"));
        QCOMPARE(ws.panel.selection(velmora::kLabelCombo), dog);
        QCOMPARE(ws.options.label_text, std::string("dog"));
    }

    // Return reaching the line edit on a label that is no item leaves the label as typed and
    // the list as it was.
    void return_after_a_new_label_keeps_it() {
        CVelmoraDlg panel;
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        choose_format(panel, kPascalVoc);
        QComboBox& combo = label_combo(panel);
        QTRY_COMPARE(combo.count(), 20);
        QLineEdit* edit = combo.lineEdit();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, "zebra2");
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::qWait(50);
        QCOMPARE(edit->text(), QString("zebra2"));
        QCOMPARE(combo.count(), 20);
        QCOMPARE(panel.workspace().panel.text(velmora::kLabelCombo), std::string("zebra2"));
    }

    void a_large_classes_set_shows_all_its_names() {
        constexpr int kNames = 100000;
        CVelmoraDlg panel;
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        std::vector<std::string>& names = panel.workspace().gt_io.formats[kPascalVoc].classes.names;
        names.clear();
        for (int i = 0; i < kNames; ++i)
            names.push_back("class" + std::to_string(i));
        choose_format(panel, kPascalVoc);

        QComboBox& combo = label_combo(panel);
        QTRY_COMPARE(combo.count(), kNames);
        QCOMPARE(combo.itemText(0), QString("class0"));
        QCOMPARE(combo.itemText(kNames - 1), QString("class99999"));
        QCOMPARE(combo.itemData(kNames - 1).toInt(), kNames - 1);
        QCOMPARE(combo.lineEdit()->text(), QString("class0"));
        QCOMPARE(panel.workspace().panel.items(velmora::kLabelCombo).size(), std::size_t(kNames));
    }
};

QTEST_MAIN(LabelComboTest)
#include "label_combo_test.moc"
