#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "journal/journal_lock.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

TEST(JournalLockTest, OneHolderAtATimeAndTheLockFileGoesWithIt) {
    testing::TempDir dir;
    const fs::path journal = dir.path() / "clip.avi-0123.journal";
    auto first = std::make_unique<JournalLock>(journal);
    ASSERT_TRUE(first->held()) << first->error();
    EXPECT_EQ(testing::file_names(dir.path()),
              std::vector<std::string>{"clip.avi-0123.journal.lock"});
    {
        const JournalLock second(journal);
        EXPECT_EQ(second.state(), JournalLock::State::HeldElsewhere);
    }
    EXPECT_TRUE(fs::exists(dir.path() / "clip.avi-0123.journal.lock"))
        << "a workspace that did not get the lock leaves the holder's file alone";
    first.reset();
    EXPECT_TRUE(testing::file_names(dir.path()).empty());
    const JournalLock third(journal);
    EXPECT_TRUE(third.held());
}

TEST(JournalLockTest, TheLockFileOfAProgramThatDiedIsTakenOver) {
    testing::TempDir dir;
    const fs::path journal = dir.path() / "clip.journal";
    std::ofstream(dir.path() / "clip.journal.lock").put('\0');
    const JournalLock lock(journal);
    EXPECT_TRUE(lock.held()) << lock.error();
}

TEST(JournalLockTest, AFolderThatCannotHoldItSaysWhy) {
    testing::TempDir dir;
    const JournalLock lock(dir.path() / "missing" / "clip.journal");
    EXPECT_EQ(lock.state(), JournalLock::State::Failed);
    EXPECT_EQ(lock.error(), "No such file or directory");
}

}  // namespace
}  // namespace velmora
