#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

#include "app/panel_commands.h"
#include "platform/control_id.h"
#include "velmora_dlg.h"

using velmora::qt::CVelmoraDlg;

// The real panel mirrors the workspace's panel model and feeds user actions back into it.
class PanelWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void every_control_has_a_widget_with_a_name() {
        CVelmoraDlg panel;
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // The IDs come from the model, so a control added there without a widget fails here, and
        // the message gives its ID.
        for (int id : panel.workspace().panel.ids()) {
            QWidget* widget = panel.control(id);
            QVERIFY2(widget, qPrintable(QString("no widget for %1").arg(id)));
            // Either an accessible name or a non-empty text will do. A widget without a text
            // property yields an empty string, so a slider, for instance, needs the accessible
            // name.
            QVERIFY2(!widget->accessibleName().isEmpty() ||
                         !widget->property("text").toString().isEmpty(),
                     qPrintable(QString("control %1 has no name").arg(id)));
        }
        QCOMPARE(panel.windowTitle(), QString("Velmora"));
        // The state before a video is opened: loading ground truth is off, opening a video is on,
        // and the range end reads -1.
        QVERIFY(!panel.control(velmora::kGtLoad)->isEnabled());
        QVERIFY(panel.control(velmora::kOpenVideo)->isEnabled());
        QCOMPARE(qobject_cast<QLineEdit*>(panel.control(velmora::kRangeEnd))->text(),
                 QString("-1"));
    }

    void model_changes_from_another_thread_reach_the_widgets() {
        CVelmoraDlg panel;
        panel.show();
        std::thread worker([&] {
            panel.workspace().panel.set_text(velmora::kFrameNumber, "42");
            panel.workspace().panel.set_enabled(velmora::kGtLoad, true);
        });
        // No events are served on this thread during the join, so the model's setters must return
        // without waiting for the widgets. The new values arrive later, while the retrying checks
        // below run the event loop.
        worker.join();
        auto* field = qobject_cast<QLineEdit*>(panel.control(velmora::kFrameNumber));
        QTRY_COMPARE(field->text(), QString("42"));
        QTRY_VERIFY(panel.control(velmora::kGtLoad)->isEnabled());
    }

    void clicks_update_the_model_and_reach_the_command_handler() {
        CVelmoraDlg panel;
        std::vector<int> commands;
        panel.set_command_handler([&](int id) { commands.push_back(id); });
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));

        auto* fixed_scale = qobject_cast<QCheckBox*>(panel.control(velmora::kFixedScale));
        // The click is aimed near the left edge at half height, where the check box has its
        // indicator; the middle of a wide widget can lie outside the area that reacts.
        QTest::mouseClick(fixed_scale, Qt::LeftButton, {}, QPoint(8, fixed_scale->height() / 2));
        QVERIFY(panel.workspace().panel.checked(velmora::kFixedScale));

        QTest::mouseClick(panel.control(velmora::kOpenVideo), Qt::LeftButton);
        // F1 and Escape arrive as commands of their own, just like button clicks.
        QTest::keyClick(&panel, Qt::Key_F1);
        QTest::keyClick(&panel, Qt::Key_Escape);
        QTest::mouseClick(panel.control(velmora::kExit), Qt::LeftButton);
        const QList<QAction*> actions = panel.actions();
        QVERIFY(!actions.isEmpty());
        QCOMPARE(actions.back()->text(), QString("&About Velmora..."));
        // With this policy Qt builds the context menu from the panel's actions, so triggering the
        // last action equals choosing the last menu entry.
        QCOMPARE(panel.contextMenuPolicy(), Qt::ActionsContextMenu);
        actions.back()->trigger();
        // The full list is compared, so a command that is reported twice, left out or out of order
        // fails.
        QCOMPARE(commands, (std::vector<int>{velmora::kFixedScale, velmora::kOpenVideo,
                                             velmora::kHelpCommand, velmora::kCancelCommand,
                                             velmora::kExit, velmora::kAboutCommand}));
    }

    // What a screen reader finds: every button, check box and radio button by its caption,
    // every other control by a name that says what it is.
    void assistive_technology_reaches_every_control_by_name() {
        CVelmoraDlg panel;
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // The name a screen reader gives a control: its own, or that of the label it has.
        QStringList names;
        QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&panel);
        QVERIFY(root);
        for (int i = 0; i < root->childCount(); ++i) {
            QAccessibleInterface* child = root->child(i);
            if (child->role() == QAccessible::StaticText) continue;
            const auto labels = child->relations(QAccessible::Label);
            names << (labels.isEmpty() ? child->text(QAccessible::Name)
                                       : labels.first().first->text(QAccessible::Name));
        }
        const QStringList expected = {"Open Video ...",
                                      "Open Image Folder ...",
                                      "Frame",
                                      "Timeline",
                                      "Frame number",
                                      "Box rectangle",
                                      "Pointer position",
                                      "Format",
                                      "File kind",
                                      "GT Load ..",
                                      "GT Save As ..",
                                      "GT Save",
                                      "Label",
                                      "Renumber ID",
                                      "Undo",
                                      "Redo",
                                      "Box",
                                      "Box+Label",
                                      "Box+Label+AutoID",
                                      "Popup LabelSelect",
                                      "Single Object",
                                      "Fixed Scale",
                                      "Fixed AspectRatio",
                                      "Begin Interpolate",
                                      "End Interpolate",
                                      "Tracker",
                                      "Next & Predict",
                                      "[Set Begin",
                                      "Set End]",
                                      "Range begin",
                                      "Range end",
                                      "GT Clear",
                                      "Media Crop",
                                      "labeled frames only",
                                      "Box drawing",
                                      "SaveAs Video..",
                                      "as Images..",
                                      "Save Settings",
                                      "Exit",
                                      "Help"};
        for (const QString& name : expected) {
            QVERIFY2(names.contains(name), qPrintable("no control named " + name));
        }
        QCOMPARE(names.size(), expected.size());
    }
};

QTEST_MAIN(PanelWindowTest)
#include "panel_window_test.moc"
