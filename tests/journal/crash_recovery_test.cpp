#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>

#include "annotation/document_edit.h"
#include "journal/edit_journal.h"
#include "journal/journal_replay.h"
#include "journal/parsed_journal.h"
#include "journal_test_support.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

constexpr int kFrames = 12;
constexpr int kMaxSteps = 200000;
// The parent kills the child once this many records are known to be on the disk.
constexpr std::uint64_t kSyncedRecordsBeforeKill = 300;

// One step of the session: an undo, a redo or an edit of some kind, chosen by the step's number
// and what the document holds, so that the parent can make the same steps again. Every step
// changes something, so each one is one record of the journal.
void session_step(AnnotationDocument& document, int step) {
    if (step % 7 == 3 && document.can_undo()) {
        document.undo();
        return;
    }
    if (step % 11 == 5 && document.can_redo()) {
        document.redo();
        return;
    }
    const int frame = (step * 5) % kFrames;
    if (document.sequence()[frame].empty() || step % 4 == 0) {
        testing::add_box(document, frame, step % 500);
        return;
    }
    const GtBox first = document.sequence()[frame].box(0);
    switch (step % 4) {
        case 1: {
            DocumentEdit edit(document, EditKind::MoveBox, frame);
            edit.frame(frame).set_rect(0, {first.x + 1, first.y, first.w, first.h}, false);
            break;
        }
        case 2: {
            DocumentEdit edit(document, EditKind::Relabel, frame);
            edit.frame(frame).set_label_id_difficult(0, step % 3 == 0 ? "bus" : "car", step, 0);
            break;
        }
        default: {
            DocumentEdit edit(document, EditKind::DeleteBoxes, frame);
            edit.frame(frame).erase(document.sequence()[frame].count() - 1);
            break;
        }
    }
}

// What the child tells the parent through the pipe.
struct Report {
    enum Kind : std::uint64_t { Base = 1, Synced = 2, StepLost = 3 };
    std::uint64_t kind = 0;
    std::uint64_t value = 0;
};

void send(int fd, Report report) {
    [[maybe_unused]] const ssize_t sent = ::write(fd, &report, sizeof report);
}

// The child: edits for as long as it lives, the journal on, and says how far the disk has it.
[[noreturn]] void run_child(const std::filesystem::path& file, int report_fd) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    AnnotationDocument document;
    testing::load_annotated(document, kFrames);
    EditJournalOptions options;
    options.writer.sync_interval = std::chrono::milliseconds(20);
    EditJournal journal(document, file, {"/media/long-session.avi", 123456}, options);
    const std::uint64_t base = journal.last_record();
    send(report_fd, {Report::Base, base});
    std::uint64_t synced = 0;
    for (int step = 0; step < kMaxSteps; ++step) {
        session_step(document, step);
        if (journal.last_record() != base + static_cast<std::uint64_t>(step) + 1) {
            send(report_fd, {Report::StepLost, static_cast<std::uint64_t>(step)});
            ::_exit(3);
        }
        if (journal.synced_record() != synced) {
            synced = journal.synced_record();
            send(report_fd, {Report::Synced, synced});
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ::_exit(0);
}

// Reads one report, waiting at most `timeout`; false at the end of the pipe or on timeout.
bool receive(int fd, Report& report, std::chrono::milliseconds timeout) {
    pollfd wanted{fd, POLLIN, 0};
    if (::poll(&wanted, 1, static_cast<int>(timeout.count())) <= 0) return false;
    return ::read(fd, &report, sizeof report) == static_cast<ssize_t>(sizeof report);
}

TEST(CrashRecoveryTest, AKilledSessionReplaysToAtLeastItsLastSyncedStep) {
    testing::TempDir dir;
    const std::filesystem::path file = dir.path() / "long-session.journal";
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipe_fds[0]);
        run_child(file, pipe_fds[1]);
    }
    ::close(pipe_fds[1]);

    std::uint64_t base = 0;
    std::uint64_t synced = 0;
    Report report;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (synced < base + kSyncedRecordsBeforeKill && std::chrono::steady_clock::now() < give_up &&
           receive(pipe_fds[0], report, std::chrono::milliseconds(1000))) {
        ASSERT_NE(report.kind, Report::StepLost) << "step " << report.value << " made no record";
        if (report.kind == Report::Base) base = report.value;
        if (report.kind == Report::Synced) synced = report.value;
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended itself";
    // Reports written before the child died.
    while (receive(pipe_fds[0], report, std::chrono::milliseconds(0))) {
        if (report.kind == Report::Synced) synced = report.value;
    }
    ::close(pipe_fds[0]);
    ASSERT_GT(base, 0u);
    ASSERT_GE(synced, base + kSyncedRecordsBeforeKill);

    const JournalRead read = read_journal(file);
    ASSERT_TRUE(read.journal) << read.error;
    const std::size_t records = read.journal->records;
    EXPECT_GE(records, synced - base) << "records the disk had were lost";

    AnnotationDocument replayed;
    testing::load_blank(replayed, kFrames);
    const JournalReplay replay = replay_journal(*read.journal, replayed);
    ASSERT_TRUE(replay.ok) << replay.error;
    AnnotationDocument expected;
    testing::load_annotated(expected, kFrames);
    for (std::size_t step = 0; step < records; ++step)
        session_step(expected, static_cast<int>(step));
    testing::expect_same_content(expected, replayed);
    for (int undo = 0; undo < 25 && expected.can_undo(); ++undo) {
        ASSERT_TRUE(replayed.can_undo());
        EXPECT_EQ(replayed.undo(), expected.undo());
    }
    testing::expect_same_content(expected, replayed);
}

}  // namespace
}  // namespace velmora
