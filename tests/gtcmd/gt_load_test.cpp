#include <gtest/gtest.h>

#include <filesystem>

#include "support/annotation_setup.h"
#include "support/gt_command_fixture.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::GtCommandFixture;
using testing::PlacedBox;

void expect_same_place(const GtFileState& a, const GtFileState& b) {
    EXPECT_EQ(a.gt_folder, b.gt_folder);
    EXPECT_EQ(a.merged_gt_path, b.merged_gt_path);
    EXPECT_EQ(a.gt_loaded, b.gt_loaded);
    EXPECT_EQ(a.gt_saved, b.gt_saved);
    EXPECT_EQ(a.gt_format_index, b.gt_format_index);
    EXPECT_EQ(a.gt_file_type, b.gt_file_type);
}

TEST_F(GtCommandFixture, AFailedLoadKeepsTheWorkAndWhereItIsSaved) {
    open_clip();
    const int format = add_id_format(GtFileType::TxtMerged);
    choose(format, GtFileType::TxtMerged);
    draw({1, "car", 0, {2, 3, 20, 10}});
    save_as(place_for("gt", GtFileType::TxtMerged), GtFileType::TxtMerged);
    draw({2, "car", 1, {4, 3, 20, 10}});
    const std::vector<PlacedBox> work = boxes();
    const GtFileState place = ws.gt_files;
    const std::string bad = dir.write("bad.txt",
                                      "0,car,0,1,1,5,5\n1,car,0,2,2,5,5\n"
                                      "2,car,1,3,3,5,5\n3,car,1\n");

    platform.ok_cancel_answers.push_back(true);
    load(bad, GtFileType::TxtMerged);

    EXPECT_EQ(platform.questions,
              std::vector<std::string>{"There is unsaved changes. Discard them?"});
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(boxes(), work);
    EXPECT_TRUE(ws.document.unsaved());
    EXPECT_TRUE(ws.document.sequence()[2].dirty());
    expect_same_place(ws.gt_files, place);
    EXPECT_FALSE(ws.busy.busy_gt);
    EXPECT_EQ(platform.wait_cursor_depth, 0);

    const std::size_t dialogs = platform.file_requests.size();
    run(kGtSave);  // still writes where the work was saved before
    EXPECT_EQ(platform.file_requests.size(), dialogs);
    EXPECT_NE(testing::read_file(place.merged_gt_path).find("2,car,1,4,3,20,10"),
              std::string::npos);
}

TEST_F(GtCommandFixture, BrokenSeparateFilesCostOnlyTheirFramesAndAreReportedOnce) {
    open_clip();
    const int format = add_id_format(GtFileType::TxtSeparate);
    choose(format, GtFileType::TxtSeparate);
    place_for("gt", GtFileType::TxtSeparate);
    dir.write("gt/00000001.txt", "1,car,4,1,2,5,6\n");
    // One good row does not rescue the file: its second row is cut short, so frame 2 ends up with
    // no boxes at all.
    dir.write("gt/00000002.txt", "2,car,0,1,2,5,6\n2,car\n");
    dir.write("gt/00000003.txt", "3,dog,0,3,3,5,5\n");
    // With file 2 these make four broken files; files 1 and 3 are the good ones, hence 4 of 6 in
    // the message.
    for (const char* broken : {"gt/00000005.txt", "gt/00000006.txt", "gt/00000009.txt"})
        dir.write(broken, "x\n");
    load(dir.file("gt"), GtFileType::TxtSeparate);
    ASSERT_EQ(platform.messages.size(), 1u);
    const std::string& message = platform.messages[0];
    const std::string head =
        "4 of 6 ground-truth files could not be read (their frames are left "
        "without boxes).\nFirst: " +
        dir.file("gt/00000002.txt") + "\n";
    EXPECT_EQ(message.substr(0, head.size()), head);
    EXPECT_GT(message.size(), head.size());  // the reader's reason follows
    EXPECT_EQ(platform.progress_started, 1);
    EXPECT_EQ(platform.messages_under_progress, 0);
    EXPECT_EQ(boxes(),
              (std::vector<PlacedBox>{{1, "car", 4, {1, 2, 5, 6}}, {3, "dog", 0, {3, 3, 5, 5}}}));
    EXPECT_TRUE(ws.gt_files.gt_loaded);
    EXPECT_EQ(ws.gt_files.gt_folder, dir.file("gt") + "/");
    EXPECT_EQ(ws.document.auto_ids().labels(), (std::vector<std::string>{"car", "dog"}));
    // Each counter is one past the highest ID read for its label: car 4 gives 5 and dog 0 gives 1.
    EXPECT_EQ(ws.document.auto_ids().counters(), (std::vector<int>{5, 1}));
}

