/*
 * Checks that saving files is all or nothing, for a single atomic write and for a group staged
 * with add and put in place by commit. Scripted rename and remove steps let a commit fail or be
 * killed at a chosen step, after which the folder must hold all old or all new files, at once or
 * after the next save. A trial commit first counts the steps and finds the one that makes the save
 * final, and later tests derive their expected contents from that. The last tests cover which
 * leftovers the next save removes and how two saves into one folder exclude each other.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "gt/staged_files.h"
#include "gt/staging_names.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

TEST(StagedFilesTest, ReplacesATargetOnlyWithCompleteContent) {
    testing::TempDir dir;
    const std::string target = dir.write("gt.txt", "old content\n");
    std::string error;
    {
        // The 5000 bytes exceed the limit of 1000, so the write cannot complete.
        testing::FileSizeLimit limit(1000);
        EXPECT_FALSE(write_file_atomically(target, std::string(5000, 'x'), error));
    }
    EXPECT_NE(error.find(target), std::string::npos) << error;
    EXPECT_EQ(testing::read_file(target), "old content\n");
    // The listing includes dot files, so this also shows that no temporary file stays behind after
    // the failed write.
    EXPECT_EQ(testing::file_names(dir.path()), std::vector<std::string>{"gt.txt"});

    EXPECT_TRUE(write_file_atomically(target, "new\n", error));
    EXPECT_EQ(testing::read_file(target), "new\n");
    EXPECT_EQ(testing::file_names(dir.path()), std::vector<std::string>{"gt.txt"});
    // A missing parent folder is an error and is not created on the way.
    EXPECT_FALSE(write_file_atomically(dir.file("missing/gt.txt"), "x", error));
    EXPECT_FALSE(fs::exists(dir.file("missing")));
}

TEST(StagedFilesTest, NothingReachesATargetBeforeCommit) {
    testing::TempDir dir;
    dir.write("00000000.xml", "old");
    {
        // This group goes out of scope without a commit, which has to discard its staged files and
        // leave the old one in place.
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

TEST(StagedFilesTest, AFolderWhereAFileShouldGoFailsTheCommitBeforeAnyFileChanges) {
    testing::TempDir dir;
    dir.write("a.txt", "old a");
    // The folder sits between two ordinary targets, so replacing files one by one without checking
    // all of them first would already have changed a.txt when b.txt fails.
    fs::create_directory(dir.file("b.txt"));  // a folder cannot be replaced by a file
    StagedFiles files;
    EXPECT_TRUE(files.add(dir.file("a.txt"), "a"));
    EXPECT_TRUE(files.add(dir.file("b.txt"), "b"));
    EXPECT_TRUE(files.add(dir.file("c.txt"), "c"));
    EXPECT_FALSE(files.commit());
    EXPECT_EQ(files.error(), "cannot replace " + dir.file("b.txt") + ": Is a directory");
    EXPECT_EQ(testing::file_names(dir.path()), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(testing::read_file(dir.file("a.txt")), "old a");
    EXPECT_TRUE(fs::is_directory(dir.file("b.txt")));
}

// Name and content of every file in `folder`.
std::map<std::string, std::string> contents(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const std::string& name : testing::file_names(folder)) {
        files[name] = testing::read_file((folder / name).string());
    }
    return files;
}

// A save of four frame files over a folder holding three of them.
const std::map<std::string, std::string> kOldFiles = {
    {"00000000.txt", "old 0\n"}, {"00000001.txt", "old 1\n"}, {"00000002.txt", "old 2\n"}};
// The first three names replace old files and the fourth is new, so a commit has to handle both.
// The map iterates in name order, which keeps the step numbers the same from run to run.
const std::map<std::string, std::string> kNewFiles = {{"00000000.txt", "new 0\n"},
                                                      {"00000001.txt", "new 1\n"},
                                                      {"00000002.txt", "new 2\n"},
                                                      {"00000003.txt", "new 3\n"}};

void write_old_files(const testing::TempDir& dir) {
    for (const auto& [name, content] : kOldFiles)
        dir.write(name, content);
}

// Returns false at the first file that cannot be staged, without trying to commit.
bool save_new_files(const testing::TempDir& dir, StagedFiles& files) {
    for (const auto& [name, content] : kNewFiles) {
        if (!files.add(dir.file(name), content)) return false;
    }
    return files.commit();
}

// The renames and removals of one commit, with what happens at the chosen one.
struct StepScript {
    // Fail breaks a single call, so the calls that undo the commit still work. FailFromThereOn
    // breaks those as well, and Kill ends the process before the call is carried out.
    enum class At { Nothing, Fail, FailFromThereOn, Kill };
    explicit StepScript(At what = At::Nothing, int step = 0) : action(what), at_step(step) {}

    At action;
    int at_step;  // counting from 1
    // Holds each attempted call, including those made to fail, so its size is also the number of
    // the current step.
    std::vector<std::string> calls;

    FileSteps steps() {
        const FileSteps system = FileSteps::system();
        // The lambdas keep a pointer to this script, so it must outlive the StagedFiles using
        // them; the tests declare the script first. The system steps are captured by copy.
        return {[this, system](const std::string& from, const std::string& to) {
                    return step("rename " + from + " -> " + to) ? system.rename(from, to) : -1;
                },
                [this, system](const std::string& path) {
                    return step("remove " + path) ? system.remove(path) : -1;
                }};
    }

    bool step(const std::string& call) {
        calls.push_back(call);
        const int number = static_cast<int>(calls.size());
        // SIGKILL cannot be caught and runs no destructors, so whatever is on disk at this moment
        // stays there.
        if (action == At::Kill && number == at_step) std::raise(SIGKILL);
        const bool fails = (action == At::Fail && number == at_step) ||
                           (action == At::FailFromThereOn && number >= at_step);
        if (!fails) return true;
        // The scripted failure looks like a failed system call: the lambda returns -1 and errno
        // gives the reason, which a test later finds in the error text as "Input/output error".
        errno = EIO;
        return false;
    }
};

// The steps of a commit that succeeds, and the one that completes it: the removal of the
// commit's record.
struct CommitSteps {
    int count = 0;
    int commit_point = 0;
};

// Runs one commit without failures against the same files the other tests use, so its step numbers
// apply to them too.
CommitSteps steps_of_a_commit() {
    testing::TempDir dir;
    write_old_files(dir);
    StepScript script;
    StagedFiles files(script.steps());
    EXPECT_TRUE(save_new_files(dir, files)) << files.error();
    CommitSteps steps{static_cast<int>(script.calls.size()), 0};
    for (int i = 0; i < steps.count; ++i) {
        // Steps count from 1, hence i + 1. If the record were never removed, commit_point would
        // stay 0.
        if (script.calls[i] == "remove " + dir.file(kCommitRecordName)) steps.commit_point = i + 1;
    }
    EXPECT_EQ(contents(dir.path()), kNewFiles);
    return steps;
}

TEST(StagedFilesTest, ACommitFailingAtAnyStepLeavesEveryOldFileAndNoOtherFile) {
    const CommitSteps steps = steps_of_a_commit();
    // The record, three old files set aside, four new ones put in place, the record removed.
    ASSERT_EQ(steps.commit_point, 9);
    // The steps are 1 + 3 + 4 + 1 = 9 up to the removal of the record, then 3 more to delete the
    // old files set aside.
    ASSERT_EQ(steps.count, 12);
    for (int step = 1; step <= steps.count; ++step) {
        SCOPED_TRACE("failing step " + std::to_string(step));
        testing::TempDir dir;
        write_old_files(dir);
        StepScript script(StepScript::At::Fail, step);
        StagedFiles files(script.steps());
        const bool saved = save_new_files(dir, files);
        // The commit point itself belongs to the failing side: while the record cannot be removed,
        // the save is not final and is rolled back.
        if (step <= steps.commit_point) {
            EXPECT_FALSE(saved);
            EXPECT_NE(files.error().find("Input/output error"), std::string::npos) << files.error();
            EXPECT_EQ(contents(dir.path()), kOldFiles);
        } else {
            // An old file that could not be removed after the commit goes with the next save.
            EXPECT_TRUE(saved) << files.error();
            // Writes the same content the first save left, so the expected folder stays the set of
            // new files once the leftover is gone.
            StagedFiles next;
            EXPECT_TRUE(next.add(dir.file("00000000.txt"), "new 0\n") && next.commit());
            EXPECT_EQ(contents(dir.path()), kNewFiles);
        }
    }
}

TEST(StagedFilesTest, ARollBackThatCannotFinishIsFinishedByTheNextSave) {
    // All three steps lie before the record is removed at step 9, so the save must be undone.
    // Later calls fail as well, which keeps the first object from restoring the files itself.
    for (const int step : {3, 5, 8}) {  // the first, a middle and the last new file
        SCOPED_TRACE("renames fail from step " + std::to_string(step));
        testing::TempDir dir;
        write_old_files(dir);
        StepScript script(StepScript::At::FailFromThereOn, step);
        StagedFiles files(script.steps());
        EXPECT_FALSE(save_new_files(dir, files));
        EXPECT_NE(files.error().find("the next save into this folder puts the old files back"),
                  std::string::npos)
            << files.error();

        StagedFiles next;
        // The new save writes a file unrelated to the broken one, so restoring the old files
        // cannot be a side effect of overwriting them.
        ASSERT_TRUE(next.add(dir.file("other.txt"), "other")) << next.error();
        ASSERT_TRUE(next.commit()) << next.error();
        std::map<std::string, std::string> expected = kOldFiles;
        expected["other.txt"] = "other";
        EXPECT_EQ(contents(dir.path()), expected);
    }
}

// A save killed at any step of its commit leaves a folder that the next save into it turns
// into all old files or all new ones, with none of the killed save's own files left.
TEST(StagedFilesTest, ASaveKilledMidCommitIsCompletedOrUndoneByTheNextSave) {
    const CommitSteps steps = steps_of_a_commit();
    for (int step = 1; step <= steps.count; ++step) {
        SCOPED_TRACE("killed at step " + std::to_string(step));
        testing::TempDir dir;
        write_old_files(dir);
        // The kill has to hit a separate process, or it would end the test run itself.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            StepScript script(StepScript::At::Kill, step);
            StagedFiles files(script.steps());
            save_new_files(dir, files);
            // Reached only if the kill did not happen; the parent then sees a normal exit and
            // fails. _exit also keeps the child from running the destructors and exit handlers it
            // shares with the parent.
            _exit(0);
        }
        int status = 0;
        // Waits until the child is gone, so that the next save does not meet one still in
        // progress.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        // Even at step 1 the staged files are already in the folder, and at step 12 one old file
        // set aside is still there, so a kill always leaves work for the next save.
        EXPECT_NE(contents(dir.path()), step <= steps.commit_point ? kOldFiles : kNewFiles)
            << "the kill left something to clean up";

        StagedFiles next;
        ASSERT_TRUE(next.add(dir.file("other.txt"), "other")) << next.error();
        ASSERT_TRUE(next.commit()) << next.error();
        // A kill at step 9 comes before the record is removed and gives the old files; from step
        // 10 on the new ones stay.
        std::map<std::string, std::string> expected =
            step <= steps.commit_point ? kOldFiles : kNewFiles;
        expected["other.txt"] = "other";
        EXPECT_EQ(contents(dir.path()), expected);
    }
}

TEST(StagedFilesTest, TheNextSaveRemovesOnlyTheStagingFilesItsWriterMakes) {
    testing::TempDir dir;
    // The pattern is a dot, the target's name, three numbers, then tmp or old. The third name has
    // two dots because its target already starts with one.
    const std::vector<std::string> stale = {".a.txt.4242.17.3.tmp", ".a.txt.4242.17.4.old",
                                            "..velmora-commit.1.2.3.tmp"};
    // Each name misses the pattern somewhere: no numbers, no leading dot, only two numbers, a
    // letter in place of a number, no target name, or a plain file.
    const std::vector<std::string> others = {".hidden.tmp",    "notes.1.2.3.tmp",
                                             ".a.txt.1.2.tmp", ".a.txt.1.2.x.old",
                                             ".1.2.3.tmp",     "a.txt"};
    for (const std::string& name : stale)
        dir.write(name, "left by a killed save");
    for (const std::string& name : others)
        dir.write(name, "the user's");
    // Saving b.txt, which none of the leftovers belong to, shows that the cleanup covers the whole
    // folder and not just the target's own staging files.
    StagedFiles files;
    ASSERT_TRUE(files.add(dir.file("b.txt"), "b"));
    ASSERT_TRUE(files.commit());
    std::vector<std::string> expected = others;
    expected.push_back("b.txt");
    // The listing is compared in sorted order, while the names above are grouped by reason.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(testing::file_names(dir.path()), expected);
}

TEST(StagedFilesTest, OneSaveAtATimeWritesIntoAFolder) {
    testing::TempDir dir;
    StagedFiles first;
    ASSERT_TRUE(first.add(dir.file("a.txt"), "a"));
    StagedFiles second;
    // The folder is taken from the first add, not from commit, so the second save is refused
    // before it stages anything.
    EXPECT_FALSE(second.add(dir.file("b.txt"), "b"));
    EXPECT_EQ(second.error(), "cannot write " + dir.file("b.txt") +
                                  ": another save is writing into " + dir.path().string() + "/");
    EXPECT_TRUE(first.commit());
    // The first object still exists here, so it is its commit that frees the folder, not its
    // destruction. The refused object can be used again.
    EXPECT_TRUE(second.add(dir.file("b.txt"), "b"));
    EXPECT_TRUE(second.commit());
    EXPECT_EQ(testing::file_names(dir.path()), (std::vector<std::string>{"a.txt", "b.txt"}));
}

}  // namespace
}  // namespace velmora
