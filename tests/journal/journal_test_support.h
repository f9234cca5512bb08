#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "annotation/annotation_document.h"
#include "annotation/frame_gt.h"

namespace velmora::testing {

// What the journal is to keep of a frame: everything but the dirty mark, the tracker slots and
// the modified marks, which a replay sets by its own rules.
FrameGt without_marks(const FrameGt& frame);
std::vector<FrameGt> content_of(const AnnotationDocument& document);

// Expects the same frames (as content_of) and AutoID counters.
void expect_same_content(const AnnotationDocument& expected, const AnnotationDocument& actual);

// `count` empty frames of 640 x 480, loaded clean; frame 1 holds "car" 0 and frame 2 holds
// "person" 3, and the AutoID counters are rebuilt from them.
void load_annotated(AnnotationDocument& document, int count);

// A document of `count` blank frames, the size a replay needs.
void load_blank(AnnotationDocument& document, int count);

// The edits a session makes: each kind through a DocumentEdit.
void add_box(AnnotationDocument& document, int frame, int x);
void move_first_box(AnnotationDocument& document, int frame, int x);
void relabel_first_box(AnnotationDocument& document, int frame, const std::string& label);
void clear_frames(AnnotationDocument& document, int first, int last);

// The whole file, and a file replaced by `bytes`.
std::string file_bytes(const std::filesystem::path& path);
void write_bytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace velmora::testing
