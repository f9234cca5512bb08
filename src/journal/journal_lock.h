#pragma once

#include <filesystem>
#include <string>

#include "journal/unique_fd.h"

namespace velmora {

// Keeps a second program (or a second workspace) off the journal of a media that one already
// has open: an advisory lock on "<journal>.lock", taken before the journal left behind is
// looked at and held as long as the journal is written. The kernel lets go of it when the
// program dies, so a crash leaves at most an empty lock file, which the next holder takes over.
class JournalLock {
  public:
    enum class State {
        Held,           // this program has the journal
        HeldElsewhere,  // another program, or another workspace of this one, has it
        Failed,         // the lock file cannot be made or locked; error() says why
    };

    // Tries once, without waiting, to take the lock of the journal at `journal`.
    explicit JournalLock(const std::filesystem::path& journal);
    // Removes the lock file, then lets go of it.
    ~JournalLock();
    JournalLock(const JournalLock&) = delete;
    JournalLock& operator=(const JournalLock&) = delete;

    State state() const { return state_; }
    bool held() const { return state_ == State::Held; }
    const std::string& error() const { return error_; }

  private:
    std::filesystem::path path_;
    UniqueFd fd_;
    State state_ = State::Failed;
    std::string error_;
};

}  // namespace velmora
