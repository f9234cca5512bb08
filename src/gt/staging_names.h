#pragma once

#include <string>

namespace velmora {

// The hidden files a save makes beside its targets, and how to know them again.

// A name beside `file_name` that no other writer of this process or another one uses:
// ".<file_name>.<pid>.<salt>.<counter><suffix>". The suffix tells what the file holds.
std::string staging_name(const std::string& file_name, const char* suffix);

inline constexpr const char* kNewContentSuffix = ".tmp";  // content waiting to replace a target
inline constexpr const char* kOldContentSuffix = ".old";  // a target's old file, kept aside

// True for the names staging_name makes: what a save that was killed may leave behind.
bool is_staging_name(const std::string& file_name);

// The record of a commit under way, in the folder of its files.
inline constexpr const char* kCommitRecordName = ".velmora-commit";

}  // namespace velmora
