/*
 * Drives a workspace without a user or a second thread: the helpers create media files, queue the
 * picker's answer before they run the open command that asks for it, and then serve the worker's
 * requests on the calling thread.
 */
#include "support/workspace_fixture.h"

#include <filesystem>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include "app/media_open.h"
#include "support/video_fixture.h"

namespace velmora::testing {

WorkspaceFixture::~WorkspaceFixture() {
    // This body runs before the members are destroyed, so the worker is stopped while the platform
    // and the folder still exist.
    ws.worker.stop_worker();
}

std::string WorkspaceFixture::make_video(const std::string& name, int count,
                                         const std::string& fourcc, cv::Size size) {
    const std::string path = dir.file(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    if (!write_video(path, fourcc, moving_scene(count, size))) return {};
    // The codec may be lossy, so tests compare with the decoded frames and not with the drawn
    // ones.
    frames = decode_all(path);
    return path;
}

std::string WorkspaceFixture::make_image(const std::string& name, cv::Size size, int shade) {
    const std::string path = dir.file(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    cv::Mat image(size, CV_8UC3, cv::Scalar(shade, 255 - shade, shade / 2));
    cv::imwrite(path, image, {cv::IMWRITE_PNG_COMPRESSION, 1});
    return path;
}

void WorkspaceFixture::open_video_at(const std::string& path) {
    platform.open_file_answers.push_back(path);
    open_video(ws);
}

void WorkspaceFixture::open_folder_at(const std::string& folder) {
    platform.folder_answers.push_back(folder);
    open_image_folder(ws);
}

void WorkspaceFixture::serve_all() {
    while (ws.worker.serve_next_request()) {
    }
}

bool same_pixels(const cv::Mat& a, const cv::Mat& b) {
    // Size and type are compared first because norm throws on images that differ in them.
    return a.size() == b.size() && a.type() == b.type() &&
           (a.empty() || cv::norm(a, b, cv::NORM_INF) == 0);
}

}  // namespace velmora::testing
