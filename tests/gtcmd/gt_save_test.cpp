#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>

#include "support/annotation_setup.h"
#include "support/file_size_limit.h"
#include "support/gt_command_fixture.h"
#include "support/oversized_image.h"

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
        files[name] = read_file((folder / name).string());
    }
    return files;
}

// Listed in the order boxes() returns them, as the two are compared whole. Frame 0 has two boxes
// and frame 12 one, and -1 means no ID, so a round trip has to keep both shared frames and missing
// IDs.
const std::vector<PlacedBox> kDrawn = {
    {0, "car", 3, {2, 3, 20, 10}},
    {0, "person", -1, {30, 5, 8, 20}},
    {12, "car", 7, {40, 20, 15, 12}},
};

class GtRoundTripTest : public GtCommandFixture,
                        public ::testing::WithParamInterface<GtFileType> {};

TEST_P(GtRoundTripTest, SavedGroundTruthLoadsBackAndSavesToTheSameBytes) {
    const GtFileType type = GetParam();
    open_clip();
    const int format = add_id_format(type);
    choose(format, type);
    for (const PlacedBox& box : kDrawn)
        draw(box);
    save_as(place_for("gt", type), type);
    ASSERT_TRUE(platform.messages.empty()) << platform.last_message();
    EXPECT_FALSE(ws.document.unsaved());
    EXPECT_FALSE(ws.document.sequence().any_dirty());
    EXPECT_TRUE(ws.gt_files.gt_saved);
    EXPECT_FALSE(ws.panel.enabled(kGtSave));
    EXPECT_GT(platform.progress_started, 0);
    const auto saved = contents(dir.file("gt"));

    // Reopening the clip empties the document, so the boxes compared after the load come from
    // disk.
    open_video_at(dir.file("media/clip.avi"));
    ASSERT_TRUE(boxes().empty());
    load(place_for("gt", type), type);
    ASSERT_TRUE(platform.messages.empty()) << platform.last_message();
    EXPECT_EQ(boxes(), kDrawn);
    EXPECT_TRUE(ws.gt_files.gt_loaded);
    EXPECT_FALSE(ws.document.unsaved());
    EXPECT_FALSE(ws.document.sequence().any_dirty());
    // Car IDs 3 and 7 were read, so 8 is next; person had only -1, so its counter stays 0.
    EXPECT_EQ(ws.document.auto_ids().counters(), (std::vector<int>{8, 0}));
    EXPECT_TRUE(ws.worker.running());

    save_as(place_for("again", type), type);
    EXPECT_EQ(contents(dir.file("again")), saved);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, GtRoundTripTest,
                         ::testing::Values(GtFileType::XmlSeparate, GtFileType::XmlMerged,
                                           GtFileType::TxtSeparate, GtFileType::TxtMerged));

TEST_F(GtCommandFixture, SaveRewritesOnlyChangedFramesAndDeletesEmptiedOnes) {
    open_clip();
    choose(kPascalVoc, GtFileType::XmlSeparate);
    draw({0, "car", -1, {2, 3, 20, 10}});
    draw({12, "dog", -1, {10, 10, 8, 8}});
    save_as(place_for("gt", GtFileType::XmlSeparate), GtFileType::XmlSeparate);
    ASSERT_EQ(testing::file_names(dir.file("gt")),
              (std::vector<std::string>{"00000000.xml", "00000012.xml"}));
    const std::string frame0 = dir.file("gt/00000000.xml");
    // Moving the time back five hours exposes even a rewrite with equal bytes, since that would
    // set the current time.
    const auto long_ago = fs::last_write_time(frame0) - std::chrono::hours(5);
    fs::last_write_time(frame0, long_ago);
    const std::string frame0_bytes = read_file(frame0);

    // Frame 12 loses its box and so its file, frame 5 is new, and frame 0 is left alone: the
    // folder goes from files 0 and 12 to 0 and 5.
    testing::edit_frame(ws.document, 12, [](FrameGt& frame) { ASSERT_EQ(frame.clear_boxes(), 0); });
    draw({5, "cat", -1, {1, 1, 9, 9}});
    const std::size_t dialogs = platform.file_requests.size();
    run(kGtSave);

    EXPECT_TRUE(platform.messages.empty()) << platform.last_message();
    EXPECT_EQ(platform.file_requests.size(), dialogs);
    EXPECT_EQ(testing::file_names(dir.file("gt")),
              (std::vector<std::string>{"00000000.xml", "00000005.xml"}));
    EXPECT_EQ(fs::last_write_time(frame0), long_ago);
    EXPECT_EQ(read_file(frame0), frame0_bytes);
    EXPECT_FALSE(ws.document.unsaved());
    EXPECT_FALSE(ws.document.sequence().any_dirty());
}

