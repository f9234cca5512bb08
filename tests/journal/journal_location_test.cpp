#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "journal/journal_location.h"
#include "journal/media_identity.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for one test and puts it back afterwards.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

struct FolderCase {
    const char* state_home;
    const char* home;
    const char* folder;  // null: no folder
};

TEST(JournalLocationTest, FolderFollowsXdgStateHomeThenHome) {
    const std::vector<FolderCase> cases = {
        {"/xdg/state", "/home/ann", "/xdg/state/velmora"},
        {nullptr, "/home/ann", "/home/ann/.local/state/velmora"},
        {"", "/home/ann", "/home/ann/.local/state/velmora"},
        {"relative/state", "/home/ann", "/home/ann/.local/state/velmora"},
        {nullptr, nullptr, nullptr},
        {nullptr, "not/absolute", nullptr},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(std::string(c.state_home ? c.state_home : "(unset)") + " / " +
                     (c.home ? c.home : "(unset)"));
        ScopedEnvironment state("XDG_STATE_HOME", c.state_home);
        ScopedEnvironment home("HOME", c.home);
        std::string error;
        const std::optional<fs::path> folder = journal_folder(error);
        if (c.folder == nullptr) {
            EXPECT_FALSE(folder);
            EXPECT_EQ(error, "neither XDG_STATE_HOME nor HOME names a folder");
        } else {
            ASSERT_TRUE(folder);
            EXPECT_EQ(*folder, fs::path(c.folder));
        }
    }
}

TEST(JournalLocationTest, EnsureCreatesTheMissingFoldersPrivate) {
    testing::TempDir dir;
    const fs::path folder = dir.path() / "state" / "velmora";
    std::string error;
    ASSERT_TRUE(ensure_journal_folder(folder, error)) << error;
    for (const fs::path& created : {dir.path() / "state", folder}) {
        struct stat facts {};
        ASSERT_EQ(::stat(created.c_str(), &facts), 0);
        EXPECT_EQ(facts.st_mode & 0777, 0700u) << created;
    }
    EXPECT_TRUE(ensure_journal_folder(folder, error)) << "an existing folder is fine";

    const std::string blocker = dir.write("file", "x");
    EXPECT_FALSE(ensure_journal_folder(fs::path(blocker) / "velmora", error));
    EXPECT_FALSE(ensure_journal_folder(blocker, error));
    EXPECT_EQ(error, blocker + " is not a folder");
}

TEST(JournalLocationTest, NamesAreShortSafeAndDistinctForEveryPath) {
    // FNV-1a (64 bits) of the path, as Python's reference computation gives it.
    EXPECT_EQ(journal_file_name("/data/vtest.avi"), "vtest.avi-7608b87f27b1fc07.journal");
    const std::vector<std::string> paths = {
        "/data/vtest.avi",
        "/other/vtest.avi",
        "/data/vtest.avi/",
        "/data/images",
        "/data/Straße mit Lücke.mp4",
        "/data/.hidden",
        "/",
        "/data/" + std::string(200, 'n'),
    };
    std::vector<std::string> names;
    for (const std::string& path : paths) {
        const std::string name = journal_file_name(path);
        SCOPED_TRACE(path + " -> " + name);
        EXPECT_LE(name.size(), 40u + 1 + 16 + 8);
        EXPECT_NE(name.front(), '.');
        for (const char c : name)
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' ||
                        c == '_');
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
    EXPECT_EQ(journal_file_name("/data/Straße mit Lücke.mp4").substr(0, 22),
              "Stra__e_mit_L__cke.mp4");
    EXPECT_EQ(discarded_journal_path("/s/a.journal"), fs::path("/s/a.journal.discarded"));
}

TEST(MediaIdentityTest, AFileIsItsSizeAndAFolderTheSumOfItsFiles) {
    testing::TempDir dir;
    const std::string video = dir.write("clip.avi", std::string(1234, 'v'));
    dir.write("images/a.png", std::string(100, 'a'));
    dir.write("images/b.jpg", std::string(20, 'b'));
    dir.write("images/nested/c.png", std::string(5000, 'c'));  // not an image of the folder
    std::string error;

    const auto file = identify_media(video, error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->path, video);
    EXPECT_EQ(file->size, 1234u);

    const auto folder = identify_media((dir.path() / "images" / "").string(), error);
    ASSERT_TRUE(folder) << error;
    EXPECT_EQ(folder->path, (dir.path() / "images").string());
    EXPECT_EQ(folder->size, 120u);

    EXPECT_FALSE(identify_media((dir.path() / "missing.avi").string(), error));
}

TEST(MediaIdentityTest, ARelativePathIsMadeAbsolute) {
    testing::TempDir dir;
    dir.write("clip.avi", "12345");
    const fs::path old = fs::current_path();
    fs::current_path(dir.path());
    std::string error;
    const auto media = identify_media("./sub/../clip.avi", error);
    fs::current_path(old);
    ASSERT_TRUE(media) << error;
    EXPECT_EQ(media->path, (fs::canonical(dir.path()) / "clip.avi").string());
    EXPECT_EQ(media->size, 5u);
}

}  // namespace
}  // namespace velmora
