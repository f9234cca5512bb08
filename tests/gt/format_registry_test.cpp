/*
 * Tests the registry of ground-truth formats: how tokens become specifiers and flags, which
 * formats and classes sets are built in, how a YAML configuration replaces them, and when a format
 * is refused for loading or saving. The registry tests write a velmora.yml into a temporary
 * folder, pass its path to load_formats and compare the return value, the messages and the
 * resulting io.formats. Parameterized suites cover the flags, failing global keys, refused files
 * and validation. Messages are mostly compared as whole lists, so an extra message fails a test
 * just as a missing one does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gt/gt_io.h"
#include "gt_test_support.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

using testing::GtIoFixture;

// Keeps registry order, so one comparison checks the number of formats, their order and their
// naming together.
std::vector<std::string> names(const GtIo& io) {
    std::vector<std::string> result;
    for (const GtFormat& format : io.formats)
        result.push_back(format.name);
    return result;
}

// A token list and the three flags that must follow from it alone. In these cases normalized comes
// only with bbox_defined, and mixed only with both other flags false.
struct FlagCase {
    std::vector<std::string> tokens;
    bool bbox_defined;
    bool normalized;
    bool mixed;
};

class FormatFlagsTest : public ::testing::TestWithParam<FlagCase> {};

TEST_P(FormatFlagsTest, FollowFromTheTokens) {
    GtFormat format;
    // Only the tokens are filled in by hand; everything compared below has to come from
    // derive_format_flags.
    format.data_fmt = GetParam().tokens;
    derive_format_flags(format);
    EXPECT_EQ(format.bbox_defined, GetParam().bbox_defined);
    EXPECT_EQ(format.normalized, GetParam().normalized);
    EXPECT_EQ(format.mixed, GetParam().mixed);
    // There is one specifier per token, even for an unknown one, so the same index serves data_fmt
    // and specifiers.
    ASSERT_EQ(format.specifiers.size(), format.data_fmt.size());
}

// A box needs two points, or one point and a size: x1,y1,x2,y2 and cx,cy,x1,y1 both define one,
// while x1,y1,x2 lacks a coordinate and cx,cy,w lacks the height. The tokens must also be of one
// kind: x1,y1,nw,nh has a point and a size, but in different units, so it counts as mixed and not
// as a defined box.
INSTANTIATE_TEST_SUITE_P(
    Registry, FormatFlagsTest,
    ::testing::Values(FlagCase{{"cname", "x1", "y1", "w", "h"}, true, false, false},
                      FlagCase{{"id", "cx", "cy", "w", "h"}, true, false, false},
                      FlagCase{{"cname", "x1", "y1", "x2", "y2"}, true, false, false},
                      FlagCase{{"cx", "cy", "x1", "y1"}, true, false, false},
                      FlagCase{{"cx", "cy", "x2", "y2"}, true, false, false},
                      FlagCase{{"classid", "ncx", "ncy", "nw", "nh"}, true, true, false},
                      FlagCase{{"nx1", "ny1", "nx2", "ny2"}, true, true, false},
                      FlagCase{{"x1", "y1", "x2"}, false, false, false},
                      FlagCase{{"cx", "cy", "w"}, false, false, false},
                      FlagCase{{"x1", "y1", "nw", "nh"}, false, false, true},
                      FlagCase{{"fn", "cname"}, false, false, false}));

// The order of this list is part of the check, because token i must own bit i: x1 is at index 5,
// so its bit is 32. Inserting or moving a specifier changes the bits of those after it and fails
// here.
TEST(FormatRegistryTest, SpecifierTokensAreExactAndEachIsOneBit) {
    const std::vector<std::string> tokens = {"fn",  "iname", "cname", "classid",   "id",  "x1",
                                             "y1",  "w",     "h",     "x2",        "y2",  "cx",
                                             "cy",  "nx1",   "ny1",   "nw",        "nh",  "nx2",
                                             "ny2", "ncx",   "ncy",   "difficult", "fn1", "const:"};
    SpecifierMask seen = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const FormatSpecifier specifier = parse_specifier(tokens[i]);
        EXPECT_EQ(bit(specifier), 1u << i) << tokens[i];
        // For a constant field the way back gives only the prefix "const:", which is why the list
        // holds that token without a text after it.
        EXPECT_EQ(specifier_token(specifier), tokens[i]);
        seen |= bit(specifier);
    }
    // With 24 tokens on bits 0 to 23 the union is 16777215, so no bit is shared or left out.
    EXPECT_EQ(seen, (1u << 24) - 1);
    // A constant field is known by its prefix; the rest of the token is the text it writes.
    for (const char* constant : {"const:1", "const:-1", "const:", "const: a,b"}) {
        EXPECT_EQ(parse_specifier(constant), FormatSpecifier::Const) << constant;
    }
    // Matching is exact in case and length: a trailing blank, a capital letter or a "const"
    // without its colon makes a token unknown. Unknown tokens give None instead of an error;
    // refusing them is left to validate_format.
    for (const char* unknown : {"X1", "x", "fn ", "", "classId", "Const:1", "const", "fn0"}) {
        EXPECT_EQ(parse_specifier(unknown), FormatSpecifier::None) << unknown;
    }
}

TEST(FormatRegistryTest, BuiltInClassesSetsHoldTheStandardNames) {
    EXPECT_EQ(default_classes_set().names,
              (std::vector<std::string>{"human", "vehicle", "bicycle", "motorbike", "animal",
                                        "tree", "building"}));
    const ClassesSet voc = voc_classes_set();
    ASSERT_EQ(voc.size(), 20);
    // Class ids are positions in these lists, so a few positions, the last one among them, are
    // pinned along with the size. The order differs between sets: person is 14 here and 0 in the
    // COCO set.
    EXPECT_EQ(voc.names[14], "person");
    EXPECT_EQ(voc.names[19], "tvmonitor");
    const ClassesSet coco = coco_classes_set();
    ASSERT_EQ(coco.size(), 80);
    EXPECT_EQ(coco.names[0], "person");
    EXPECT_EQ(coco.names[9], "traffic light");
    EXPECT_EQ(coco.names[79], "toothbrush");
    // A name listed twice resolves to its first position, and the second entry still takes up an
    // id. A name that is not in the set gives -1.
    const ClassesSet twice{{"car", "bus", "car"}};
    EXPECT_EQ(twice.index_of("car"), 0);
    EXPECT_EQ(twice.index_of("bus"), 1);
    EXPECT_EQ(twice.index_of("tram"), -1);
}

TEST(FormatRegistryTest, WithoutAFileTheBuiltInFormatsStand) {
    GtIoFixture f;
    EXPECT_FALSE(f.io.load_formats(""));
    EXPECT_TRUE(f.messages().empty());
    // The built-in formats are there although load_formats returned false: the return value tells
    // whether a file was taken over, not whether formats exist.
    ASSERT_EQ(names(f.io), (std::vector<std::string>{"pascal voc", "darknet yolo"}));
    const GtFormat& voc = f.io.formats[0];
    EXPECT_EQ(voc.data_fmt,
              (std::vector<std::string>{"cname", "difficult", "x1", "y1", "x2", "y2"}));
    EXPECT_EQ(voc.file_type, GtFileType::XmlSeparate);
    EXPECT_TRUE(voc.fixed_filetype && voc.bbox_defined && !voc.normalized);
    EXPECT_EQ(voc.classes, voc_classes_set());
    const GtFormat& yolo = f.io.formats[1];
    EXPECT_EQ(yolo.delimiter, " ");
    EXPECT_EQ(yolo.file_type, GtFileType::TxtSeparate);
    EXPECT_TRUE(yolo.fixed_filetype && yolo.bbox_defined && yolo.normalized);
    EXPECT_EQ(yolo.classes, coco_classes_set());

    testing::TempDir dir;
    const std::string missing = dir.file("velmora.yml");
    // A path that cannot be opened is reported once, and the two built-ins are neither dropped nor
    // added a second time.
    EXPECT_FALSE(f.io.load_formats(missing));
    EXPECT_EQ(f.messages(), std::vector<std::string>{"cannot open file " + missing});
    EXPECT_EQ(names(f.io).size(), 2u);
}

// An entry is named by the number in its key, followed by its own name or, without one, by its
// tokens in brackets joined with its delimiter. The delimiter is therefore visible in the name:
// format1 falls back to the comma, format2 shows its semicolon.
TEST(FormatRegistryTest, FileEntriesReplaceTheBuiltInsAndAreNamedByNumber) {
    GtIoFixture f;
    testing::TempDir dir;
    const std::string file = dir.write("velmora.yml",
                                       "%YAML:1.0\n"
                                       "format1:\n"
                                       "  data_fmt: [fn, id, x1, y1, w, h]\n"
                                       "format2:\n"
                                       "  delimiter: \";\"\n"
                                       "  data_fmt: [iname, cname, nx1, ny1, nw, nh]\n"
                                       "  gt_file_ext: txt\n"
                                       "  gt_merged: 1\n"
                                       "format3:\n"
                                       "  name: my format\n"
                                       "  data_fmt: cname\n"
                                       "  fixed_filetype: 1\n");
    EXPECT_TRUE(f.io.load_formats(file));
    EXPECT_TRUE(f.messages().empty());
    ASSERT_EQ(names(f.io),
              (std::vector<std::string>{"1. [fn,id,x1,y1,w,h]", "2. [iname;cname;nx1;ny1;nw;nh]",
                                        "3. my format"}));
    // Without gt_file_ext and gt_merged an entry becomes separate XML files; txt together with
    // gt_merged 1 gives one merged text file.
    EXPECT_EQ(f.io.formats[0].file_type, GtFileType::XmlSeparate);
    EXPECT_EQ(f.io.formats[0].classes, default_classes_set());
    EXPECT_EQ(f.io.formats[1].file_type, GtFileType::TxtMerged);
    EXPECT_TRUE(f.io.formats[1].normalized);
    EXPECT_FALSE(f.io.formats[1].fixed_filetype);
    // A single scalar for data_fmt is read as a list of one token. Such a format is registered
    // even though it defines no box.
    EXPECT_EQ(f.io.formats[2].data_fmt, std::vector<std::string>{"cname"});
    EXPECT_TRUE(f.io.formats[2].fixed_filetype);
    EXPECT_FALSE(f.io.formats[2].bbox_defined);
}

// Top-level keys act as defaults that an entry may override one by one. The value of classes_set
// is itself the name of a top-level key holding the list, so "mine" leads to cat, dog, cat. In
// format7 a gt_merged of 0 must win over the global 1, so an explicit zero is not the same as a
// key left out.
TEST(FormatRegistryTest, GlobalKeysGiveEveryEntryItsDefaults) {
    GtIoFixture f;
    testing::TempDir dir;
    // No %YAML line: read as if it were there.
    const std::string file = dir.write("velmora.yml",
                                       "classes_set: mine\n"
                                       "mine: [cat, dog, cat]\n"
                                       "other: [tree]\n"
                                       "delimiter: \" \"\n"
                                       "gt_file_ext: TXT\n"
                                       "gt_merged: 1\n"
                                       "database_name: Unknown\n"
                                       "format0:\n"
                                       "  data_fmt: [cname, x1, y1, w, h]\n"
                                       "format7:\n"
                                       "  data_fmt: [cname, x1, y1, w, h]\n"
                                       "  classes_set: other\n"
                                       "  gt_file_ext: xml\n"
                                       "  gt_merged: 0\n");
    EXPECT_TRUE(f.io.load_formats(file));
    EXPECT_TRUE(f.messages().empty());
    // The database name "Unknown" is stored as an empty name.
    EXPECT_TRUE(f.io.database_name.empty());
    EXPECT_EQ(f.io.default_classes.names, (std::vector<std::string>{"cat", "dog", "cat"}));
    // Numbers come from the keys and not from positions, so the gap between format0 and format7
    // stays visible in the names while the indices are 0 and 1.
    ASSERT_EQ(names(f.io),
              (std::vector<std::string>{"0. [cname x1 y1 w h]", "7. [cname x1 y1 w h]"}));
    EXPECT_EQ(f.io.formats[0].file_type, GtFileType::TxtMerged);
    EXPECT_EQ(f.io.formats[0].classes.names, (std::vector<std::string>{"cat", "dog", "cat"}));
    EXPECT_EQ(f.io.formats[1].file_type, GtFileType::XmlSeparate);
    EXPECT_EQ(f.io.formats[1].classes.names, std::vector<std::string>{"tree"});

    // The same path now holds new content, and a second load on the same object must replace the
    // database name left empty by the first.
    dir.write("velmora.yml", "database_name: my db\nformat0:\n  data_fmt: [cname]\n");
    f.io.load_formats(file);
    EXPECT_EQ(f.io.database_name, "my db");
}

struct GlobalFailureCase {
    std::string content;
    std::string message;  // after the file name
};

class GlobalFailureTest : public ::testing::TestWithParam<GlobalFailureCase> {};

// An error in a global key rejects the whole file, even when its format entries are valid, whereas
// an error inside one entry costs only that entry.
TEST_P(GlobalFailureTest, KeepsTheBuiltInsAfterOneMessage) {
    GtIoFixture f;
    testing::TempDir dir;
    const std::string file = dir.write("velmora.yml", GetParam().content);
    EXPECT_FALSE(f.io.load_formats(file));
    ASSERT_EQ(f.messages().size(), 1u);
    EXPECT_EQ(f.messages()[0], file + GetParam().message);
    EXPECT_EQ(names(f.io), (std::vector<std::string>{"pascal voc", "darknet yolo"}));
}

// The extension is accepted as "TXT" in the test above but refused as "Txt", so the comparison
// does not simply ignore case. The last case has no format entry at all, which shows that the
// global keys are checked regardless of entries.
INSTANTIATE_TEST_SUITE_P(
    Registry, GlobalFailureTest,
    ::testing::Values(
        GlobalFailureCase{"classes_set: absent\nformat0:\n  data_fmt: [cname, x1, y1, w, h]\n",
                          ": classes_set 'absent' not found"},
        GlobalFailureCase{"gt_file_ext: Txt\nformat0:\n  data_fmt: [cname, x1, y1, w, h]\n",
                          ": unsuported gt_file_ext 'Txt'"},
        GlobalFailureCase{"gt_file_ext: json\n", ": unsuported gt_file_ext 'json'"}));

// A failed load is not rolled back entirely: the classes set and delimiter taken before the bad
// extension remain as defaults, while the formats stay the two built-ins. Code that reorders the
// reading of the global keys changes what is left behind.
TEST(FormatRegistryTest, AFailingGlobalKeepsWhatWasReadBeforeIt) {
    GtIoFixture f;
    testing::TempDir dir;
    const std::string file = dir.write(
        "velmora.yml", "classes_set: c\nc: [a, b]\ndelimiter: \";\"\ngt_file_ext: json\n");
    EXPECT_FALSE(f.io.load_formats(file));
    EXPECT_EQ(f.io.default_classes.names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(f.io.default_delimiter, ";");
    EXPECT_EQ(f.io.formats.size(), 2u);
}

TEST(FormatRegistryTest, FaultyEntriesAreDroppedAndNamedInOneMessage) {
    GtIoFixture f;
    testing::TempDir dir;
    const std::string file = dir.write("velmora.yml",
                                       "format0:\n  data_fmt: [cname, x1, y1, w, h]\n"
                                       "format1:\n  data_fmt: [cname]\n  gt_file_ext: Xml\n"
                                       "format2:\n  data_fmt: [cname]\n  classes_set: none\n"
                                       "format3:\n  name: empty\n"
                                       "format4:\n  data_fmt: []\n"
                                       "format5:\n  data_fmt: [cname, x, y, w, h]\n"
                                       "format6: 5\n"
                                       "format7: [cname, x1, y1, w, h]\n"
                                       "format8: cname\n"
                                       "format9:\n  data_fmt: [id, x1, y1, x2, y2]\n");
    EXPECT_TRUE(f.io.load_formats(file));
    // All dropped entries share one message, with one line for each and no line break at the end.
    // A missing data_fmt and an empty list read the same, and a number, a list or a plain word in
    // place of a map is refused as such.
    EXPECT_EQ(f.messages(),
              std::vector<std::string>{file + "(format1): unsuported gt_file_ext 'Xml'\n" + file +
                                       "(format2): classes_set 'none' not found\n" + file +
                                       "(format3): 'data_fmt' not specified\n" + file +
                                       "(format4): 'data_fmt' not specified\n" + file +
                                       "(format6): not a map of format keys\n" + file +
                                       "(format7): not a map of format keys\n" + file +
                                       "(format8): not a map of format keys"});
    EXPECT_EQ(names(f.io), (std::vector<std::string>{"0. [cname,x1,y1,w,h]", "5. [cname,x,y,w,h]",
                                                     "9. [id,x1,y1,x2,y2]"}));
    // The format at index 1 is format5, whose token "x" is unknown. The entry is kept with None in
    // that place, so the fault only shows when the format is validated for use.
    EXPECT_EQ(f.io.formats[1].specifiers[1], FormatSpecifier::None);
}

// A readable file without format entries is a success and still replaces the built-ins, leaving
// nothing to choose from. Callers must therefore cope with an empty registry after a true result.
TEST(FormatRegistryTest, AFileWithoutFormatsGivesAnEmptyRegistry) {
    GtIoFixture f;
    testing::TempDir dir;
    EXPECT_TRUE(f.io.load_formats(dir.write("velmora.yml", "pg_step_size: 10\n")));
    EXPECT_TRUE(f.io.formats.empty());
}

struct RefusedFileCase {
    // Becomes part of the test name through the generator below, so it must be unique in the suite
    // and made of letters, digits or underscores.
    const char* name;
    std::string content;
    std::string message;  // after the file name
};

class RefusedFileTest : public ::testing::TestWithParam<RefusedFileCase> {};

// Here the file cannot be read as a map of keys at all, so no default or format is taken from it.
// The message goes on from the file name either with a line number or directly with the reason.
TEST_P(RefusedFileTest, KeepsTheBuiltInsAndSaysWhereAndWhy) {
    GtIoFixture f;
    testing::TempDir dir;
    const std::string file = dir.write("velmora.yml", GetParam().content);
    EXPECT_FALSE(f.io.load_formats(file));
    EXPECT_EQ(f.messages(), std::vector<std::string>{file + GetParam().message});
    EXPECT_EQ(names(f.io), (std::vector<std::string>{"pascal voc", "darknet yolo"}));
}

INSTANTIATE_TEST_SUITE_P(
    Registry, RefusedFileTest,
    ::testing::Values(
        RefusedFileCase{"Empty", "", ": the file is empty"},
        RefusedFileCase{"OnlyBlanks", " \n\n", ": the file is empty"},
        RefusedFileCase{"ANumberThatIsNone", "format0:\n  data_fmt: [cname]\ngt_file_ext: .txt\n",
                        " line 3: Bad format of floating-point constant"},
        RefusedFileCase{"UnclosedList", "format0: [unclosed\n",
                        " line 1: Missing , between the elements"},
        RefusedFileCase{"KeysInAKey", "a: b: c: d\n  - x\n", " line 2: Incorrect indentation"},
        RefusedFileCase{"TopLevelSequence", "- format0\n", ": the top level is not a map of keys"},
        RefusedFileCase{
            "FiftyThousandLevels",
            "format0:\n  data_fmt: " + std::string(50'000, '[') + std::string(50'000, ']') + "\n",
            ": nested deeper than 256 levels"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ValidationCase {
    std::vector<std::string> tokens;
    MediaKind media;
    std::string message;  // after "Load failed" / "Save failed"; empty when usable
};

class ValidateFormatTest : public ::testing::TestWithParam<ValidationCase> {};

TEST_P(ValidateFormatTest, RefusesWithOneMessage) {
    // Both directions must give the same verdict and differ only in the prefix of the message. A
    // fixture per round keeps the first message out of the second comparison.
    for (const bool loading : {true, false}) {
        GtIoFixture f;
        GtFormat format;
        format.data_fmt = GetParam().tokens;
        derive_format_flags(format);
        const bool refused = f.io.validate_format(format, GetParam().media, loading);
        if (GetParam().message.empty()) {
            EXPECT_FALSE(refused);
            EXPECT_TRUE(f.messages().empty());
        } else {
            EXPECT_TRUE(refused);
            const std::string prefix = loading ? "Load failed" : "Save failed";
            EXPECT_EQ(f.messages(), std::vector<std::string>{prefix + GetParam().message});
        }
    }
}

// The order of the checks matters where several apply. The last case has an unknown token, an
// iname for a video and mixed units, yet only the token is named. A mixed format can also lack a
// defined box, so the remark on mixing has to come before the one on the box.
INSTANTIATE_TEST_SUITE_P(
    Registry, ValidateFormatTest,
    ::testing::Values(
        ValidationCase{{"cname", "x1", "y1", "w", "h"}, MediaKind::Video, ""},
        ValidationCase{
            {"cname", "x", "y", "w", "h"}, MediaKind::Video, ": unsupported format specifier: x"},
        ValidationCase{{"iname", "cname", "x1", "y1", "w", "h"},
                       MediaKind::Video,
                       ": format specifier 'iname' cannot be applied for videos!"},
        // Frame numbers of images count in the panel's order.
        ValidationCase{{"fn", "cname", "x1", "y1", "w", "h"}, MediaKind::ImageFolder, ""},
        ValidationCase{{"fn1", "id", "x1", "y1", "w", "h", "const:1"}, MediaKind::SingleImage, ""},
        ValidationCase{{"iname", "cname", "x1", "y1", "w", "h"}, MediaKind::ImageFolder, ""},
        ValidationCase{{"cname", "nx1", "ny1", "w", "h"},
                       MediaKind::Video,
                       ": ordinary and normalized box formats cannot be mixed!"},
        ValidationCase{{"cname", "x1", "y1", "x2"},
                       MediaKind::Video,
                       ": bbox cannot be defined by given specifiers!"},
        // An unknown token is named before any other problem.
        ValidationCase{{"iname", "nx1", "x1", "bogus"},
                       MediaKind::Video,
                       ": unsupported format specifier: bogus"}));

// Records whether the modal flag was up while each message was shown.
class ModalRecordingPlatform : public testing::ScriptedPlatform {
  public:
    explicit ModalRecordingPlatform(const std::atomic<bool>& modal) : modal_(modal) {}
    void message_box(const std::string& text) override {
        // The flag is read at the moment of the call, since it is down again by the time the test
        // can look. One entry is added per message, so both lists share their indices.
        modal_during.push_back(modal_);
        ScriptedPlatform::message_box(text);
    }
    std::vector<bool> modal_during;

  private:
    // Refers to the caller's flag, which must outlive this object and be the same one that GtIo is
    // given.
    const std::atomic<bool>& modal_;
};

// The text would be 17 characters of prefix and 2000 of name, 2017 in all. It is cut at the end to
// 1023, so the prefix survives with 1006 characters of the name.
TEST(FormatRegistryTest, MessagesAreModalAndCutTo1023Bytes) {
    std::atomic<bool> modal{false};
    ModalRecordingPlatform platform(modal);
    GtIo io(platform, modal);
    const std::string long_name(2000, 'n');
    io.report_gt_error("cannot open file %s", long_name.c_str());
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].size(), 1023u);
    EXPECT_EQ(platform.messages[0].substr(0, 17), "cannot open file ");
    EXPECT_EQ(platform.modal_during, std::vector<bool>{true});
    EXPECT_FALSE(modal);
}

}  // namespace
}  // namespace velmora
