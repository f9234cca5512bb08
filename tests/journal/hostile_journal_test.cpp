#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <string>

#include "journal/byte_writer.h"
#include "journal/edit_journal.h"
#include "journal/journal_format.h"
#include "journal/journal_header.h"
#include "journal/journal_replay.h"
#include "journal/parsed_journal.h"
#include "journal_test_support.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

constexpr int kFrames = 6;

class HostileJournalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AnnotationDocument document;
        testing::load_annotated(document, kFrames);
        {
            EditJournal journal(document, file_, {"/media/clip.avi", 1000});
            testing::add_box(document, 3, 4);
            testing::relabel_first_box(document, 2, "bus");
            document.undo();
            document.redo();
            testing::clear_frames(document, 1, 3);
        }
        bytes_ = testing::file_bytes(file_);
    }

    // Reads and replays `bytes`; whatever they hold, both must come back with an answer.
    void read_and_replay(const std::string& bytes) {
        testing::write_bytes(file_, bytes);
        const JournalRead read = read_journal(file_);
        if (!read.journal) {
            EXPECT_FALSE(read.error.empty());
            return;
        }
        EXPECT_LE(read.journal->records, 5u);
        AnnotationDocument replayed;
        testing::load_blank(replayed, kFrames);
        const JournalReplay replay = replay_journal(*read.journal, replayed);
        EXPECT_EQ(replayed.sequence().size(), kFrames);
        if (!replay.ok) {
            EXPECT_FALSE(replay.error.empty());
        }
    }

    testing::TempDir dir_;
    std::filesystem::path file_ = dir_.path() / "clip.journal";
    std::string bytes_;
};

// Random bytes written over random places, many at a time: no crash, no hang, no allocation
// the file cannot back.
TEST_F(HostileJournalTest, RandomDamageAnywhereIsReadOrRefused) {
    std::mt19937 random(20240611);
    for (int trial = 0; trial < 400; ++trial) {
        std::string damaged = bytes_;
        const int changes = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < changes; ++i)
            damaged[random() % damaged.size()] = static_cast<char>(random());
        SCOPED_TRACE("trial " + std::to_string(trial));
        read_and_replay(damaged);
        if (HasFatalFailure()) return;
    }
}

// The lengths a reader could be tempted to believe: each set to the largest values, with the
// checks made to match so that only the bounds checks stand between them and the memory.
TEST_F(HostileJournalTest, HugeLengthsWithMatchingChecksAreRefused) {
    JournalHeader header;
    header.media_path = "/media/clip.avi";
    header.media_size = 1000;
    header.frame_count = 0xFFFFFFFFu;  // no bound from the media either
    const std::string head = encode_journal_header(header);
    const auto record = [](RecordType type, const std::string& payload) {
        std::string bytes;
        ByteWriter writer(bytes);
        writer.bytes(kRecordMagic);
        writer.u32(static_cast<std::uint32_t>(payload.size()));
        writer.u8(static_cast<std::uint8_t>(type));
        writer.bytes(payload);
        writer.u32(0);
        writer.finish();
        seal_record(bytes.data(), bytes.size());
        return bytes;
    };
    const auto payload = [](auto write) {
        std::string bytes;
        ByteWriter writer(bytes);
        write(writer);
        writer.finish();
        return bytes;
    };
    const std::string many_labels = payload([](ByteWriter& w) {
        w.i64(0);
        w.u8(0);
        w.u32(0xFFFFFFFFu);  // AutoID labels
    });
    const std::string many_frames = payload([](ByteWriter& w) {
        w.i64(0);
        w.u8(0);
        w.u32(0);
        w.u32(0xFFFFFFFFu);  // frames
    });
    const std::string many_boxes = payload([](ByteWriter& w) {
        w.i64(0);
        w.u8(0);
        w.u32(0);
        w.u32(1);
        w.u32(0);
        for (int i = 0; i < 3; ++i)
            w.i32(-1);
        w.string("Unknown");
        w.string("0");
        w.u8(0);
        w.u32(0x7FFFFFFFu);  // boxes: as an int, a count to make room for
    });
    const std::string long_label = payload([](ByteWriter& w) {
        w.i64(0);
        w.u8(0);
        w.u32(1);
        w.u32(0xFFFFFFF0u);  // the length of the first label
    });
    for (const std::string& base : {many_labels, many_frames, many_boxes, long_label}) {
        testing::write_bytes(file_, head + record(RecordType::Base, base));
        const JournalRead read = read_journal(file_);
        ASSERT_TRUE(read.journal);
        EXPECT_FALSE(read.journal->has_base);
    }
    // A record head that claims a gigabyte the file does not have.
    std::string claimed = head + record(RecordType::Base, many_frames);
    claimed.replace(head.size() + 4, 4, std::string("\xff\xff\xff\x3f", 4));
    testing::write_bytes(file_, claimed);
    const JournalRead read = read_journal(file_);
    ASSERT_TRUE(read.journal);
    EXPECT_FALSE(read.journal->has_base);
}

// Bytes of address space the process holds now.
std::uint64_t address_space_in_use() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

// A file of a few hundred bytes whose first record claims a gigabyte is read in a process that
// may take only 64 MiB more than it has: the reader makes room only for bytes the file holds.
TEST_F(HostileJournalTest, AClaimedGigabyteIsNotMadeRoomFor) {
    const std::size_t length_at =
        encode_journal_header({"/media/clip.avi", 1000, kFrames}).size() + 4;
    std::string claimed = bytes_;
    claimed.replace(length_at, 4, std::string("\xff\xff\xff\x3f", 4));
    testing::write_bytes(file_, claimed);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlim_t room = address_space_in_use() + (rlim_t{64} << 20);
        const rlimit limit{room, room};
        ::setrlimit(RLIMIT_AS, &limit);
        try {
            const JournalRead read = read_journal(file_);
            ::_exit(read.journal && !read.journal->has_base ? 0 : 1);
        } catch (const std::bad_alloc&) {
            ::_exit(2);
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the record was taken; 2: room was made for it";
}

}  // namespace
}  // namespace velmora
