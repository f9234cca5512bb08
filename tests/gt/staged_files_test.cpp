#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "gt/staged_files.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Limits the size of files this process may write, so that a write fails part-way even when
// the tests run with every permission.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_handler_);
    }

  private:
    rlimit saved_{};
    void (*previous_handler_)(int) = nullptr;
};

TEST(StagedFilesTest, ReplacesATargetOnlyWithCompleteContent) {
    testing::TempDir dir;
    const std::string target = dir.write("gt.txt", "old content\n");
    std::string error;
    {
        FileSizeLimit limit(1000);
        EXPECT_FALSE(write_file_atomically(target, std::string(5000, 'x'), error));
    }
    EXPECT_NE(error.find(target), std::string::npos) << error;
    EXPECT_EQ(testing::read_file(target), "old content\n");
    EXPECT_EQ(testing::file_names(dir.path()), std::vector<std::string>{"gt.txt"});

    EXPECT_TRUE(write_file_atomically(target, "new\n", error));
    EXPECT_EQ(testing::read_file(target), "new\n");
    EXPECT_EQ(testing::file_names(dir.path()), std::vector<std::string>{"gt.txt"});
    EXPECT_FALSE(write_file_atomically(dir.file("missing/gt.txt"), "x", error));
    EXPECT_FALSE(fs::exists(dir.file("missing")));
}

TEST(StagedFilesTest, NothingReachesATargetBeforeCommit) {
    testing::TempDir dir;
    dir.write("00000000.xml", "old");
    {
        StagedFiles files;
        EXPECT_TRUE(files.add(dir.file("00000000.xml"), "zero"));
        EXPECT_TRUE(files.add(dir.file("00000012.xml"), "twelve"));
        EXPECT_EQ(testing::read_file(dir.file("00000000.xml")), "old");
        EXPECT_FALSE(fs::exists(dir.file("00000012.xml")));
    }
    EXPECT_EQ(testing::file_names(dir.path()), std::vector<std::string>{"00000000.xml"});

    StagedFiles files;
    EXPECT_TRUE(files.add(dir.file("00000000.xml"), "zero"));
    EXPECT_TRUE(files.add(dir.file("00000012.xml"), "twelve"));
    EXPECT_TRUE(files.commit());
    EXPECT_EQ(testing::read_file(dir.file("00000000.xml")), "zero");
    EXPECT_EQ(testing::read_file(dir.file("00000012.xml")), "twelve");
    EXPECT_EQ(testing::file_names(dir.path()),
              (std::vector<std::string>{"00000000.xml", "00000012.xml"}));
}

TEST(StagedFilesTest, AFailedCommitLeavesNoTemporaryFiles) {
    testing::TempDir dir;
    fs::create_directory(dir.file("b.txt"));  // a folder cannot be replaced by a file
    StagedFiles files;
    EXPECT_TRUE(files.add(dir.file("a.txt"), "a"));
    EXPECT_TRUE(files.add(dir.file("b.txt"), "b"));
    EXPECT_FALSE(files.commit());
    EXPECT_NE(files.error().find("b.txt"), std::string::npos) << files.error();
    EXPECT_EQ(testing::file_names(dir.path()), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_TRUE(fs::is_directory(dir.file("b.txt")));
}

}  // namespace
}  // namespace velmora