// When no file can be read there is nothing to replace the boxes with, so the load is abandoned,
// unlike the partly readable folder above, which replaces them.
TEST_F(GtCommandFixture, ASeparateLoadOfOnlyBrokenFilesKeepsTheWork) {
    open_clip();
    const int format = add_id_format(GtFileType::TxtSeparate);
    choose(format, GtFileType::TxtSeparate);
    draw({4, "car", 0, {2, 3, 20, 10}});
    const std::vector<PlacedBox> work = boxes();
    place_for("broken", GtFileType::TxtSeparate);
    dir.write("broken/00000001.txt", "1,car\n");
    dir.write("broken/00000002.txt", "2\n");

    platform.ok_cancel_answers.push_back(true);  // discard the unsaved work
    load(dir.file("broken"), GtFileType::TxtSeparate);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].rfind("2 of 2 ground-truth files could not be read (the "
                                         "ground truth shown is kept).",
                                         0),
              0u);
    EXPECT_EQ(boxes(), work);
    EXPECT_TRUE(ws.document.unsaved());
    EXPECT_FALSE(ws.gt_files.gt_loaded);
    EXPECT_TRUE(ws.gt_files.gt_folder.empty());
}

// The path is checked before the discard question: the drawn box is unsaved, yet no question
// appears and the box stays.
TEST_F(GtCommandFixture, MergedLoadOfAMissingFileChangesNothing) {
    open_clip();
    choose(kPascalVoc, GtFileType::XmlMerged);
    draw({1, "car", -1, {2, 3, 20, 10}});
    const std::string missing = dir.file("nothing.xml");
    load(missing, GtFileType::XmlMerged);
    EXPECT_EQ(platform.messages, std::vector<std::string>{"Fail to open " + missing});
    EXPECT_TRUE(platform.questions.empty());
    EXPECT_EQ(boxes().size(), 1u);
}

// The commands that drop the current ground truth, with the picker answered.
enum class Dropper { GtLoad, OpenVideo, OpenImageFolder };

struct DiscardCase {
    const char* name;
    Dropper command;
    bool unsaved;
    // Queued even where no question is expected. In those rows it is false, so a stray question
    // would be cancelled and the boxes would stay, failing the `drops` check as well.
    bool answer_ok;
    bool asks;
    bool drops;
};

class DiscardQuestionTest : public GtCommandFixture,
                            public ::testing::WithParamInterface<DiscardCase> {};

