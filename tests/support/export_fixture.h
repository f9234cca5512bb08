#pragma once

#include <string>
#include <vector>

#include <opencv2/core/mat.hpp>

#include "support/workspace_fixture.h"

namespace velmora::testing {

// A workspace started as the panel starts it, with its configuration file in the temporary
// folder, and helpers to annotate frames and to run the export and crop commands.
class ExportFixture : public WorkspaceFixture {
  protected:
    ExportFixture();

    // Replaces the configuration file with these lines (after the YAML header).
    void write_config(const std::string& lines);
    // Runs the panel command with this control id.
    void run(int command);
    // Appends a box with a label and an id to `frame`.
    void add_box(int frame, int id, const BoxRect& rect, const std::string& label = "car");
    // Writes a lossless image of seeded noise and returns its path.
    std::string make_noise_image(const std::string& name, cv::Size size, int seed);
    // Records whether `modal_open` was set each time a modal box or picker was up.
    void watch_modal_flag();
    // The state every export leaves behind, whatever happened.
    void expect_export_finished();

    std::vector<bool> modal_seen;
};

// The files in `folder`, by name, sorted.
std::vector<std::string> file_names(const std::string& folder);

// Whether every pixel of a colour image equals its first.
bool uniform(const cv::Mat& image);

// Mean absolute difference of two images of the same size, over all channels.
double mean_difference(const cv::Mat& a, const cv::Mat& b);

}  // namespace velmora::testing
