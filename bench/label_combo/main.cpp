// A large classes set on the panel, as the user meets it: from choosing the format in the real
// panel's format combo until its label combo holds every class name, through the panel model
// and the panel's refresh. The baseline fills a bare QComboBox with the same names in one
// QComboBox::addItems call, in the same run.
//
// RESULT label_combo_names           how many names the classes set holds (argument 1)
// RESULT label_combo_fill_seconds    choosing the format until the panel's combo holds them
// RESULT label_combo_bare_seconds    the bare addItems of the same names
// RESULT label_combo_ratio           the two, panel / bare

#include <QApplication>
#include <QComboBox>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/control_id.h"
#include "support/scratch_folder.h"
#include "support/timing.h"
#include "velmora_dlg.h"

namespace {

using velmora::bench::Clock;
using velmora::bench::fastest;
using velmora::bench::ms_since;

constexpr int kDefaultNames = 100000;
constexpr int kRounds = 3;
constexpr int kLargeFormat = 0;
constexpr int kSmallFormat = 1;

// Two formats with the built-in default classes; the first gets the large set.
constexpr const char* kConfig = R"(%YAML:1.0
format0:
  name: "large"
  data_fmt: [cname, x1, y1, w, h]
format1:
  name: "small"
  data_fmt: [cname, x1, y1, w, h]
)";

void choose_format(QComboBox& formats, int index) {
    formats.setCurrentIndex(index);
    emit formats.activated(index);
}

// Serves the panel's events until its label combo holds `count` items and is painted.
void wait_for_items(QComboBox& combo, int count) {
    while (combo.count() != count)
        QCoreApplication::processEvents();
    combo.repaint();
}

double panel_fill_seconds(const std::vector<std::string>& names) {
    velmora::qt::CVelmoraDlg panel;
    panel.show();
    QCoreApplication::processEvents();
    auto& formats = *qobject_cast<QComboBox*>(panel.control(velmora::kFormatCombo));
    auto& labels = *qobject_cast<QComboBox*>(panel.control(velmora::kLabelCombo));
    panel.workspace().gt_io.formats.at(kLargeFormat).classes.names = names;
    const int small_count =
        static_cast<int>(panel.workspace().gt_io.formats.at(kSmallFormat).classes.names.size());
    std::vector<double> seconds;
    for (int round = 0; round < kRounds; ++round) {
        choose_format(formats, kSmallFormat);
        wait_for_items(labels, small_count);
        const Clock::time_point start = Clock::now();
        choose_format(formats, kLargeFormat);
        wait_for_items(labels, static_cast<int>(names.size()));
        seconds.push_back(ms_since(start) / 1000.0);
    }
    panel.workspace().worker.stop_worker();
    return fastest(seconds);
}

double bare_fill_seconds(const std::vector<std::string>& names) {
    std::vector<double> seconds;
    for (int round = 0; round < kRounds; ++round) {
        QComboBox combo;
        combo.setEditable(true);
        combo.show();
        QCoreApplication::processEvents();
        const Clock::time_point start = Clock::now();
        QStringList texts;
        texts.reserve(static_cast<qsizetype>(names.size()));
        for (const std::string& name : names)
            texts.append(QString::fromStdString(name));
        combo.addItems(texts);
        combo.repaint();
        seconds.push_back(ms_since(start) / 1000.0);
    }
    return fastest(seconds);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const int count = argc > 1 ? std::atoi(argv[1]) : kDefaultNames;
    QApplication app(argc, argv);
    const velmora::bench::ScratchFolder folder(kConfig);
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        names.push_back("class name " + std::to_string(i));

    const double bare = bare_fill_seconds(names);
    const double panel = panel_fill_seconds(names);
    std::printf("RESULT label_combo_names=%d\n", count);
    std::printf("RESULT label_combo_fill_seconds=%.4f\n", panel);
    std::printf("RESULT label_combo_bare_seconds=%.4f\n", bare);
    std::printf("RESULT label_combo_ratio=%.2f\n", panel / bare);
    return 0;
}
