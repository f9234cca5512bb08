// The timeline strip under the frame slider of the real panel, over a document of 100,000
// frames with boxes on every third frame (three boxes, IDs changing along the clip), apart from
// stretches of 2,000 frames without boxes every 10,000 frames.
//
// RESULT timeline_paint_ms            a full paint of the strip (render into an image), median
// RESULT timeline_bare_paint_ms       the baseline: the same render of a bare widget of the
//                                     strip's size that only fills its background
// RESULT timeline_paint_ratio         the two, strip / bare
// RESULT timeline_edit_repaint_ms     a box added on (or taken back from) one frame until the
//                                     strip has repainted that frame's column, median
// RESULT timeline_edit_repaint_px     the widest paint the strip got for those edits, pixels
// RESULT timeline_marks_ms            the marks of all frames, as a new history works them out
// RESULT timeline_recompute_ms        a new history until the strip is painted anew, median
// RESULT timeline_columns             the strip's columns at the panel's width

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QWidget>

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "annotation/document_edit.h"
#include "platform/control_id.h"
#include "support/scratch_folder.h"
#include "support/timing.h"
#include "timeline_strip.h"
#include "velmora_dlg.h"
#include "view/timeline_feed.h"

namespace {

using velmora::bench::Clock;
using velmora::bench::median;
using velmora::bench::ms_since;

constexpr int kFrames = 100000;
constexpr int kGapEvery = 10000;
constexpr int kGapLength = 2000;
constexpr int kPaintRounds = 300;
constexpr int kEdits = 40;
constexpr int kRestarts = 9;

constexpr const char* kConfig = R"(%YAML:1.0
format0:
  name: "plain"
  data_fmt: [cname, x1, y1, w, h]
)";

bool in_gap(int frame) {
    return frame % kGapEvery >= kGapEvery - kGapLength;
}

velmora::GtSequence annotated_sequence(int frames) {
    velmora::GtSequence sequence;
    sequence.resize(frames);
    for (int frame = 0; frame < frames; frame += 3) {
        if (in_gap(frame)) continue;
        const int run = frame / 300;
        for (const int id : {run % 20, run % 20, (frame / 90) % 20}) {
            sequence[frame].append_box(id, 0, -1, {10 + 30 * id, 20, 25, 25}, "car");
        }
    }
    return sequence;
}

// Tells when the strip got a paint that covers a given x, and how wide its paints were.
class PaintWatch : public QObject {
  public:
    explicit PaintWatch(QWidget& widget) { widget.installEventFilter(this); }
    void expect(int x) {
        x_ = x;
        seen_ = false;
    }
    bool seen() const { return seen_; }
    int widest() const { return widest_; }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        const QRect rect = static_cast<QPaintEvent*>(event)->rect();
        if (rect.left() <= x_ && x_ <= rect.right()) {
            seen_ = true;
            widest_ = std::max(widest_, rect.width());
        }
        return false;
    }

  private:
    int x_ = -1;
    bool seen_ = false;
    int widest_ = 0;
};

double paint_ms(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_RGB32);
    std::vector<double> times;
    for (int round = 0; round < kPaintRounds; ++round) {
        const Clock::time_point start = Clock::now();
        widget.render(&image);
        times.push_back(ms_since(start));
    }
    return median(times);
}

// The frames in the middle of the stretches without boxes, one a column.
std::vector<int> gap_frames(const velmora::qt::TimelineStrip& strip) {
    std::vector<int> frames;
    int last_column = -1;
    for (int frame = 0; frame < kFrames && static_cast<int>(frames.size()) < kEdits; ++frame) {
        const velmora::TimelineSpan column_frames =
            strip.timeline().frames_of(strip.timeline().columns_of(frame).first);
        if (!in_gap(column_frames.first) || !in_gap(column_frames.last)) continue;
        const int column = strip.timeline().columns_of(frame).first;
        if (column == last_column) continue;
        last_column = column;
        frames.push_back(frame);
    }
    return frames;
}

