#include "support/export_fixture.h"

#include <algorithm>
#include <filesystem>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "app/panel_commands.h"
#include "app/panel_startup.h"
#include "platform/control_id.h"
#include "support/annotation_setup.h"

namespace velmora::testing {

ExportFixture::ExportFixture() {
    ws.config_file_name = dir.file("velmora.yml");
    write_config("");
    initialize_panel(ws);
}

void ExportFixture::write_config(const std::string& lines) {
    dir.write("velmora.yml", "%YAML:1.0\n" + lines + "\n");
}

void ExportFixture::run(int command) {
    run_panel_command(ws, command);
}

void ExportFixture::add_box(int frame, int id, const BoxRect& rect, const std::string& label) {
    testing::load_annotation(ws.document, [&](GtSequence& sequence, AutoIdTable&) {
        sequence[frame].append_box(id, 0, -1, rect, label);
    });
}

std::string ExportFixture::make_noise_image(const std::string& name, cv::Size size, int seed) {
    const std::string path = dir.file(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    cv::Mat image(size, CV_8UC3);
    cv::RNG rng(seed);
    rng.fill(image, cv::RNG::UNIFORM, 0, 256);
    cv::imwrite(path, image);
    return path;
}

void ExportFixture::watch_modal_flag() {
    platform.on_modal = [this] { modal_seen.push_back(ws.busy.modal_open); };
}

void ExportFixture::expect_export_finished() {
    EXPECT_FALSE(ws.busy.busy_export);
    EXPECT_FALSE(ws.busy.modal_open);
    EXPECT_EQ(platform.wait_cursor_depth, 0);
    EXPECT_EQ(ws.worker.running(), ws.media.open);
    EXPECT_EQ(ws.panel.focus(), kFrameSlider);
}

std::vector<std::string> file_names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool uniform(const cv::Mat& image) {
    const cv::Mat first(image.size(), image.type(), cv::Scalar(image.at<cv::Vec3b>(0, 0)));
    return cv::norm(image, first, cv::NORM_INF) == 0;
}

double mean_difference(const cv::Mat& a, const cv::Mat& b) {
    cv::Mat difference;
    cv::absdiff(a, b, difference);
    const cv::Scalar mean = cv::mean(difference);
    return (mean[0] + mean[1] + mean[2]) / 3.0;
}

}  // namespace velmora::testing
