#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "gt/commit_record.h"
#include "gt/text_sink.h"

namespace velmora {

// Writes the ground-truth files of one save, all in one folder, so that the folder holds
// either every old file or every new one: each file first goes to a temporary file beside its
// target; commit() flushes them and puts them in place, keeping the old files aside until all
// are in place and putting them back if one fails. A commit cut short by a kill is rolled back
// by the next save into the folder, which also removes the staging files left there. The
// folder is locked against other saves from the first add() until commit() or discard().
class StagedFiles {
  public:
    explicit StagedFiles(FileSteps steps = FileSteps::system());
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;
    ~StagedFiles();

    // Writes `content` to a temporary file beside `path`. False, with error() set, when it
    // cannot be written completely.
    bool add(const std::string& path, std::string_view content);
    // Writes to a temporary file beside `path` the text `produce` hands to the sink it gets.
    // False when `produce` fails, or, with error() set, when the text cannot be written.
    bool add(const std::string& path, const std::function<bool(const TextSink&)>& produce);
    // Puts every staged file in place of its target. False, with error() set, when that
    // fails; the targets are then as they were before.
    bool commit();
    // Removes every staged file that was not committed.
    void discard();

    const std::string& error() const { return error_; }
    // The last add() failed because no file could be created beside its target.
    bool create_failed() const { return create_failed_; }

  private:
    bool claim_folder(const std::string& path);
    void release_folder();
    bool choose_backups();
    bool flush_all();
    bool install_one();
    bool install_all();
    void undo(const std::string& record);

    FileSteps steps_;
    std::string folder_;  // ends with '/'
    int folder_fd_ = -1;  // open and locked while files are staged
    std::vector<StagedEntry> staged_;
    std::string error_;
    bool create_failed_ = false;
};

// Writes one file through StagedFiles: the old file stays intact unless all of `content`
// reached the disk.
bool write_file_atomically(const std::string& path, std::string_view content, std::string& error);

}  // namespace velmora
