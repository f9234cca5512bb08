#include "journal/journal_location.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace velmora {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kShortNameLength = 40;

std::uint64_t fnv1a64(const std::string& text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// The media's own name with every byte but letters, digits, '.', '-' and '_' made '_'.
std::string short_name(const std::string& media_path) {
    std::string name = fs::path(media_path).filename().string();
    if (name.empty() || name == "." || name == "..") name = "media";
    if (name.size() > kShortNameLength) name.resize(kShortNameLength);
    for (char& c : name) {
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        if (!safe) c = '_';
    }
    if (name.front() == '.') name.front() = '_';  // no hidden files
    return name;
}

const char* environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? value : nullptr;
}

}  // namespace

std::optional<fs::path> journal_folder(std::string& error) {
    if (const char* state = environment("XDG_STATE_HOME")) return fs::path(state) / "velmora";
    if (const char* home = environment("HOME"))
        return fs::path(home) / ".local" / "state" / "velmora";
    error = "neither XDG_STATE_HOME nor HOME names a folder";
    return std::nullopt;
}

bool ensure_journal_folder(const fs::path& folder, std::string& error) {
    fs::path partial;
    for (const fs::path& part : folder) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) == 0 || errno == EEXIST) continue;
        error = partial.string() + ": " + std::strerror(errno);
        return false;
    }
    std::error_code failure;
    if (!fs::is_directory(folder, failure)) {
        error = folder.string() + " is not a folder";
        return false;
    }
    return true;
}

std::string journal_file_name(const std::string& media_path) {
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx",
                  static_cast<unsigned long long>(fnv1a64(media_path)));
    return short_name(media_path) + "-" + hash + ".journal";
}

fs::path journal_path(const fs::path& folder, const std::string& media_path) {
    return folder / journal_file_name(media_path);
}

fs::path discarded_journal_path(const fs::path& journal) {
    fs::path discarded = journal;
    discarded += ".discarded";
    return discarded;
}

fs::path staging_path(const fs::path& journal) {
    fs::path staging = journal;
    staging += ".new";
    return staging;
}

}  // namespace velmora
