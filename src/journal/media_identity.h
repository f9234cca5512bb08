#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

// The media a journal belongs to: its absolute path, and its size in bytes, which tells a
// file replaced under the same name from the one the journal was written for.
struct MediaIdentity {
    std::string path;
    std::uint64_t size = 0;
    friend bool operator==(const MediaIdentity&, const MediaIdentity&) = default;
};

// The identity of the video, image or image folder at `path`: the absolute, normalised path
// and, for a file, its size; for a folder, the sum of the sizes of the files directly in it.
// None, with `error` set, when it cannot be looked at.
std::optional<MediaIdentity> identify_media(const std::string& path, std::string& error);

}  // namespace velmora