TEST_F(GtCommandFixture, AFileThatCannotBeDeletedKeepsItsFrameUnsaved) {
    open_clip();
    choose(kPascalVoc, GtFileType::XmlSeparate);
    draw({0, "car", -1, {2, 3, 20, 10}});
    draw({12, "dog", -1, {10, 10, 8, 8}});
    save_as(place_for("gt", GtFileType::XmlSeparate), GtFileType::XmlSeparate);
    const std::string frame12 = dir.file("gt/00000012.xml");
    fs::remove(frame12);
    // A folder that is not empty cannot be removed as a file, so the save fails on frame 12 while
    // frame 0 is still writable.
    dir.write("gt/00000012.xml/inside", "a folder in the way");

    testing::edit_frame(ws.document, 12, [](FrameGt& frame) { ASSERT_EQ(frame.clear_boxes(), 0); });
    draw({0, "cat", -1, {1, 1, 9, 9}});
    run(kGtSave);

    EXPECT_EQ(platform.messages, std::vector<std::string>{"Save failed: cannot delete " + frame12});
    EXPECT_NE(read_file(dir.file("gt/00000000.xml")).find("<name>cat</name>"), std::string::npos);
    // One failure does not stop the other frame: frame 0 is written and loses its mark, while
    // frame 12 keeps its own so that a later GT Save tries again.
    EXPECT_FALSE(ws.document.sequence()[0].dirty());
    EXPECT_TRUE(ws.document.sequence()[12].dirty());
    EXPECT_TRUE(ws.document.unsaved());
}

TEST_F(GtCommandFixture, SaveTurnsIntoSaveAsUntilAPlaceIsKnownForTheCurrentFormatAndKind) {
    open_clip();
    choose(kPascalVoc, GtFileType::XmlSeparate);
    draw({3, "car", -1, {2, 3, 20, 10}});
    // Later counts build on this one: the cancelled Save As makes 1, the answered one 2, the
    // direct save none and the change to merged 3.
    const std::size_t dialogs = platform.file_requests.size();
    run(kGtSave);  // nothing loaded or saved yet: the Save As folder picker, cancelled
    ASSERT_EQ(platform.file_requests.size(), dialogs + 1);
    EXPECT_EQ(platform.file_requests.back().title, "GT Save As");
    EXPECT_TRUE(ws.document.unsaved());

    platform.folder_answers.push_back(place_for("gt", GtFileType::XmlSeparate));
    run(kGtSave);
    EXPECT_TRUE(fs::exists(dir.file("gt/00000003.xml")));
    EXPECT_EQ(ws.gt_files.gt_folder, dir.file("gt") + "/");
    EXPECT_EQ(ws.gt_files.gt_format_index, kPascalVoc);

    draw({4, "car", -1, {2, 3, 20, 10}});
    run(kGtSave);  // same format and kind: no dialog
    EXPECT_EQ(platform.file_requests.size(), dialogs + 2);
    EXPECT_TRUE(fs::exists(dir.file("gt/00000004.xml")));

    // The remembered place belongs to the pair of format and kind, and a folder is no place for a
    // merged file.
    choose(kPascalVoc, GtFileType::XmlMerged);
    run(kGtSave);  // another kind: Save As again, offering the media's name in its folder
    ASSERT_EQ(platform.file_requests.size(), dialogs + 3);
    EXPECT_EQ(platform.file_requests.back().initial_name, dir.file("media/clip.xml"));
    EXPECT_EQ(platform.file_requests.back().filter,
              "XML Files (*.xml)|*.xml|All Files (*.*)|*.*||");
}

TEST_F(GtCommandFixture, SaveAsWithoutAnyBoxSaysSoAndAsksNothing) {
    open_clip();
    const std::size_t dialogs = platform.file_requests.size();
    run(kGtSaveAs);
    EXPECT_EQ(platform.messages, std::vector<std::string>{"There is no data to save!"});
    EXPECT_EQ(platform.file_requests.size(), dialogs);
}

TEST_F(GtCommandFixture, ImageFolderFilesAreNamedAfterTheImagesThatHaveBoxes) {
    open_images({"a.jpg", "b.png", "c.png"});
    choose(kDarknetYolo, GtFileType::TxtSeparate);
    draw({0, "person", -1, {2, 3, 20, 10}});
    draw({1, "car", -1, {4, 4, 10, 10}});
    save_as(place_for("gt", GtFileType::TxtSeparate), GtFileType::TxtSeparate);
    EXPECT_TRUE(platform.messages.empty()) << platform.last_message();
    EXPECT_EQ(testing::file_names(dir.file("gt")),
              (std::vector<std::string>{"a.txt", "b.txt", "classes.txt"}));
    // Class, then centre and size as fractions of the 40 by 30 image. The box at 4, 4 measuring 10
    // by 10 has its centre at 9, 9: 9/40 is 0.225, 9/30 is 0.3, 10/40 is 0.25 and 10/30 is
    // 0.333333.
    EXPECT_EQ(read_file(dir.file("gt/b.txt")), "2 0.225 0.3 0.25 0.333333\n");
}

