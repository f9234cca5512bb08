#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <opencv2/core/mat.hpp>

#include "app/workspace.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"

namespace velmora::testing {

// A workspace on the scripted platform, with media files made in a temporary folder and
// the open commands answered by the scripted pickers.
class WorkspaceFixture : public ::testing::Test {
  protected:
    ~WorkspaceFixture() override;

    // Writes a video of `count` frames of moving_scene and returns its path; `frames` holds
    // what it decodes to. Empty when this build cannot write the codec.
    std::string make_video(const std::string& name, int count, const std::string& fourcc = "MJPG",
                           cv::Size size = {64, 48});
    // Writes a lossless image of one colour and returns its path.
    std::string make_image(const std::string& name, cv::Size size, int shade);

    // "Open Video ..." with the picker answering `path`.
    void open_video_at(const std::string& path);
    // "Open Image Folder ..." with the picker answering `folder`.
    void open_folder_at(const std::string& folder);

    // Runs the view worker's rounds on this thread until it has nothing left to do.
    void serve_all();

    ScriptedPlatform platform;
    Workspace ws{platform};
    TempDir dir;
    std::vector<cv::Mat> frames;
};

// Pixel-identical images of the same size and type.
bool same_pixels(const cv::Mat& a, const cv::Mat& b);

}  // namespace velmora::testing
