/*
 * Cuts each frame from one blurred random scene through a sliding window, numbers it and encodes
 * it.
 */
#include "support/scene_video.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

namespace velmora::bench {

bool write_scene_video(const std::string& path, const char* fourcc, int count, cv::Size size,
                       double rate) {
    cv::VideoWriter writer(
        path, cv::VideoWriter::fourcc(fourcc[0], fourcc[1], fourcc[2], fourcc[3]), rate, size);
    if (!writer.isOpened()) return false;
    // The window moves 2 right and 1 down a frame: with 100 frames the last starts at (198, 99),
    // within the margin of 200 by 100.
    cv::Mat scene(size.height + count, size.width + 2 * count, CV_8UC3);
    cv::RNG rng(7);
    rng.fill(scene, cv::RNG::UNIFORM, 0, 256);
    cv::GaussianBlur(scene, scene, cv::Size(15, 15), 0);
    for (int i = 0; i < count; ++i) {
        // Neighbouring windows share scene pixels, so the number is drawn on a copy.
        cv::Mat frame = scene(cv::Rect(cv::Point(2 * i, i), size)).clone();
        cv::putText(frame, std::to_string(i), {100, 400}, cv::FONT_HERSHEY_SIMPLEX, 6.0,
                    {255, 255, 255}, 12);
        writer.write(frame);
    }
    return true;
}

}  // namespace velmora::bench
