#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

#include <string>
#include <vector>

#include "app/control_id.h"
#include "velmora_dlg.h"

using velmora::qt::CVelmoraDlg;

namespace {

// The panel's first format.
constexpr int kPascalVoc = 0;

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

// The label combo of the real panel.
class LabelComboTest : public QObject {
    Q_OBJECT
  private slots:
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
