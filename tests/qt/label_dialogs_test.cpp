/*
 * Drives the label selector and the label ID editor with simulated keys and clicks, then checks
 * what they show, when they close and which values they give back. A test builds a dialog from a
 * values struct, waits until its window is exposed, acts on child widgets looked up by object
 * name, and reads result() and values() after the dialog has closed. The last test goes through
 * the platform object instead, with a worker thread asking for the dialogs while this thread runs
 * the event loop and plays the user.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <thread>

#include "dlg_label.h"
#include "dlg_label_simple.h"
#include "qt_platform.h"

using velmora::LabelIdValues;
using velmora::LabelSelectorValues;
using velmora::qt::DlgLabel;
using velmora::qt::DlgLabelSimple;

namespace {

// Tests count on both the order and the length: digit 3 means "truck" at index 2, 5 is the last
// valid digit and 7 has no label.
const std::vector<std::string> kFive = {"car", "bus", "truck", "person", "bike"};

// The object names in the dialogs are part of what these tests rely on. A renamed or retyped child
// ends the whole test program through qFatal, so callers use the pointer without a null check.
template <typename T>
T* child(QWidget& parent, const char* name) {
    T* found = parent.findChild<T*>(name);
    if (!found) qFatal("no child %s", name);
    return found;
}

QStringList texts(const QListWidget& list) {
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.item(i)->text();
    return out;
}

// Answers the next message box that comes up and records its text.
void answer_next_message_box(QString& text) {
    // This has to be called before the code that opens the box, because that code blocks until the
    // box is closed; the timer then fires inside the box's own event loop. The lambda writes
    // through a reference, so the string must still exist when the timer fires.
    QTimer::singleShot(50, [&text] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            text = box->text();
            box->accept();
        }
    });
}

}  // namespace

// The label dialogs as the user meets them: focus, keys, list and OK / Cancel.
class LabelDialogsTest : public QObject {
    Q_OBJECT
  private slots:
    void selector_numbers_the_labels_and_starts_in_the_text() {
        DlgLabel dialog(LabelSelectorValues{kFive, "car", true});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), QString("Label Selector"));
        QCOMPARE(texts(*child<QListWidget>(dialog, "numbers")),
                 QStringList({"1", "2", "3", "4", "5"}));
        QCOMPARE(texts(*child<QListWidget>(dialog, "labels")),
                 QStringList({"car", "bus", "truck", "person", "bike"}));
        auto* text = child<QLineEdit>(dialog, "text");
        // focusWidget() tells which child holds the focus within this window, so the check does
        // not need the window to be the active one.
        QCOMPARE(dialog.focusWidget(), text);
        // The whole text is selected, so the first key typed replaces the old label.
        QCOMPARE(text->selectedText(), QString("car"));
        QVERIFY(child<QCheckBox>(dialog, "auto_id")->isChecked());
    }

    void a_digit_on_an_empty_text_picks_that_label_at_once() {
        DlgLabel dialog(LabelSelectorValues{kFive, "", false});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* text = child<QLineEdit>(dialog, "text");

        // A digit beyond the list must not close the dialog. The text is cleared afterwards
        // because only an empty text lets the next digit pick.
        QTest::keyClick(text, Qt::Key_7);  // only five labels
        QVERIFY(dialog.isVisible());
        text->clear();
        QTest::keyClick(text, Qt::Key_3, Qt::KeypadModifier);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Digits count from 1 and the list from 0, so 3 gives kFive[2].
        QCOMPARE(dialog.values().text, std::string("truck"));
        QCOMPARE(dialog.values().auto_id, false);

        // The list has the focus: the main-row digit still picks.
        DlgLabel again(LabelSelectorValues{kFive, "", true});
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QTest::keyClick(child<QListWidget>(again, "labels"), Qt::Key_5);
        QCOMPARE(again.result(), int(QDialog::Accepted));
        QCOMPARE(again.values().text, std::string("bike"));
    }

    // When the 2 arrives the text is already "bus", so it is appended. Were it taken as a pick,
    // the dialog would close with label 2, which is "bus" without the digit.
    void digits_typed_after_text_stay_text() {
        DlgLabel dialog(LabelSelectorValues{kFive, "", true});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* text = child<QLineEdit>(dialog, "text");
        QTest::keyClicks(text, "bus2");
        QVERIFY(dialog.isVisible());
        QCOMPARE(text->text(), QString("bus2"));
        // Space toggles the box from the initial true to false, which shows that values() reports
        // the user's change and not the value passed in.
        QTest::keyClick(child<QCheckBox>(dialog, "auto_id"), Qt::Key_Space);
        QTest::keyClick(text, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.values().text, std::string("bus2"));
        QCOMPARE(dialog.values().auto_id, false);
    }

    void the_list_fills_the_text_and_a_double_click_chooses() {
        // "x" is not in the list, so the texts checked below can only have come from the list.
        DlgLabel dialog(LabelSelectorValues{kFive, "x", true});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* labels = child<QListWidget>(dialog, "labels");
        auto* text = child<QLineEdit>(dialog, "text");
        labels->setCurrentRow(3);
        QCOMPARE(text->text(), QString("person"));
        QCOMPARE(text->selectedText(), QString("person"));

        // visualItemRect() gives viewport coordinates, which is why the clicks go to the viewport
        // and not to the list widget.
        const QRect item = labels->visualItemRect(labels->item(1));
        QTest::mouseClick(labels->viewport(), Qt::LeftButton, {}, item.center());
        QTest::mouseDClick(labels->viewport(), Qt::LeftButton, {}, item.center());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.values().text, std::string("bus"));
    }

    // The focus moving into the list picks nothing; a key or click in the list does.
    void typed_text_survives_the_focus_moving_into_the_list() {
        DlgLabel dialog(LabelSelectorValues{kFive, "", true});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.activateWindow();
        // Moving the focus by Tab keys is tried in an active window, as it would be for a user.
        QTRY_VERIFY(dialog.isActiveWindow());
        auto* labels = child<QListWidget>(dialog, "labels");
        auto* text = child<QLineEdit>(dialog, "text");
        QTest::keyClicks(text, "van");
        QTest::keyClick(text, Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_COMPARE(dialog.focusWidget(), labels);
        QCOMPARE(text->text(), QString("van"));
        // Return in the list accepts the typed "van", as no item was picked on the way there.
        QTest::keyClick(labels, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.values().text, std::string("van"));

        DlgLabel again(LabelSelectorValues{kFive, "", true});
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        again.activateWindow();
        QTRY_VERIFY(again.isActiveWindow());
        labels = child<QListWidget>(again, "labels");
        text = child<QLineEdit>(again, "text");
        QTest::keyClicks(text, "van");
        QTest::keyClick(text, Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_COMPARE(again.focusWidget(), labels);
        QTest::keyClick(labels, Qt::Key_Down);
        QVERIFY(text->text() != QString("van"));
        // Which row Down lands on is left open; the test only needs the text and the selected item
        // to agree, and keeps the label for the steps below.
        const QString by_key = text->text();
        QCOMPARE(labels->selectedItems().value(0)->text(), by_key);
        // Clicking the selected item again after typing puts it back into the text.
        QTest::keyClicks(text, "x");
        const QRect selected = labels->visualItemRect(labels->selectedItems().value(0));
        // The item is already selected, so this click changes no selection. The text has to be
        // filled by the click itself, not just by a change of row.
        QTest::mouseClick(labels->viewport(), Qt::LeftButton, {}, selected.center());
        QCOMPARE(text->text(), by_key);
        QTest::keyClick(labels, Qt::Key_Return);
        QCOMPARE(again.values().text, by_key.toStdString());
    }

    // An ID of -1 stands for a box without one: it is shown as "-1", but the focus starts in the
    // label. With ID 4 the focus starts in the ID field with its text selected, ready to be
    // overtyped.
    void editor_starts_in_the_id_only_for_a_box_with_an_id() {
        DlgLabelSimple without_id(LabelIdValues{"car", -1, false});
        without_id.show();
        QVERIFY(QTest::qWaitForWindowExposed(&without_id));
        QCOMPARE(without_id.windowTitle(), QString("Label ID Editor"));
        QCOMPARE(without_id.focusWidget(), child<QLineEdit>(without_id, "label"));
        QCOMPARE(child<QLineEdit>(without_id, "id")->text(), QString("-1"));

        DlgLabelSimple with_id(LabelIdValues{"car", 4, true});
        with_id.show();
        QVERIFY(QTest::qWaitForWindowExposed(&with_id));
        auto* id = child<QLineEdit>(with_id, "id");
        QCOMPARE(with_id.focusWidget(), id);
        QCOMPARE(id->selectedText(), QString("4"));
        QVERIFY(child<QCheckBox>(with_id, "difficult")->isChecked());
    }

    void the_id_takes_no_letters_and_must_be_an_integer() {
        DlgLabelSimple dialog(LabelIdValues{"car", 4, false});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* id = child<QLineEdit>(dialog, "id");
        // The old "4" is selected at the start, so the 7 replaces it, while x and Q are dropped.
        // The result is "7", not "47".
        QTest::keyClicks(id, "x7Q");
        QCOMPARE(id->text(), QString("7"));

        // Letters still reach the label field.
        auto* label = child<QLineEdit>(dialog, "label");
        QTest::keyClicks(label, "s");
        QCOMPARE(label->text(), QString("cars"));

        // "12-" has no letters yet is no integer, so it is the check in accept() that has to
        // refuse it.
        id->setText("12-");
        QString message;
        answer_next_message_box(message);
        dialog.accept();
        QCOMPARE(message, QString("Please enter an integer."));
        // A refused ID keeps the dialog open, so the user can correct it and go on with the same
        // fields.
        QVERIFY(dialog.isVisible());

        // A minus sign in front is valid, and negative IDs are accepted.
        id->setText("-3");
        QTest::keyClick(child<QCheckBox>(dialog, "difficult"), Qt::Key_Space);
        QTest::keyClick(id, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.values().label, std::string("cars"));
        QCOMPARE(dialog.values().id, -3);
        QCOMPARE(dialog.values().difficult, true);
    }

    void dialogs_asked_for_by_another_thread_run_here_while_it_waits() {
        QDialog panel;
        velmora::qt::QtPlatform platform(&panel);
        LabelSelectorValues selector{kFive, "", true};
        LabelIdValues editor{"car", 5, false};
        // The two flags start as the opposite of what is expected, so a call that never stored its
        // answer fails the test.
        std::atomic<bool> selector_ok{false};
        std::atomic<bool> editor_ok{true};
        std::atomic<bool> done{false};
        // The worker uses locals of this test by reference, so it must be joined before they go
        // out of scope. The selector and editor structs are not atomic and are read here only
        // after the join.
        std::thread worker([&] {
            selector_ok = platform.run_label_selector(selector);
            editor_ok = platform.run_label_id_editor(editor);
            done = true;
        });

        // A dialog's exec() runs its own event loop here, so the user acts from a timer: keypad
        // 2 in the selector, then Cancel in the editor after typing an ID.
        QStringList seen;
        QTimer user;
        connect(&user, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // The dialog can already be modal before one of its children has the focus; such a
            // tick is passed over and a later one types the key.
            if (auto* dialog = qobject_cast<DlgLabel*>(modal); dialog && dialog->focusWidget()) {
                seen << dialog->windowTitle();
                QTest::keyClick(dialog->focusWidget(), Qt::Key_2, Qt::KeypadModifier);
            } else if (auto* dialog = qobject_cast<DlgLabelSimple*>(modal)) {
                seen << dialog->windowTitle();
                // The 9 is entered before Cancel so that the unchanged 5 at the end proves the
                // edit was dropped.
                dialog->findChild<QLineEdit*>("id")->setText("9");
                dialog->reject();
            } else if (auto* other = qobject_cast<QDialog*>(modal)) {
                // Another dialog coming up unexpectedly is dismissed, so the test fails on its
                // checks instead of waiting forever.
                other->reject();
            }
        });
        user.start(20);
        // The worker needs this thread until it is done; join only then.
        while (!done)
            QTest::qWait(20);
        user.stop();
        worker.join();

        // Exactly one entry per dialog, in the order of the worker's calls, shows that the editor
        // opened only after the selector had returned.
        QCOMPARE(seen, QStringList({"Label Selector", "Label ID Editor"}));
        QVERIFY(selector_ok);
        QCOMPARE(selector.text, std::string("bus"));
        QVERIFY(selector.auto_id);
        QVERIFY(!editor_ok);
        QCOMPARE(editor.id, 5);
    }
};

// QTEST_MAIN finds the test slots through the meta object. The class is defined in this source
// file, so the moc output is included below to supply it.
QTEST_MAIN(LabelDialogsTest)
#include "label_dialogs_test.moc"
