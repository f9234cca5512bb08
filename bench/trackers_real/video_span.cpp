#include "trackers_real/video_span.h"

#include <opencv2/videoio.hpp>

namespace velmora::bench {

std::vector<cv::Mat> decodeSpan(const std::string& path, int first, int last) {
    std::vector<cv::Mat> frames;
    cv::VideoCapture capture(path);
    if (!capture.isOpened()) return frames;
    cv::Mat frame;
    // Read rather than seek: every frame number then means the same pixels on every build.
    for (int index = 0; index <= last && capture.read(frame); ++index)
        if (index >= first) frames.push_back(frame.clone());
    return frames;
}

}  // namespace velmora::bench
