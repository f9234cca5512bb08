/*
 * Makes the hidden names of files staged beside a target and recognizes them again later.
 * staging_name appends three numbers and a suffix to the target's name, and is_staging_name takes
 * them off from the right, so the two must change together.
 */
#include "gt/staging_names.h"

#include <unistd.h>

#include <atomic>
#include <random>
#include <string_view>

namespace velmora {

namespace {

bool all_digits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool ends_with_suffix(std::string_view name, std::string_view& rest) {
    for (const std::string_view suffix : {kNewContentSuffix, kOldContentSuffix}) {
        if (name.size() > suffix.size() && name.ends_with(suffix)) {
            rest = name.substr(0, name.size() - suffix.size());
            return true;
        }
    }
    return false;
}

}  // namespace

std::string staging_name(const std::string& file_name, const char* suffix) {
    static std::atomic<unsigned> counter{0};
    // Drawn once per process: a later process that gets the same pid is still unlikely to repeat a
    // name.
    static const unsigned salt = std::random_device{}();
    std::string name(".");
    name += file_name;
    for (const unsigned part : {static_cast<unsigned>(getpid()), salt, counter++}) {
        name += '.';
        name += std::to_string(part);
    }
    name += suffix;
    return name;
}

bool is_staging_name(const std::string& file_name) {
    std::string_view rest;
    if (!file_name.starts_with('.') || !ends_with_suffix(file_name, rest)) return false;
    // Three numbers (process, salt, counter) after the name the file stands beside.
    for (int part = 0; part < 3; ++part) {
        // Going from the right lets the target's name hold dots itself: ".a.txt.12.7.0.tmp" loses
        // ".tmp", 0, 7 and 12, which leaves ".a.txt".
        const std::size_t dot = rest.rfind('.');
        if (dot == std::string_view::npos || !all_digits(rest.substr(dot + 1))) return false;
        rest = rest.substr(0, dot);
    }
    // More than the leading dot must be left; ".1.2.3.tmp" ends with nothing and is refused.
    return rest.size() > 1;
}

}  // namespace velmora
