#include "journal/media_identity.h"

#include <filesystem>
#include <system_error>

namespace velmora {

namespace fs = std::filesystem;

std::optional<MediaIdentity> identify_media(const std::string& path, std::string& error) {
    std::error_code failure;
    const fs::path absolute = fs::absolute(path, failure).lexically_normal();
    if (failure) {
        error = failure.message();
        return std::nullopt;
    }
    MediaIdentity media;
    media.path = absolute.string();
    // A folder named with a trailing separator is the same folder.
    while (media.path.size() > 1 && media.path.back() == '/')
        media.path.pop_back();
    const fs::file_status status = fs::status(absolute, failure);
    if (failure) {
        error = failure.message();
        return std::nullopt;
    }
    if (fs::is_directory(status)) {
        for (fs::directory_iterator it(absolute, failure), end; !failure && it != end;
             it.increment(failure)) {
            std::error_code ignored;
            if (it->is_regular_file(ignored)) {
                const std::uintmax_t size = it->file_size(ignored);
                if (!ignored) media.size += size;
            }
        }
    } else {
        media.size = fs::file_size(absolute, failure);
    }
    if (failure) {
        error = failure.message();
        return std::nullopt;
    }
    return media;
}

}  // namespace velmora