TEST_F(GtCommandFixture, SaveAsReadsTheSizeOfImagesNeverShownOnceAndKeepsIt) {
    make_image("images/a.png", {40, 30}, 10);
    make_image("images/b.png", {50, 20}, 90);
    make_image("images/c.png", {60, 20}, 150);
    open_folder_at(dir.file("images"));
    choose(kPascalVoc, GtFileType::XmlSeparate);
    draw({1, "dog", -1, {2, 3, 20, 10}});
    save_as(place_for("gt", GtFileType::XmlSeparate), GtFileType::XmlSeparate);
    ASSERT_TRUE(platform.messages.empty()) << platform.last_message();
    const std::string b = read_file(dir.file("gt/b.xml"));
    EXPECT_NE(b.find("<width>50</width>"), std::string::npos) << b;
    EXPECT_NE(b.find("<height>20</height>"), std::string::npos) << b;

    // With the image gone, the second Save As can only use the size kept from the first.
    fs::remove(dir.file("images/b.png"));
    save_as(place_for("again", GtFileType::XmlSeparate), GtFileType::XmlSeparate);
    EXPECT_TRUE(platform.messages.empty()) << platform.last_message();
    EXPECT_EQ(read_file(dir.file("again/b.xml")), b);

    // c.png had no box until now, so its size was not needed earlier and cannot be read any more.
    fs::remove(dir.file("images/c.png"));
    draw({2, "dog", -1, {2, 3, 20, 10}});
    save_as(place_for("third", GtFileType::XmlSeparate), GtFileType::XmlSeparate);
    EXPECT_EQ(platform.messages,
              std::vector<std::string>{"Save failed: image size is unknown: c.png"});
    // Sizes are settled before the first file is written; otherwise b.xml would be here.
    EXPECT_TRUE(testing::file_names(dir.file("third")).empty());
    EXPECT_TRUE(ws.document.unsaved());
    EXPECT_EQ(ws.gt_files.gt_folder, dir.file("again") + "/");
}

// OpenCV refuses to decode an image whose header claims more pixels than it allows: its size
// stays unknown, and the work stays unsaved.
TEST_F(GtCommandFixture, AnImageClaimingTooManyPixelsHasNoKnownSize) {
    make_image("images/a.png", {40, 30}, 10);
    make_image("images/b.png", {50, 20}, 90);
    open_folder_at(dir.file("images"));
    // The image is swapped after the folder was opened, so the save meets the new header. 100000
    // by 100000 is 10 billion pixels, above OpenCV's default limit of 2^30, about 1.07 billion.
    testing::write_png_claiming(dir.file("images/b.png"), {100000, 100000});
    choose(kPascalVoc, GtFileType::XmlSeparate);
    draw({1, "dog", -1, {2, 3, 20, 10}});
    save_as(place_for("gt", GtFileType::XmlSeparate), GtFileType::XmlSeparate);
    EXPECT_EQ(platform.messages,
              std::vector<std::string>{"Save failed: image size is unknown: b.png"});
    EXPECT_TRUE(testing::file_names(dir.file("gt")).empty());
    EXPECT_TRUE(ws.document.unsaved());
    EXPECT_EQ(ws.document.sequence()[1].count(), 1);
}

// What keeps a save from writing its files.
enum class Obstacle { DiskFull, ReadOnlyFolder, NoFileHandles };

struct FailedSaveCase {
    const char* name;
    GtFileType type;
    Obstacle obstacle;
};

