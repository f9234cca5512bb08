#pragma once

#include <functional>
#include <string>
#include <vector>

namespace velmora {

// One file of a commit of StagedFiles: full paths, all in one folder.
struct StagedEntry {
    std::string temporary;  // the new content, until it is renamed to `target`
    std::string target;
    std::string backup;  // where the target's old file waits during the commit; empty: none
};

// The renames and removals a commit makes. Tests replace them to make one fail or to stop the
// process at a chosen one; each returns 0 or -1 with errno set, as the system calls do.
struct FileSteps {
    std::function<int(const std::string& from, const std::string& to)> rename;
    std::function<int(const std::string& path)> remove;

    static FileSteps system();
};

// Writes the record of a commit of `entries` into `folder` (ending with '/'), so that the next
// writer can undo the commit if this one does not finish. False with `error` set.
bool write_commit_record(const std::string& folder, const std::vector<StagedEntry>& entries,
                         const FileSteps& steps, std::string& error);

// Undoes a commit of `entries` from whatever point it reached: old files go back to their
// targets, targets that had none are removed, and the new content is dropped. Can be run
// again after an interruption. False with `error` set when a file cannot be put back.
bool roll_back(const std::vector<StagedEntry>& entries, const FileSteps& steps, std::string& error);

// Before a save into `folder` (ending with '/'): rolls back a commit that a killed writer left
// unfinished, then removes the staging files such writers left. The caller holds the folder's
// lock, so no live writer is using them. False with `error` set when the commit cannot be
// rolled back.
bool recover_folder(const std::string& folder, const FileSteps& steps, std::string& error);

}  // namespace velmora
