/*
 * Checks what a save refuses, asks or removes around the writing of ground-truth files. A refusal
 * must name its cause, leave the existing files as they were and keep the document unsaved; the
 * question about object IDs must come before the picker and stop everything on Cancel. Tests run
 * GT Save and Save As on a scripted platform, then compare recorded messages, questions and dialog
 * counts with the files on disk. GT Save needs a known place, so tests use Save As first before
 * exercising it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "gt/classes_set.h"
#include "support/annotation_setup.h"
#include "support/gt_command_fixture.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::GtCommandFixture;
using testing::PlacedBox;
using testing::read_file;

// Name and content of every file in `folder`.
std::map<std::string, std::string> contents(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const std::string& name : testing::file_names(folder)) {
        // file_names() lists folders too, such as the 00000005.xml made further down, and those
        // have no content to read.
        if (!fs::is_directory(folder / name)) files[name] = read_file((folder / name).string());
    }
    return files;
}

std::string coco_list() {
    std::string text;
    for (const std::string& name : coco_classes_set().names)
        text += name + "\n";
    return text;
}

// Labels without a class id would be written as class -1, which readers take for another
// class or refuse: both saves name them and write nothing, before any dialog or progress.
TEST_F(GtCommandFixture, LabelsWithoutAClassIdAreNamedAndNothingIsWritten) {
    // This format stores a class id like darknet yolo but knows only car and dog, so it also has
    // to refuse person.
    const int merged = add_format({"fn", "classid", "x1", "y1", "w", "h"}, GtFileType::TxtMerged);
    ws.gt_io.formats[merged].name = "ids only";
    ws.gt_io.formats[merged].classes = ClassesSet{{"car", "dog"}};
    struct Case {
        int format;
        GtFileType type;
        std::string message;
    };
    // Labels come in order of first appearance and once each: frame 1 gives board, then aeroplane,
    // and board on frame 2 adds nothing. Person on frame 3 is in the darknet yolo set but not in
    // the car and dog set, so only the second message lists it.
    for (const Case& c :
         {Case{kDarknetYolo, GtFileType::TxtSeparate,
               "Save failed: labels not in the classes set of darknet yolo: board, aeroplane"},
          Case{merged, GtFileType::TxtMerged,
               "Save failed: labels not in the classes set of ids only: board, aeroplane, "
               "person"}}) {
        SCOPED_TRACE(c.message);
        testing::set_unsaved(ws.document, false);  // a fresh clip for each case
        open_clip();
        choose(c.format, c.type);
        draw({0, "car", -1, {2, 3, 20, 10}});
        draw({1, "board", -1, {2, 3, 20, 10}});
        draw({1, "aeroplane", -1, {4, 3, 20, 10}});
        draw({2, "board", -1, {2, 3, 20, 10}});
        draw({3, "person", -1, {2, 3, 20, 10}});
        const std::size_t dialogs = platform.file_requests.size();
        platform.messages.clear();
        run(kGtSaveAs);
        EXPECT_EQ(platform.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(platform.file_requests.size(), dialogs);
        EXPECT_EQ(platform.progress_started, 0);
        EXPECT_TRUE(ws.document.unsaved());
    }

    // GT Save checks the frames it writes: those changed since the last save.
    platform.messages.clear();
    testing::set_unsaved(ws.document, false);
    open_clip();
    choose(kDarknetYolo, GtFileType::TxtSeparate);
    draw({0, "car", -1, {2, 3, 20, 10}});
    save_as(place_for("gt", GtFileType::TxtSeparate), GtFileType::TxtSeparate);
    ASSERT_TRUE(platform.messages.empty()) << platform.last_message();
    const auto saved = contents(dir.file("gt"));
    // Frame 4 is the only changed frame, so its label alone is reported.
    draw({4, "board", -1, {2, 3, 20, 10}});
    run(kGtSave);
    EXPECT_EQ(platform.messages,
              std::vector<std::string>{
                  "Save failed: labels not in the classes set of darknet yolo: board"});
    EXPECT_EQ(contents(dir.file("gt")), saved);
    // The mark must stay, or the next GT Save would skip the frame.
    EXPECT_TRUE(ws.document.sequence()[4].dirty());
}

// a.jpg and a.png both map to a.txt: one image's boxes would be lost.
TEST_F(GtCommandFixture, ImagesSharingAFileNameAreNamedByBothSavesAndOnceByALoad) {
    open_images({"a.jpg", "a.png", "b.png"});
    choose(kDarknetYolo, GtFileType::TxtSeparate);
    draw({2, "car", -1, {2, 3, 20, 10}});  // only b.png has boxes: nothing to lose
    save_as(place_for("gt", GtFileType::TxtSeparate), GtFileType::TxtSeparate);
    ASSERT_TRUE(platform.messages.empty()) << platform.last_message();
    const auto saved = contents(dir.file("gt"));

    // A box on one of the two images is enough for a refusal. Saved alone, a.txt would be read
    // back for a.jpg too, which has no box.
    draw({1, "dog", -1, {4, 4, 10, 10}});
    run(kGtSave);
    const std::string refusal =
        "Save failed: the images a.jpg and a.png would both be saved as a.txt";
    EXPECT_EQ(platform.messages, std::vector<std::string>{refusal});
    EXPECT_EQ(contents(dir.file("gt")), saved);
    EXPECT_TRUE(ws.document.unsaved());
    platform.messages.clear();
    const std::size_t dialogs = platform.file_requests.size();
    save_as(place_for("other", GtFileType::TxtSeparate), GtFileType::TxtSeparate);
    EXPECT_EQ(platform.messages, std::vector<std::string>{refusal});
    EXPECT_EQ(platform.file_requests.size(), dialogs);
    EXPECT_TRUE(testing::file_names(dir.file("other")).empty());
    // save_as() queued an answer that no picker took; left there, it could answer the picker of
    // the load below with the wrong folder.
    platform.folder_answers.clear();  // the folder was not asked for

    // A merged file names each image: nothing is shared.
    const int merged = add_format({"iname", "cname", "x1", "y1", "w", "h"}, GtFileType::TxtMerged);
    choose(merged, GtFileType::TxtMerged);
    platform.messages.clear();
    // Succeeds and thereby marks the document saved, so the load below has no unsaved work to ask
    // about.
    save_as(place_for("merged", GtFileType::TxtMerged), GtFileType::TxtMerged);
    EXPECT_TRUE(platform.messages.empty()) << platform.last_message();

    dir.write("gt/a.txt", "16 0.5 0.5 0.5 0.5\n");
    choose(kDarknetYolo, GtFileType::TxtSeparate);
    load(dir.file("gt"), GtFileType::TxtSeparate);
    EXPECT_EQ(platform.messages,
              std::vector<std::string>{"The images a.jpg and a.png share the ground-truth file "
                                       "a.txt: its boxes were loaded into each."});
    // Frame 0 had no box before the load, so its count shows that a.txt was read for a.jpg as well
    // as for a.png.
    EXPECT_EQ(ws.document.sequence()[0].count(), 1);
    EXPECT_EQ(ws.document.sequence()[1].count(), 1);
}

// Save As into a folder that holds files of this media from an earlier save: a frame that has
// no boxes now loses its old file, or loading would bring its old boxes back.
TEST_F(GtCommandFixture, SaveAsRemovesTheOldFilesOfFramesWithoutBoxesAndNoOtherFile) {
    open_clip();
    choose(kPascalVoc, GtFileType::XmlSeparate);
    draw({0, "car", -1, {2, 3, 20, 10}});
    draw({3, "dog", -1, {4, 4, 10, 10}});
    draw({7, "cat", -1, {4, 4, 10, 10}});
    save_as(place_for("gt", GtFileType::XmlSeparate), GtFileType::XmlSeparate);
    ASSERT_EQ(testing::file_names(dir.file("gt")),
              (std::vector<std::string>{"00000000.xml", "00000003.xml", "00000007.xml"}));
    // Three things the save must not touch: a file of another name, a frame number the clip does
    // not reach, and a folder named like the file of frame 5, which has no boxes and so is a
    // candidate for removal.
    dir.write("gt/notes.txt", "mine");
    dir.write("gt/00000099.xml", "past the last frame");
    dir.write("gt/00000005.xml/inside", "a folder named like a frame's file");

    testing::edit_frame(ws.document, 3, [](FrameGt& frame) { ASSERT_EQ(frame.clear_boxes(), 0); });
    testing::edit_frame(ws.document, 7, [](FrameGt& frame) { ASSERT_EQ(frame.clear_boxes(), 0); });
    save_as(dir.file("gt"), GtFileType::XmlSeparate);

    EXPECT_TRUE(platform.messages.empty()) << platform.last_message();
    EXPECT_EQ(
        testing::file_names(dir.file("gt")),
        (std::vector<std::string>{"00000000.xml", "00000005.xml", "00000099.xml", "notes.txt"}));
    EXPECT_EQ(read_file(dir.file("gt/notes.txt")), "mine");
    EXPECT_EQ(read_file(dir.file("gt/00000005.xml/inside")), "a folder named like a frame's file");
    EXPECT_FALSE(ws.document.unsaved());

    // Reopening empties the document, so the boxes compared below come from the folder. Frames 3
    // and 7 stay empty, and 00000099.xml and the folder add nothing.
    open_video_at(dir.file("media/clip.avi"));
    load(dir.file("gt"), GtFileType::XmlSeparate);
    EXPECT_EQ(boxes(), (std::vector<PlacedBox>{{0, "car", -1, {2, 3, 20, 10}}}));
}

struct IdLossCase {
    const char* name;
    std::vector<PlacedBox> drawn;
    std::string question;  // empty: none is asked
    // GoogleTest finds this through argument-dependent lookup and prints the case name for a
    // parameter instead of dumping the bytes of the struct.
    friend void PrintTo(const IdLossCase& c, std::ostream* out) { *out << c.name; }
};

class IdLossTest : public GtCommandFixture, public ::testing::WithParamInterface<IdLossCase> {};

// A format without object IDs drops every track ID: the user is asked first.
TEST_P(IdLossTest, SaveAsAsksBeforeDroppingObjectIds) {
    const IdLossCase& c = GetParam();
    open_clip();
    choose(kDarknetYolo, GtFileType::TxtSeparate);
    for (const PlacedBox& box : c.drawn)
        draw(box);
    const std::size_t dialogs = platform.file_requests.size();
    const std::string place = place_for("gt", GtFileType::TxtSeparate);
    // First half: Cancel has to leave the folder empty, open no picker and keep the work unsaved.
    // The second half then repeats the same save with consent.
    if (!c.question.empty()) {
        platform.ok_cancel_answers.push_back(false);
        save_as(place, GtFileType::TxtSeparate);
        EXPECT_EQ(platform.questions, std::vector<std::string>{c.question});
        EXPECT_EQ(platform.file_requests.size(), dialogs);
        EXPECT_TRUE(testing::file_names(place).empty());
        EXPECT_TRUE(ws.document.unsaved());
        platform.questions.clear();
        platform.ok_cancel_answers.push_back(true);
        // The cancelled save did not reach the picker, so its queued folder is still waiting and
        // would be left over beside the one queued next.
        platform.folder_answers.clear();
    }
    save_as(place, GtFileType::TxtSeparate);
    EXPECT_EQ(platform.questions, c.question.empty() ? std::vector<std::string>{}
                                                     : std::vector<std::string>{c.question});
    EXPECT_TRUE(platform.messages.empty()) << platform.last_message();
    EXPECT_FALSE(ws.document.unsaved());
    EXPECT_TRUE(fs::exists(dir.file("gt/00000000.txt")));
    EXPECT_EQ(platform.messages_under_progress, 0);
}

// Objects are counted as pairs of label and ID. In the first case car 3 on frames 0 and 1 is one,
// car 7 and dog 3 are two more, and the person with -1 has no ID, which makes 3. ID 0 is a real
// ID, so car 0 on two frames counts as 1 and takes the singular wording.
INSTANTIATE_TEST_SUITE_P(
    Saves, IdLossTest,
    ::testing::Values(
        IdLossCase{"ThreeObjects",
                   {{0, "car", 3, {2, 3, 20, 10}},
                    {1, "car", 3, {3, 3, 20, 10}},  // the same object on the next frame
                    {1, "car", 7, {30, 3, 20, 10}},
                    {1, "dog", 3, {2, 20, 10, 10}},
                    {2, "person", -1, {2, 3, 20, 10}}},
                   "darknet yolo keeps no object IDs: 3 objects will lose theirs. Save anyway?"},
        IdLossCase{"OneObject",
                   {{0, "car", 0, {2, 3, 20, 10}}, {4, "car", 0, {2, 3, 20, 10}}},
                   "darknet yolo keeps no object IDs: 1 object will lose its ID. Save anyway?"},
        IdLossCase{"NoIds", {{0, "car", -1, {2, 3, 20, 10}}}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GtCommandFixture, GtSaveAsksAboutObjectIdsOncePerFormat) {
    open_clip();
    choose(kDarknetYolo, GtFileType::TxtSeparate);
    draw({0, "car", -1, {2, 3, 20, 10}});
    save_as(place_for("gt", GtFileType::TxtSeparate), GtFileType::TxtSeparate);
    ASSERT_TRUE(platform.questions.empty());

    draw({1, "car", 5, {2, 3, 20, 10}});
    run(kGtSave);  // unanswered: Cancel
    // The counts run over the whole test: 1 after the Cancel, 2 after the consent, and still 2
    // once the format is agreed.
    EXPECT_EQ(platform.questions.size(), 1u);
    EXPECT_FALSE(fs::exists(dir.file("gt/00000001.txt")));
    EXPECT_TRUE(ws.document.unsaved());

    platform.ok_cancel_answers.push_back(true);
    run(kGtSave);
    EXPECT_EQ(platform.questions.size(), 2u);
    EXPECT_TRUE(fs::exists(dir.file("gt/00000001.txt")));
    EXPECT_FALSE(ws.document.unsaved());

    // A new object with another ID shows that consent is held for the format, not for single
    // objects.
    draw({2, "car", 6, {2, 3, 20, 10}});
    run(kGtSave);  // agreed for this format
    EXPECT_EQ(platform.questions.size(), 2u);
    EXPECT_TRUE(fs::exists(dir.file("gt/00000002.txt")));

    // A format that keeps IDs asks nothing.
    const int with_ids = add_id_format(GtFileType::TxtMerged);
    choose(with_ids, GtFileType::TxtMerged);
    save_as(place_for("ids", GtFileType::TxtMerged), GtFileType::TxtMerged);
    EXPECT_EQ(platform.questions.size(), 2u);
    EXPECT_TRUE(platform.messages.empty()) << platform.last_message();
}

// Save As of a format with class ids puts the class names beside the files, as darknet and
// LabelImg keep them; never over a list of other names.
TEST_F(GtCommandFixture, SaveAsWritesTheClassesListBesideSeparateFiles) {
    open_clip();
    choose(kDarknetYolo, GtFileType::TxtSeparate);
    draw({0, "car", -1, {2, 3, 20, 10}});
    save_as(place_for("gt", GtFileType::TxtSeparate), GtFileType::TxtSeparate);
    ASSERT_TRUE(platform.messages.empty()) << platform.last_message();
    EXPECT_EQ(read_file(dir.file("gt/classes.txt")), coco_list());

    // The same names written by another editor stay as they are.
    std::string windows_list = "\xEF\xBB\xBF";
    // The list starts with a UTF-8 byte order mark and uses CRLF line ends. The comparison has to
    // look past both, yet the file must keep its bytes.
    for (const std::string& name : coco_classes_set().names)
        windows_list += name + "\r\n";
    dir.write("same/classes.txt", windows_list);
    save_as(dir.file("same"), GtFileType::TxtSeparate);
    EXPECT_TRUE(platform.messages.empty()) << platform.last_message();
    EXPECT_EQ(read_file(dir.file("same/classes.txt")), windows_list);
    EXPECT_TRUE(fs::exists(dir.file("same/00000000.txt")));

    // The save into `same` left the document saved, so without this new box the unsaved check
    // below would prove nothing.
    draw({1, "dog", -1, {2, 3, 20, 10}});
    dir.write("other/classes.txt", "car\ndog\n");
    save_as(dir.file("other"), GtFileType::TxtSeparate);
    // Unlike the label checks, this refusal comes after the picker, since it depends on what the
    // chosen folder holds.
    EXPECT_EQ(platform.messages,
              std::vector<std::string>{"Save failed: " + dir.file("other/classes.txt") +
                                       " lists other classes than the classes set of darknet "
                                       "yolo"});
    // The list is compared before any frame is written, so no half-made set lies beside the
    // foreign names.
    EXPECT_EQ(testing::file_names(dir.file("other")), std::vector<std::string>{"classes.txt"});
    EXPECT_EQ(read_file(dir.file("other/classes.txt")), "car\ndog\n");
    EXPECT_TRUE(ws.document.unsaved());
    EXPECT_EQ(platform.messages_under_progress, 0);

    // Formats without class ids have no list to write.
    choose(kPascalVoc, GtFileType::XmlSeparate);
    save_as(place_for("voc", GtFileType::XmlSeparate), GtFileType::XmlSeparate);
    EXPECT_EQ(testing::file_names(dir.file("voc")),
              (std::vector<std::string>{"00000000.xml", "00000001.xml"}));
}

TEST_F(GtCommandFixture, AnImageWhoseFileWouldBeTheClassesListIsRefused) {
    open_images({"a.png", "classes.png"});
    choose(kDarknetYolo, GtFileType::TxtSeparate);
    // The box is on a.png only; classes.png is refused even without boxes, because the class list
    // needs classes.txt either way.
    draw({0, "car", -1, {2, 3, 20, 10}});
    save_as(place_for("gt", GtFileType::TxtSeparate), GtFileType::TxtSeparate);
    EXPECT_EQ(platform.messages,
              std::vector<std::string>{"Save failed: the image classes.png would be saved as "
                                       "classes.txt, the list of class names"});
    EXPECT_TRUE(testing::file_names(dir.file("gt")).empty());
}

}  // namespace
}  // namespace velmora