void serve_until(const PaintWatch& watch) {
    while (!watch.seen())
        QCoreApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const velmora::bench::ScratchFolder folder(kConfig);
    velmora::qt::CVelmoraDlg panel;
    panel.show();
    QCoreApplication::processEvents();
    velmora::Workspace& ws = panel.workspace();
    auto& strip = *panel.findChild<velmora::qt::TimelineStrip*>();

    // New histories of 100,000 frames and of one frame fewer by turns, so that each is seen;
    // an odd count of rounds ends on the longer one.
    velmora::GtSequence prepared = annotated_sequence(kFrames);
    {
        velmora::DocumentReload reload(ws.document);
        reload.sequence() = annotated_sequence(kFrames - 1);
    }
    std::vector<double> restarts;
    for (int round = 0; round < kRestarts; ++round) {
        std::optional<velmora::DocumentReload> reload(ws.document);
        std::swap(reload->sequence().frames, prepared.frames);
        const int expected = reload->sequence().size();
        const Clock::time_point start = Clock::now();
        reload.reset();
        while (strip.timeline().frame_count() != expected)
            QCoreApplication::processEvents();
        strip.repaint();
        restarts.push_back(ms_since(start));
    }
    if (ws.document.sequence().size() != kFrames) return 1;
    QCoreApplication::processEvents();
    std::vector<double> marks;
    for (int round = 0; round < kRestarts; ++round) {
        const Clock::time_point start = Clock::now();
        const velmora::TimelineChange all = velmora::TimelineFeed::all_marks(ws.document);
        marks.push_back(ms_since(start));
        if (all.marks.size() != static_cast<std::size_t>(kFrames)) return 1;
    }

    // The marked range and the current frame, as Set Begin / Set End and the slider set them.
    ws.range_begin = 20000;
    ws.range_end = 60000;
    ws.panel.set_text(velmora::kRangeBegin, "20000");
    ws.panel.set_slider_position(velmora::kFrameSlider, 45000);
    for (int round = 0; round < 3; ++round)  // the strip reads them, then paints
        QCoreApplication::processEvents();

    QWidget bare;
    bare.resize(strip.size());
    bare.setAutoFillBackground(true);
    const double bare_paint = paint_ms(bare);
    const double strip_paint = paint_ms(strip);

    PaintWatch watch(strip);
    std::vector<double> edits;
    const std::vector<int> frames = gap_frames(strip);
    for (const int frame : frames) {
        watch.expect(strip.frame_x(frame));
        const Clock::time_point start = Clock::now();
        {
            velmora::DocumentEdit edit(ws.document, velmora::EditKind::AddBox, frame);
            edit.frame(frame).append_new(7, 0, -1, {40, 40, 30, 30}, "bus");
        }
        serve_until(watch);
        edits.push_back(ms_since(start));
    }
    for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame) {
        watch.expect(strip.frame_x(*frame));
        const Clock::time_point start = Clock::now();
        ws.document.undo();
        serve_until(watch);
        edits.push_back(ms_since(start));
    }
    if (edits.empty()) return 1;

    std::printf("RESULT timeline_paint_ms=%.4f\n", strip_paint);
    std::printf("RESULT timeline_bare_paint_ms=%.4f\n", bare_paint);
    std::printf("RESULT timeline_paint_ratio=%.2f\n", strip_paint / bare_paint);
    std::printf("RESULT timeline_edit_repaint_ms=%.4f\n", median(edits));
    std::printf("RESULT timeline_edit_repaint_px=%d\n", watch.widest());
    std::printf("RESULT timeline_marks_ms=%.3f\n", median(marks));
    std::printf("RESULT timeline_recompute_ms=%.3f\n", median(restarts));
    std::printf("RESULT timeline_columns=%d\n", strip.timeline().column_count());
    panel.workspace().worker.stop_worker();
    return 0;
}
