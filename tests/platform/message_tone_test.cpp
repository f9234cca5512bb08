#include <gtest/gtest.h>

#include <string>

#include "platform/message_tone.h"

namespace velmora {
namespace {

struct ToneCase {
    const char* text;
    bool problem;
};

// The texts of the program's message boxes as it shows them, with typical values filled in.
constexpr ToneCase kMessages[] = {
    // Opening media.
    {"Failed: can't open clip.avi", true},
    {"Error: Invalid video file (clip.avi)!", true},
    {"Empty image folder!", true},
    {"Error: invalid image file (a.png)", true},
    {"fail to open a.png", true},
    // Loading ground truth.
    {"Fail to open /gt/clip.xml", true},
    {"Load failed: cannot open folder /gt/", true},
    {"Load failed: format mismatch!", true},
    {"Load failed: format mismatch! Line 3 holds a NUL byte.", true},
    {"Load failed: format mismatch! Line 3, field 2 (x1): 'ab' is not a number.", true},
    {"Load failed: invalid xml (expected <)", true},
    {"Load failed: invalid xml (no <annotation> tag)!", true},
    {"Load faied: framenumber is missing or invalid (-4)", true},
    {"Load failed: bbox out of range (x = -3, y = 0, w = 10, h = 10)", true},
    {"Load failed: line 7 is longer than 65536 characters!", true},
    {"2 of 5 ground-truth files could not be read (their frames are left without boxes).\n"
     "First: /gt/00000001.xml\nLoad failed: format mismatch!",
     true},
    {"warning: 1. yolo keeps no object IDs: 3 objects will lose theirs.", true},
    {"The images a.jpg and a.png share the ground-truth file a.xml: its boxes were loaded into "
     "each (1 more file name is shared by images).",
     false},
    // Formats that do not fit.
    {"1. [fn,x1,y1,w,h]: format specifier 'iname' is missing!", true},
    {"1. [fn,x1,y1,w,h]: format specifier 'fn' is missing!", true},
    {"1. [fn,iname]: format specifier 'iname' cannot be applied for videos!", true},
    {"1. [fn,x1,nx]: ordinary and normalized box formats cannot be mixed!", true},
    {"1. [fn,x1]: bbox cannot be defined by given specifiers!", true},
    {"1. [fn,zz]: unsupported format specifier: zz", true},
    {"Internal Error: invalid format index (9)!", true},
    // Saving and exporting.
    {"There is no data to save!", false},
    {"Save failed: cannot create /gt/00000000.xml", true},
    {"Save failed: cannot delete /gt/00000012.xml", true},
    {"Save failed: cannot write /out/00000003.png", true},
    {"Save failed: cannot read /gt/classes.txt", true},
    {"Save failed: labels not in the classes set of 1. yolo: dog, (no label)", true},
    {"Save failed: /gt/classes.txt lists other classes than the classes set of 1. yolo", true},
    {"Save failed: image size is unknown: a.png", true},
    {"Save failed: /media/clip.avi is the opened media", true},
    {"Save failed: the images a.jpg and a.png would both be saved as a.txt", true},
    {"Save failed: frame 3: a line of 70000 characters is longer than the 65536 a reader takes",
     true},
    {"cannot create user setting file: velmora.sav", true},
    // Tracking and ranges.
    {"Number of boxes exceeds the tracking limit (100)!", true},
    {"Tracking not applied (image size changed)!", true},
    {"Invalid crop range: 9 ~ 3", true},
    // The edit journal.
    {"Another Velmora has this media open: the edits made here are not kept for crash recovery.",
     true},
    {"Edits cannot be kept for crash recovery (Permission denied).", true},
    {"The edit journal /state/clip.journal could not be kept aside (Permission denied).", true},
    {"The edit journal of /media/clip.avi was written for a file of another size; it was kept "
     "aside as /state/clip.journal.discarded.",
     true},
    {"The edit journal cannot be written (the disk took no bytes): edits since the last save are "
     "only in memory.",
     true},
};

TEST(MessageToneTest, EveryMessageOfTheProgramHasTheToneOfWhatItSays) {
    for (const ToneCase& c : kMessages) {
        EXPECT_EQ(message_reports_problem(c.text), c.problem) << c.text;
    }
}

TEST(MessageToneTest, TheWordsCountInAnyLetterCase) {
    EXPECT_TRUE(message_reports_problem("SAVE FAILED"));
    EXPECT_TRUE(message_reports_problem("Cannot Open"));
    EXPECT_FALSE(message_reports_problem(""));
    EXPECT_FALSE(message_reports_problem("Velmora 0.1"));
}

}  // namespace
}  // namespace velmora
