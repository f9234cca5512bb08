#include "journal_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "annotation/document_edit.h"

namespace velmora::testing {

FrameGt without_marks(const FrameGt& frame) {
    FrameGt kept;
    kept.width = frame.width;
    kept.height = frame.height;
    kept.depth = frame.depth;
    kept.database = frame.database;
    kept.segmented = frame.segmented;
    kept.set_normalized(frame.normalized());
    for (int i = 0; i < frame.count(); ++i)
        kept.append_restored(frame.box(i), frame.aspect(i));
    return kept;
}

std::vector<FrameGt> content_of(const AnnotationDocument& document) {
    std::vector<FrameGt> frames;
    for (const FrameGt& frame : document.sequence().frames)
        frames.push_back(without_marks(frame));
    return frames;
}

void expect_same_content(const AnnotationDocument& expected, const AnnotationDocument& actual) {
    const std::vector<FrameGt> want = content_of(expected);
    const std::vector<FrameGt> got = content_of(actual);
    ASSERT_EQ(want.size(), got.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(want[i], got[i]) << "frame " << i;
    EXPECT_EQ(expected.auto_ids(), actual.auto_ids());
}

void load_annotated(AnnotationDocument& document, int count) {
    DocumentReload reload(document);
    GtSequence& sequence = reload.sequence();
    sequence.clear();
    sequence.resize(count);
    for (FrameGt& frame : sequence.frames) {
        frame.width = 640;
        frame.height = 480;
        frame.depth = 3;
    }
    sequence[1].append_box(0, 0, -1, {10, 10, 40, 30}, "car");
    sequence[2].append_box(3, 1, -1, {50, 60, 20, 50}, "person");
    for (FrameGt& frame : sequence.frames)
        frame.mark_clean();
    reload.auto_ids().rebuild(sequence);
}

void load_blank(AnnotationDocument& document, int count) {
    DocumentReload reload(document);
    reload.sequence().clear();
    reload.sequence().resize(count);
    reload.auto_ids().clear();
}

void add_box(AnnotationDocument& document, int frame, int x) {
    DocumentEdit edit(document, EditKind::AddBox, frame);
    const int id = edit.auto_ids().next_id("car", edit.sequence());
    edit.frame(frame).append_new(id, 0, -1, {x, 5, 20, 10}, "car");
}

void move_first_box(AnnotationDocument& document, int frame, int x) {
    DocumentEdit edit(document, EditKind::MoveBox, frame);
    FrameGt& gt = edit.frame(frame);
    const GtBox& box = gt.box(0);
    gt.set_rect(0, {x, box.y, box.w, box.h}, false);
}

void relabel_first_box(AnnotationDocument& document, int frame, const std::string& label) {
    DocumentEdit edit(document, EditKind::Relabel, frame);
    FrameGt& gt = edit.frame(frame);
    gt.set_label_id_difficult(0, label, gt.box(0).id + 10, 1);
}

void clear_frames(AnnotationDocument& document, int first, int last) {
    DocumentEdit edit(document, EditKind::ClearRange, first);
    for (int frame = first; frame <= last; ++frame)
        edit.frame(frame).clear_boxes();
    edit.auto_ids().rebuild(edit.sequence());
}

std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace velmora::testing
