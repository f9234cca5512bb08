#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "gt/text_sink.h"

namespace velmora {

// Writes ground-truth files so that a target is only ever replaced by complete content: each
// file first goes to a temporary file in its target folder; commit() flushes them all to disk
// and renames them over their targets. Temporary files not committed are removed, so a failed
// save leaves every old file as it was.
class StagedFiles {
  public:
    StagedFiles() = default;
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;
    ~StagedFiles();

    // Writes `content` to a temporary file beside `path`. False, with error() set, when it
    // cannot be written completely.
    bool add(const std::string& path, std::string_view content);
    // Writes to a temporary file beside `path` the text `produce` hands to the sink it gets.
    // False when `produce` fails, or, with error() set, when the text cannot be written.
    bool add(const std::string& path, const std::function<bool(const TextSink&)>& produce);
    // Flushes every staged file and renames it over its target. False, with error() set,
    // when a flush or rename fails; staged files not yet renamed are removed.
    bool commit();
    // Removes every staged file that was not committed.
    void discard();

    const std::string& error() const { return error_; }

  private:
    struct Entry {
        std::string temporary;
        std::string target;
    };
    bool flush_all();

    std::vector<Entry> staged_;
    std::string error_;
};

// Writes one file through StagedFiles: the old file stays intact unless all of `content`
// reached the disk.
bool write_file_atomically(const std::string& path, std::string_view content, std::string& error);

}  // namespace velmora
