#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace velmora {

// Where edit journals live, and what each is called.

// $XDG_STATE_HOME/velmora, or ~/.local/state/velmora when XDG_STATE_HOME is unset, empty or
// not absolute; none, with `error` set, when neither that nor HOME says where. Looks at the
// environment only.
std::optional<std::filesystem::path> journal_folder(std::string& error);

// Creates `folder` and any missing parents, each with mode 0700; false with `error` set when
// it cannot, or when something that is not a folder is in the way.
bool ensure_journal_folder(const std::filesystem::path& folder, std::string& error);

// The journal of the media at absolute path `media_path`: a short, safe form of its name and a
// hash of the whole path, "vtest.avi-0123456789abcdef.journal", so that two media never share
// one.
std::string journal_file_name(const std::string& media_path);
std::filesystem::path journal_path(const std::filesystem::path& folder,
                                   const std::string& media_path);
// Where a discarded journal is kept until the next save: "<journal>.discarded".
std::filesystem::path discarded_journal_path(const std::filesystem::path& journal);
// Where a journal that replaces `journal` is written before it takes its place: "<journal>.new".
std::filesystem::path staging_path(const std::filesystem::path& journal);

}  // namespace velmora