// Lets this process open no further file while it lives.
class NoFreeFileHandles {
  public:
    NoFreeFileHandles() {
        getrlimit(RLIMIT_NOFILE, &saved_);
        // dup() returns the lowest free descriptor, the one the next open would get. Making it the
        // soft limit refuses that number and each above it: with 0 to 6 in use, dup() gives 7 and
        // a limit of 7 allows 0 to 6 only. Files already open keep working.
        const int lowest_free = dup(0);
        close(lowest_free);
        rlimit limit = saved_;
        // Only the soft limit drops; the hard one is copied from saved_, so the destructor may
        // raise the soft limit back without special rights.
        limit.rlim_cur = static_cast<rlim_t>(lowest_free);
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    ~NoFreeFileHandles() { setrlimit(RLIMIT_NOFILE, &saved_); }
    // A copy would restore the limit when it died, while the original still relies on it.
    NoFreeFileHandles(const NoFreeFileHandles&) = delete;
    NoFreeFileHandles& operator=(const NoFreeFileHandles&) = delete;

  private:
    rlimit saved_{};
};

class FailedSaveTest : public GtCommandFixture,
                       public ::testing::WithParamInterface<FailedSaveCase> {};

TEST_P(FailedSaveTest, KeepsTheOldFilesAndTheUnsavedWork) {
    const FailedSaveCase& c = GetParam();
    if (c.obstacle == Obstacle::ReadOnlyFolder && geteuid() == 0) {
        GTEST_SKIP() << "permissions do not hold back the superuser";
    }
    open_clip();
    choose(kPascalVoc, c.type);
    draw({0, "car", -1, {2, 3, 20, 10}});
    save_as(place_for("gt", c.type), c.type);
    ASSERT_TRUE(platform.messages.empty()) << platform.last_message();
    const auto before = contents(dir.file("gt"));
    const GtFileState files = ws.gt_files;

    draw({0, "dog", -1, {30, 3, 20, 10}});
    // The edit journal has the drawing on the disk before the obstacle stands: only the save
    // meets it.
    ASSERT_TRUE(ws.journal);
    ws.journal->flush();
    switch (c.obstacle) {
        case Obstacle::DiskFull: {
            const testing::FileSizeLimit disk_full(64);
            run(kGtSave);
            break;
        }
        case Obstacle::ReadOnlyFolder:
            fs::permissions(dir.file("gt"), fs::perms::owner_read | fs::perms::owner_exec);
            run(kGtSave);
            fs::permissions(dir.file("gt"), fs::perms::owner_all);
            break;
        case Obstacle::NoFileHandles: {
            const NoFreeFileHandles no_handles;
            run(kGtSave);
            break;
        }
    }

    ASSERT_EQ(platform.messages.size(), 1u);
    if (c.obstacle == Obstacle::NoFileHandles) {
        const std::string target =
            is_separate(c.type) ? dir.file("gt/00000000.xml") : dir.file("gt/clip.xml");
        EXPECT_EQ(platform.messages[0], "Save failed: cannot create " + target);
    } else {
        EXPECT_EQ(platform.messages[0].rfind("Save failed: ", 0), 0u) << platform.messages[0];
    }
    EXPECT_EQ(contents(dir.file("gt")), before);
    EXPECT_TRUE(ws.document.unsaved());
    EXPECT_TRUE(ws.document.sequence()[0].dirty());
    EXPECT_EQ(ws.gt_files.gt_folder, files.gt_folder);
    EXPECT_EQ(ws.gt_files.merged_gt_path, files.merged_gt_path);
    EXPECT_FALSE(ws.busy.busy_export);
    EXPECT_EQ(platform.wait_cursor_depth, 0);
    EXPECT_EQ(platform.messages_under_progress, 0);  // a message under it could not be answered
}

TEST_F(GtCommandFixture, AFailedSaveAsSaysSoOnceItsProgressIsGone) {
    for (const GtFileType type : {GtFileType::XmlSeparate, GtFileType::XmlMerged}) {
        open_clip();
        choose(kPascalVoc, type);
        draw({0, "car", -1, {2, 3, 20, 10}});
        const std::string place = place_for("blocked", type);
        const std::string target = is_separate(type) ? place + "/00000000.xml" : place;
        fs::create_directories(target);  // a folder where the file should be
        save_as(place, type);
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0].rfind("Save failed: cannot replace " + target, 0), 0u)
            << platform.messages[0];
        EXPECT_EQ(platform.messages_under_progress, 0);
        EXPECT_TRUE(ws.document.unsaved());
        fs::remove_all(dir.file("blocked"));
        platform.messages.clear();
    }
}

// Each obstacle meets both kinds, since a separate save writes a file per frame and a merged save
// a single one.
INSTANTIATE_TEST_SUITE_P(
    Saves, FailedSaveTest,
    ::testing::Values(
        FailedSaveCase{"SeparateDiskFull", GtFileType::XmlSeparate, Obstacle::DiskFull},
        FailedSaveCase{"MergedDiskFull", GtFileType::XmlMerged, Obstacle::DiskFull},
        FailedSaveCase{"SeparateReadOnly", GtFileType::XmlSeparate, Obstacle::ReadOnlyFolder},
        FailedSaveCase{"MergedReadOnly", GtFileType::XmlMerged, Obstacle::ReadOnlyFolder},
        FailedSaveCase{"SeparateNoFileHandles", GtFileType::XmlSeparate, Obstacle::NoFileHandles},
        FailedSaveCase{"MergedNoFileHandles", GtFileType::XmlMerged, Obstacle::NoFileHandles}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
