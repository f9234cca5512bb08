#include "media/media_path.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace velmora {

namespace {

bool starts_with_digit(std::string_view text) {
    return !text.empty() && std::isdigit(static_cast<unsigned char>(text.front()));
}

char upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// Length of the leading run of decimal digits.
std::size_t digit_run(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && std::isdigit(static_cast<unsigned char>(text[n])))
        ++n;
    return n;
}

// A digit run as a number; a double, so that runs of any length compare without overflow.
double run_value(std::string_view digits) {
    return std::strtod(std::string(digits).c_str(), nullptr);
}

}  // namespace

MediaPath split_media_path(const std::string& path) {
    MediaPath parts;
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        parts.file_name = path;
    } else {
        parts.folder = path.substr(0, slash);
        parts.file_name = path.substr(slash + 1);
        const std::size_t folder_slash = parts.folder.rfind('/');
        if (folder_slash != std::string::npos) {
            parts.folder_name = parts.folder.substr(folder_slash + 1);
        }
    }
    const std::size_t dot = parts.file_name.rfind('.');
    if (dot == std::string::npos) {
        parts.base_name = parts.file_name;
    } else {
        parts.base_name = parts.file_name.substr(0, dot);
        parts.extension = parts.file_name.substr(dot + 1);
    }
    return parts;
}

bool is_image_file(const std::string& path) {
    static constexpr std::array<std::string_view, 16> kExtensions = {
        "bmp", "dib", "jpeg", "jpg", "png", "tiff", "tif", "pbm",
        "pgm", "ppm", "pxm",  "pnm", "hdr", "pic",  "sr",  "ras"};
    if (path.size() < 5) return false;
    std::string extension = path.substr(path.rfind('.') + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(kExtensions.begin(), kExtensions.end(), extension) != kExtensions.end();
}

bool natural_less(const std::string& a_text, const std::string& b_text) {
    std::string_view a = a_text;
    std::string_view b = b_text;
    while (true) {
        if (a.empty()) return !b.empty();
        if (b.empty()) return false;
        const bool a_digit = starts_with_digit(a);
        const bool b_digit = starts_with_digit(b);
        if (a_digit != b_digit) return a_digit;
        if (!a_digit) {
            const char ca = upper(a.front());
            const char cb = upper(b.front());
            if (ca != cb) return ca < cb;
            a.remove_prefix(1);
            b.remove_prefix(1);
            continue;
        }
        const std::size_t a_run = digit_run(a);
        const std::size_t b_run = digit_run(b);
        const double a_value = run_value(a.substr(0, a_run));
        const double b_value = run_value(b.substr(0, b_run));
        if (a_value != b_value) return a_value < b_value;
        a.remove_prefix(a_run);
        b.remove_prefix(b_run);
    }
}

std::string picked_folder_name(const std::string& folder) {
    std::string trimmed = folder;
    while (!trimmed.empty() && trimmed.back() == '/')
        trimmed.pop_back();
    const std::size_t slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

std::string window_name_for_folder(const std::string& folder_name) {
    return folder_name.empty() ? "imglist" : folder_name;
}

}  // namespace velmora
