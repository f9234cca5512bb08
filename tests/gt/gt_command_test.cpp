/*
 * Runs the velmora-gt command as a separate process and judges it by exit code, output text and
 * the files it leaves. A test fills a temporary folder with media, ground truth and perhaps a
 * velmora.yml, calls run_gt there and reads the results back. Exit code 0 means done, 1 a
 * conversion or configuration that failed, and 2 a request that is refused with the usage text.
 * Several tests also check that a failing conversion leaves the output folder absent or unchanged.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/videoio.hpp>

#include "gt_test_support.h"
#include "support/oversized_image.h"
#include "support/temp_dir.h"
#include "support/video_fixture.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::BoxSummary;
using testing::GtIoFixture;
using testing::kPascalVoc;
using testing::pixel_frame;
using testing::summary;

struct CommandResult {
    int exit_code;
    std::string out;
    std::string err;
};

// Runs velmora-gt with `arguments` in `folder`.
CommandResult run_gt(const testing::TempDir& folder, const std::vector<std::string>& arguments) {
    // Each part is put in single quotes, so names with blanks such as "pascal voc" stay one
    // argument, but none may contain a single quote itself. Changing into the folder makes
    // relative paths work and lets the command pick up the velmora.yml there without --config.
    std::string command = "cd '" + folder.path().string() + "' && '" VELMORA_GT_COMMAND "'";
    for (const std::string& argument : arguments)
        command += " '" + argument + "'";
    // The two output files are overwritten by every run, so a result is read into strings before
    // the next one starts.
    command += " >'" + folder.file("stdout") + "' 2>'" + folder.file("stderr") + "'";
    const int status = std::system(command.c_str());
    // The value from std::system is a wait status and has to be unpacked. A shell that did not
    // exit normally gives -1, which matches none of the expected codes 0, 1 and 2.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testing::read_file(folder.file("stdout")),
            testing::read_file(folder.file("stderr"))};
}

void write_image(const std::string& path, int width, int height) {
    // cv::Mat takes rows before columns, hence height first. The assertion ends only this helper,
    // not the calling test.
    ASSERT_TRUE(cv::imwrite(path, cv::Mat(height, width, CV_8UC3, cv::Scalar(40, 80, 120))));
}

// Writes `frame` as a VOC file the way the panel would.
void write_voc(const std::string& path, const FrameGt& frame) {
    GtIoFixture f;
    std::string content;
    // The folder, file name and path are mere fillers: a ground-truth file belongs to an image by
    // its own name, a.xml to a.png.
    ASSERT_EQ(f.io.save_xml_separate(content, kPascalVoc, 0, frame, "images", "x", "x"), 0);
    std::ofstream(path, std::ios::binary) << content;
}

std::vector<BoxSummary> read_voc(const std::string& path) {
    GtIoFixture f;
    FrameGt frame;
    std::ifstream in(path, std::ios::binary);
    // Failures are recorded with EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(in) << path;
    EXPECT_EQ(f.io.load_xml_separate(in, kPascalVoc, frame), 0) << f.platform.last_message();
    return summary(frame);
}

// An image folder in natural order a.png, img2.png, img10.png, with VOC files for two.
struct ImageFolderFixture {
    // The members declared below are initialized before this body runs, so the folder and the
    // boxes are ready for use. The images are created out of order on purpose of the order checks:
    // sorted as plain text, img10 would come before img2.
    ImageFolderFixture() {
        fs::create_directories(dir.file("images"));
        fs::create_directories(dir.file("voc"));
        write_image(dir.file("images/img10.png"), 640, 480);
        write_image(dir.file("images/a.png"), 320, 240);
        write_image(dir.file("images/img2.png"), 100, 50);
        write_voc(dir.file("voc/img10.xml"), pixel_frame(-1, -1, img10));
        write_voc(dir.file("voc/a.xml"), pixel_frame(-1, -1, a));
        write_voc(dir.file("voc/img2.xml"), pixel_frame(-1, -1, img2));
    }
    testing::TempDir dir;
    // A box is left, top, width, height and label in pixels of its own image.
    const std::vector<BoxSummary> img10 = {{100, 50, 200, 100, "person"}, {7, 9, 31, 17, "car"}};
    const std::vector<BoxSummary> a = {{0, 0, 320, 240, "dog"}};
    const std::vector<BoxSummary> img2 = {{1, 2, 3, 4, "cat"}};
};

TEST(GtCommandTest, VocToDarknetAndBackGivesTheSameBoxes) {
    ImageFolderFixture f;
    const CommandResult to_yolo =
        run_gt(f.dir, {"convert", "--media", "images", "--from", "pascal voc", "--in", "voc",
                       "--to", "darknet yolo:txt-separate", "--out", "yolo"});
    ASSERT_EQ(to_yolo.exit_code, 0) << to_yolo.err;
    EXPECT_EQ(testing::file_names(f.dir.file("yolo")),
              (std::vector<std::string>{"a.txt", "img10.txt", "img2.txt"}));
    // The first box spans 200 of 640 pixels from 100, so its centre is 200 / 640 = 0.3125 and its
    // width 0.3125. The labels become positions in the COCO set, person 0 and car 2.
    EXPECT_EQ(testing::read_file(f.dir.file("yolo/img10.txt")),
              "0 0.3125 0.208333 0.3125 0.208333\n2 0.0351562 0.0364583 0.0484375 0.0354167\n");

    const CommandResult back = run_gt(f.dir, {"convert", "--media", "images", "--from", "1", "--in",
                                              "yolo", "--to", "0:xml-separate", "--out", "voc2"});
    ASSERT_EQ(back.exit_code, 0) << back.err;
    EXPECT_EQ(testing::file_names(f.dir.file("voc2")),
              (std::vector<std::string>{"a.xml", "img10.xml", "img2.xml"}));
    // The text holds six significant digits, so the way back must round. The car's centre
    // 0.0351562 times 640 is 22.499968; less half the width of 31 this gives 6.999968, which has
    // to become 7 again.
    EXPECT_EQ(read_voc(f.dir.file("voc2/img10.xml")), f.img10);
    EXPECT_EQ(read_voc(f.dir.file("voc2/a.xml")), f.a);
    EXPECT_EQ(read_voc(f.dir.file("voc2/img2.xml")), f.img2);
    // File name, path and size cannot come from the text files, which hold only ids and fractions;
    // they are taken from the image itself.
    const std::string written = testing::read_file(f.dir.file("voc2/a.xml"));
    EXPECT_NE(written.find("\t<folder>images</folder>\n\t<filename>a.png</filename>\n\t<path>" +
                           f.dir.file("images/a.png") + "</path>\n"),
              std::string::npos)
        << written;
    EXPECT_NE(written.find("<width>320</width>\n\t\t<height>240</height>\n\t\t<depth>3</depth>"),
              std::string::npos);
}

TEST(GtCommandTest, MergedImageFilesFollowTheNaturalOrderOfTheFolder) {
    ImageFolderFixture f;
    // A configuration file defines all formats: the built-ins are gone.
    f.dir.write("formats.yml",
                "format0:\n  name: voc\n  data_fmt: [cname, difficult, x1, y1, x2, y2]\n"
                "format3:\n  data_fmt: [iname, cname, x1, y1, w, h]\n  delimiter: \" \"\n"
                "  gt_file_ext: txt\n  gt_merged: 1\n");
    // A format can be chosen by its name without the number, or by its position in the registry.
    // Here "1" is the second entry, whose key is format3.
    const CommandResult result =
        run_gt(f.dir, {"convert", "--config", "formats.yml", "--media", "images", "--from", "voc",
                       "--in", "voc", "--to", "1", "--out", "all.txt"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    // In a merged file the images follow as a, img2, img10, with numbers compared by value, and
    // the boxes of one image keep their order.
    EXPECT_EQ(testing::read_file(f.dir.file("all.txt")),
              "a.png dog 0 0 320 240\nimg2.png cat 1 2 3 4\nimg10.png person 100 50 200 100\n"
              "img10.png car 7 9 31 17\n");
}

// Everything is loaded and checked before the first write. The COCO set has ids 0 to 79, so 80 is
// refused, and although a.txt was valid not even the output folder is created.
TEST(GtCommandTest, AFailingConversionWritesNothing) {
    ImageFolderFixture f;
    fs::create_directories(f.dir.file("yolo"));
    f.dir.write("yolo/a.txt", "0 0.5 0.5 0.5 0.5\n");
    f.dir.write("yolo/img10.txt", "80 0.5 0.5 0.5 0.5\n");
    const CommandResult result = run_gt(f.dir, {"convert", "--media", "images", "--from", "1",
                                                "--in", "yolo", "--to", "0", "--out", "voc2"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, "Load failed: invalid class id (80)\n");
    EXPECT_FALSE(fs::exists(f.dir.file("voc2")));

    // A target that cannot be replaced ends the command before any file changes.
    f.dir.write("yolo/img10.txt", "0 0.5 0.5 0.5 0.5\n");
    // A folder stands where a.xml should go, so that target cannot be replaced. The file img10.xml
    // must keep its old text, and the listing below shows that no temporary file stays behind.
    fs::create_directories(f.dir.file("out/a.xml"));
    f.dir.write("out/img10.xml", "old");
    const CommandResult blocked = run_gt(f.dir, {"convert", "--media", "images", "--from", "1",
                                                 "--in", "yolo", "--to", "0", "--out", "out"});
    EXPECT_EQ(blocked.exit_code, 1);
    // rfind with position 0 tests for a prefix; the rest of the message is left open.
    EXPECT_EQ(blocked.err.rfind("Save failed: cannot replace ", 0), 0u) << blocked.err;
    EXPECT_EQ(testing::read_file(f.dir.file("out/img10.xml")), "old");
    EXPECT_EQ(testing::file_names(f.dir.file("out")),
              (std::vector<std::string>{"a.xml", "img10.xml"}));
}

// Each missing label is listed once, in the order of the frames: board from a.png comes first and
// is not repeated for img2.png. The VOC name aeroplane is not in the COCO set, so even a built-in
// label can fail.
TEST(GtCommandTest, LabelsWithoutAClassIdEndTheConversionWithNothingWritten) {
    ImageFolderFixture f;
    write_voc(f.dir.file("voc/a.xml"), pixel_frame(-1, -1, {{0, 0, 20, 20, "board"}}));
    write_voc(f.dir.file("voc/img2.xml"),
              pixel_frame(-1, -1, {{1, 2, 3, 4, "aeroplane"}, {1, 2, 3, 4, "board"}}));
    const CommandResult result = run_gt(f.dir, {"convert", "--media", "images", "--from", "0",
                                                "--in", "voc", "--to", "1", "--out", "yolo"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err,
              "Save failed: labels not in the classes set of darknet yolo: board, aeroplane\n");
    EXPECT_FALSE(fs::exists(f.dir.file("yolo")));
}

// Both images lead to the same file name once the extension is dropped. On loading that is only a
// warning, because one file can serve two images, but on saving one would overwrite the other, so
// the command ends.
TEST(GtCommandTest, ImagesSharingAFileNameAreNamedAndNotSavedApart) {
    ImageFolderFixture f;
    write_image(f.dir.file("images/a.jpg"), 320, 240);
    const CommandResult result = run_gt(f.dir, {"convert", "--media", "images", "--from", "0",
                                                "--in", "voc", "--to", "1", "--out", "yolo"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err,
              "warning: The images a.jpg and a.png share the ground-truth file a.xml: its boxes "
              "were loaded into each.\n"
              "Save failed: the images a.jpg and a.png would both be saved as a.txt\n");
    EXPECT_FALSE(fs::exists(f.dir.file("yolo")));
}

// A folder named like a frame's file is no ground truth: the frame is skipped, as the panel
// skips it.
TEST(GtCommandTest, AFolderWhereAFrameFileShouldBeIsSkipped) {
    ImageFolderFixture f;
    fs::remove(f.dir.file("voc/img2.xml"));
    fs::create_directories(f.dir.file("voc/img2.xml"));
    const CommandResult result = run_gt(f.dir, {"convert", "--media", "images", "--from", "0",
                                                "--in", "voc", "--to", "1", "--out", "yolo"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_TRUE(result.err.empty()) << result.err;
    // The skipped frame has no boxes and gets no output file, and the other two are converted
    // without a warning.
    EXPECT_EQ(testing::file_names(f.dir.file("yolo")),
              (std::vector<std::string>{"a.txt", "img10.txt"}));
}

TEST(GtCommandTest, ObjectIdsTheTargetFormatDropsAreCountedInAWarning) {
    testing::TempDir dir;
    ASSERT_TRUE(
        testing::write_video(dir.file("clip.avi"), "MJPG", testing::moving_scene(5, {64, 48})));
    dir.write("velmora.yml",
              "format0:\n  data_fmt: [fn, cname, id, x1, y1, w, h]\n  gt_file_ext: txt\n"
              "  gt_merged: 1\n"
              "format1:\n  name: yolo\n  data_fmt: [fn, classid, ncx, ncy, nw, nh]\n"
              "  delimiter: \" \"\n  gt_file_ext: txt\n  gt_merged: 1\n  classes_set: mine\n"
              "mine: [car, person]\n");
    dir.write("mot.txt",
              "1,car,1,0,0,64,48\n2,car,1,0,0,32,24\n2,car,2,0,0,8,8\n"
              "3,person,1,3,16,12,32\n4,person,-1,3,16,12,32\n");
    const CommandResult result = run_gt(dir, {"convert", "--media", "clip.avi", "--from", "0",
                                              "--in", "mot.txt", "--to", "1", "--out", "yolo.txt"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    // Objects are counted by label and id together, not by rows: car 1 appears in two frames and
    // counts once, car 2 and person 1 add two more, and the person with id -1 has none to lose.
    // That makes 3.
    EXPECT_EQ(result.err, "warning: 1. yolo keeps no object IDs: 3 objects will lose theirs.\n");
    EXPECT_EQ(testing::read_file(dir.file("yolo.txt")).substr(0, 16), "1 0 0.5 0.5 1 1\n");
}

// Media that OpenCV decodes into nonsense or refuses ends the command with a message naming
// it; the process never ends on it.
TEST(GtCommandTest, DamagedMediaIsReported) {
    ImageFolderFixture f;
    const std::string cut = f.dir.file("cut.avi");
    testing::write_video(cut, "MJPG", testing::moving_scene(6, {64, 48}));
    testing::cut_avi_in_frame(cut, 0, 300);
    // This replaces a good image by a file that claims a size of 100000 by 100000. The frame has a
    // box, and its normalized coordinates cannot be worked out without a known image size.
    testing::write_png_claiming(f.dir.file("images/img2.png"), {100000, 100000});

    struct Case {
        std::string media;
        std::string error;
    };
    for (const Case& c : {Case{"cut.avi", "Failed: can't open " + cut + "\n"},
                          Case{"images", "Save failed: image size is unknown: img2.png\n"}}) {
        SCOPED_TRACE(c.media);
        const CommandResult result = run_gt(f.dir, {"convert", "--media", c.media, "--from", "0",
                                                    "--in", "voc", "--to", "1", "--out", "yolo"});
        EXPECT_EQ(result.exit_code, 1);
        // The decoder may log what it met before the message.
        EXPECT_TRUE(result.err.ends_with(c.error)) << result.err;
        EXPECT_FALSE(fs::exists(f.dir.file("yolo")));
    }
}

TEST(GtCommandTest, ListsTheRegistryAndRefusesUnknownRequests) {
    testing::TempDir dir;
    const CommandResult formats = run_gt(dir, {"formats"});
    EXPECT_EQ(formats.exit_code, 0);
    // The columns are position, name, file type and tokens, separated by tabs. The position is
    // what --from and --to accept as a number.
    EXPECT_EQ(formats.out,
              "0\tpascal voc\txml-separate (fixed)\tcname,difficult,x1,y1,x2,y2\n"
              "1\tdarknet yolo\ttxt-separate (fixed)\tclassid,ncx,ncy,nw,nh\n");
    EXPECT_TRUE(formats.err.empty());

    dir.write("velmora.yml", "format4:\n  name: mot\n  data_fmt: [fn, id, x1, y1, w, h]\n");
    // The position restarts at 0 while the name keeps the 4 of its key, so the two numbers may
    // differ.
    EXPECT_EQ(run_gt(dir, {"formats"}).out, "0\t4. mot\txml-separate\tfn,id,x1,y1,w,h\n");
    EXPECT_EQ(run_gt(dir, {"formats", "--config", "absent.yml"}).err,
              "cannot open file absent.yml\n");

    // These are errors in the request itself: no or an unknown command, an unknown format or file
    // type, a missing --out or its value, and an unknown option. The configuration written above
    // still applies, so "mot" is a valid name in them.
    const std::vector<std::vector<std::string>> refused = {
        {},
        {"merge"},
        {"convert", "--media", "m", "--from", "nope", "--in", "i", "--to", "mot", "--out", "o"},
        {"convert", "--media", "m", "--from", "mot:json", "--in", "i", "--to", "0", "--out", "o"},
        {"convert", "--media", "m", "--from", "mot", "--in", "i", "--to", "mot"},
        {"convert", "--media", "m", "--from", "mot", "--in", "i", "--to", "mot", "--out"},
        {"formats", "--verbose", "1"}};
    for (const auto& arguments : refused) {
        const CommandResult result = run_gt(dir, arguments);
        EXPECT_EQ(result.exit_code, 2) << (arguments.empty() ? "" : arguments[0]);
        EXPECT_NE(result.err.find("usage:"), std::string::npos);
    }
    dir.write("velmora.yml", "");
    const CommandResult fixed =
        run_gt(dir, {"convert", "--media", "m", "--from", "pascal voc:xml-merged", "--in", "i",
                     "--to", "1", "--out", "o"});
    // Exit code 1 sets a faulty configuration apart from a faulty request, which gives 2.
    EXPECT_EQ(fixed.exit_code, 1) << "an unusable configuration file ends the command";
}

TEST(GtCommandTest, AVideoGivesFrameCountAndSizeForMergedFiles) {
    testing::TempDir dir;
    cv::VideoWriter writer(dir.file("clip.avi"), cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 10,
                           cv::Size(64, 48));
    ASSERT_TRUE(writer.isOpened());
    for (int i = 0; i < 5; ++i)
        writer.write(cv::Mat(48, 64, CV_8UC3, cv::Scalar(i * 40, 0, 0)));
    // Closes the file, so that the other process finds a complete video.
    writer.release();
    dir.write("velmora.yml",
              "format0:\n  data_fmt: [fn, cname, id, x1, y1, w, h]\n  gt_file_ext: txt\n"
              "  gt_merged: 1\n"
              "format1:\n  data_fmt: [fn, classid, ncx, ncy, nw, nh]\n  delimiter: \" \"\n"
              "  gt_file_ext: txt\n  gt_merged: 1\n  classes_set: mine\n"
              "mine: [car, person]\n");
    // The rows are out of order on purpose of the check: the output is sorted by frame. The
    // person's box has its centre at (16 + 16) / 64 = 0.5 and (12 + 12) / 48 = 0.5 and covers half
    // of each side.
    dir.write("mot.txt", "4,person,3,16,12,32,24\n1,car,1,0,0,64,48\n");
    const CommandResult result = run_gt(dir, {"convert", "--media", "clip.avi", "--from", "0",
                                              "--in", "mot.txt", "--to", "1", "--out", "yolo.txt"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(testing::read_file(dir.file("yolo.txt")), "1 0 0.5 0.5 1 1\n4 1 0.5 0.5 0.5 0.5\n");

    // Frame numbers in the fn field start at 0, so a video of five frames has 0 to 4 and the
    // number 5 is refused.
    dir.write("mot.txt", "5,person,3,16,12,32,24\n");
    const CommandResult bad = run_gt(dir, {"convert", "--media", "clip.avi", "--from", "0", "--in",
                                           "mot.txt", "--to", "0:xml-separate", "--out", "xml"});
    EXPECT_EQ(bad.exit_code, 1);
    EXPECT_EQ(bad.err, "Load failed: invalid frame number (5)\n");
    EXPECT_FALSE(fs::exists(dir.file("xml")));
}

}  // namespace
}  // namespace velmora