TEST_P(DiscardQuestionTest, UnsavedWorkGoesOnlyWithTheUsersConsent) {
    const DiscardCase& c = GetParam();
    open_clip();
    make_image("images/a.png", {40, 30}, 50);
    choose(kPascalVoc, GtFileType::XmlSeparate);
    fs::create_directories(dir.file("gt"));
    draw({1, "car", -1, {2, 3, 20, 10}});
    testing::set_unsaved(ws.document, c.unsaved);
    platform.ok_cancel_answers.push_back(c.answer_ok);
    switch (c.command) {
        case Dropper::GtLoad:
            load(dir.file("gt"), GtFileType::XmlSeparate);
            break;
        case Dropper::OpenVideo:
            open_video_at(dir.file("media/clip.avi"));
            break;
        case Dropper::OpenImageFolder:
            open_folder_at(dir.file("images"));
            break;
    }
    EXPECT_EQ(platform.questions.size(), c.asks ? 1u : 0u);
    EXPECT_EQ(boxes().empty(), c.drops);
    EXPECT_EQ(ws.document.unsaved(), c.unsaved && !c.drops);
    EXPECT_TRUE(ws.media.open);
    EXPECT_FALSE(ws.busy.modal_open);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, DiscardQuestionTest,
    ::testing::Values(
        DiscardCase{"LoadCancelled", Dropper::GtLoad, true, false, true, false},
        DiscardCase{"LoadConfirmed", Dropper::GtLoad, true, true, true, true},
        DiscardCase{"LoadSaved", Dropper::GtLoad, false, false, false, true},
        DiscardCase{"VideoCancelled", Dropper::OpenVideo, true, false, true, false},
        DiscardCase{"VideoConfirmed", Dropper::OpenVideo, true, true, true, true},
        DiscardCase{"FolderCancelled", Dropper::OpenImageFolder, true, false, true, false},
        DiscardCase{"FolderSaved", Dropper::OpenImageFolder, false, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct AutoLoadCase {
    const char* name;
    GtFileType type;
    bool in_gt_path_root;  // else beside the media
};

class AutoLoadTest : public GtCommandFixture, public ::testing::WithParamInterface<AutoLoadCase> {};

// Saves one box, reopens the media so the box can only come back from disk, then deletes the files
// and reopens to see the silent case.
TEST_P(AutoLoadTest, OpeningMediaLoadsItsGroundTruthAndIsSilentWithoutIt) {
    const AutoLoadCase& c = GetParam();
    open_clip();
    choose(kPascalVoc, c.type);
    draw({12, "car", -1, {2, 3, 20, 10}});
    const std::string root = c.in_gt_path_root ? dir.file("root") : dir.file("media");
    fs::create_directories(root);
    // A separate kind is saved into a folder; the merged file is called clip.xml, after clip.avi,
    // so that opening the clip finds it.
    save_as(is_separate(c.type) ? root : root + "/clip.xml", c.type);
    ASSERT_TRUE(platform.messages.empty()) << platform.last_message();
    if (c.in_gt_path_root) ws.config.gt_path_root = root + "/";
    ws.config.auto_gt_load = true;

    open_video_at(dir.file("media/clip.avi"));
    EXPECT_TRUE(platform.messages.empty()) << platform.last_message();
    EXPECT_EQ(boxes(), (std::vector<PlacedBox>{{12, "car", -1, {2, 3, 20, 10}}}));
    EXPECT_TRUE(ws.gt_files.gt_loaded);
    EXPECT_EQ(ws.gt_files.gt_folder, root + "/");
    EXPECT_EQ(ws.gt_files.merged_gt_path, is_separate(c.type) ? "" : root + "/clip.xml");
    EXPECT_TRUE(ws.worker.running());

    // Only the file goes in the merged case, because there `root` is the media folder and holds
    // clip.avi, which is opened next.
    fs::remove_all(is_separate(c.type) ? root : root + "/clip.xml");
    open_video_at(dir.file("media/clip.avi"));
    EXPECT_TRUE(platform.messages.empty()) << platform.last_message();
    EXPECT_TRUE(boxes().empty());
    EXPECT_FALSE(ws.gt_files.gt_loaded);
    EXPECT_TRUE(testing::same_pixels(platform.window.last_shown(), frames[0]));
    // Separate files found nowhere: the folder they were looked for in is remembered.
    EXPECT_EQ(ws.gt_files.gt_folder, is_separate(c.type) ? root + "/" : "");
}

TEST_F(GtCommandFixture, DialogsStartBesideTheMediaWithoutAGroundTruthRoot) {
    open_clip();
    ASSERT_TRUE(ws.config.gt_path_root.empty());
    // Save As refuses a document without boxes before any dialog, so one box is needed to reach
    // the picker.
    draw({1, "car", -1, {2, 3, 20, 10}});
    const std::string media = dir.file("media") + "/";
    struct Case {
        int command;
        GtFileType type;
        // Separate kinds pick a folder and fill `folder`; merged kinds pick a file and fill `name`
        // with the full path, leaving `folder` empty.
        std::string folder, name;
    };
    const Case cases[] = {
        {kGtLoad, GtFileType::XmlSeparate, media, ""},
        {kGtSaveAs, GtFileType::XmlSeparate, media, ""},
        {kGtLoad, GtFileType::XmlMerged, "", media + "clip.xml"},
        {kGtSaveAs, GtFileType::XmlMerged, "", media + "clip.xml"},
    };
    for (const Case& c : cases) {
        choose(kPascalVoc, c.type);
        run(c.command);  // the dialog is cancelled
        ASSERT_FALSE(platform.file_requests.empty());
        EXPECT_EQ(platform.file_requests.back().initial_folder, c.folder);
        EXPECT_EQ(platform.file_requests.back().initial_name, c.name);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Places, AutoLoadTest,
    ::testing::Values(AutoLoadCase{"MergedBesideTheMedia", GtFileType::XmlMerged, false},
                      AutoLoadCase{"SeparateInTheRoot", GtFileType::XmlSeparate, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
