#include "media_probe.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/videoio.hpp>

#include "config/app_config.h"

namespace velmora::gt_command {

namespace {

namespace fs = std::filesystem;

bool is_digit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Image sizes read from the files themselves.
MediaFacts::ImageSizeReader image_reader(const std::string& folder,
                                         const std::vector<std::string>& names) {
    return [folder, names](int frame, int& width, int& height, int& depth) {
        if (frame < 0 || frame >= static_cast<int>(names.size())) return false;
        const cv::Mat image = cv::imread(folder + names[frame], cv::IMREAD_COLOR);
        if (image.empty()) return false;
        width = image.cols;
        height = image.rows;
        depth = image.channels();
        return true;
    };
}

bool probe_folder(const fs::path& folder, MediaFacts& media, std::string& error) {
    std::error_code failure;
    for (const auto& entry : fs::directory_iterator(folder, failure)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_directory(failure) && is_image_file(name)) media.image_names.push_back(name);
    }
    if (failure) {
        error = "cannot read folder " + folder.string();
        return false;
    }
    if (media.image_names.empty()) {
        error = "Empty image folder!";
        return false;
    }
    std::stable_sort(media.image_names.begin(), media.image_names.end(), natural_less);
    media.kind = MediaKind::ImageFolder;
    media.frame_count = static_cast<int>(media.image_names.size());
    media.media_folder = ensure_trailing_separator(folder.string());
    media.folder_name = fs::path(folder.string()).filename().string();
    if (media.folder_name.empty()) media.folder_name = folder.parent_path().filename().string();
    media.image_size = image_reader(media.media_folder, media.image_names);
    return true;
}

void set_file_parts(const fs::path& path, MediaFacts& media) {
    const fs::path parent = path.parent_path();
    media.media_folder =
        parent.empty() ? std::string() : ensure_trailing_separator(parent.string());
    media.folder_name = parent.filename().string();
    media.file_name = path.filename().string();
}

bool probe_video(const fs::path& path, MediaFacts& media, std::string& error) {
    cv::VideoCapture capture(path.string());
    if (!capture.isOpened()) {
        error = "Failed: can't open " + path.string();
        return false;
    }
    int width = static_cast<int>(capture.get(cv::CAP_PROP_FRAME_WIDTH));
    int height = static_cast<int>(capture.get(cv::CAP_PROP_FRAME_HEIGHT));
    const int frames = static_cast<int>(capture.get(cv::CAP_PROP_FRAME_COUNT));
    cv::Mat first;
    if (width <= 0 || height <= 0) {
        if (!capture.read(first) || first.empty()) {
            error = "Failed: can't open " + path.string();
            return false;
        }
        width = first.cols;
        height = first.rows;
    }
    if (frames <= 0) {
        error = "Failed: no frames in " + path.string();
        return false;
    }
    media.kind = MediaKind::Video;
    media.frame_count = frames;
    set_file_parts(path, media);
    media.image_size = [width, height](int, int& w, int& h, int& depth) {
        w = width;
        h = height;
        depth = 3;
        return true;
    };
    return true;
}

}  // namespace

bool is_image_file(const std::string& name) {
    if (name.size() < 5) return false;
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string extension = name.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static const char* const kExtensions[] = {"bmp", "dib", "jpeg", "jpg", "png", "tiff",
                                              "tif", "pbm", "pgm",  "ppm", "pxm", "pnm",
                                              "hdr", "pic", "sr",   "ras"};
    return std::find(std::begin(kExtensions), std::end(kExtensions), extension) !=
           std::end(kExtensions);
}

bool natural_less(const std::string& a, const std::string& b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const bool a_digit = is_digit(a[i]);
        const bool b_digit = is_digit(b[j]);
        if (a_digit != b_digit) return a_digit;
        if (!a_digit) {
            const int ca = std::toupper(static_cast<unsigned char>(a[i]));
            const int cb = std::toupper(static_cast<unsigned char>(b[j]));
            if (ca != cb) return ca < cb;
            ++i;
            ++j;
            continue;
        }
        double na = 0;
        double nb = 0;
        for (; i < a.size() && is_digit(a[i]); ++i)
            na = na * 10 + (a[i] - '0');
        for (; j < b.size() && is_digit(b[j]); ++j)
            nb = nb * 10 + (b[j] - '0');
        if (na != nb) return na < nb;
    }
    return i >= a.size() && j < b.size();
}

bool probe_media(const std::string& path, MediaFacts& media, std::string& error) {
    media = MediaFacts();
    std::error_code failure;
    if (fs::is_directory(path, failure)) return probe_folder(fs::path(path), media, error);
    if (!fs::exists(path, failure)) {
        error = "Failed: can't open " + path;
        return false;
    }
    const fs::path file(path);
    if (!is_image_file(file.filename().string())) return probe_video(file, media, error);
    set_file_parts(file, media);
    media.file_name.clear();
    media.kind = MediaKind::SingleImage;
    media.frame_count = 1;
    media.image_names = {file.filename().string()};
    media.image_size = image_reader(media.media_folder, media.image_names);
    return true;
}

}  // namespace velmora::gt_command
