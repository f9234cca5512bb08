#include "media/media_io.h"

#include <new>

#include <opencv2/imgcodecs.hpp>

namespace velmora {

namespace {

// The result of `call`, or `failed` when OpenCV refuses the input by throwing. Allocation
// failures count too: a header may claim a size that no memory holds.
template <class Result, class Call>
Result unless_refused(Result failed, Call call) {
    try {
        return call();
    } catch (const cv::Exception&) {
        return failed;
    } catch (const std::bad_alloc&) {
        return failed;
    }
}

}  // namespace

cv::Mat read_image(const std::string& path) {
    return unless_refused(cv::Mat(), [&] { return cv::imread(path, cv::IMREAD_COLOR); });
}

bool write_image(const std::string& path, const cv::Mat& image) {
    return unless_refused(false, [&] { return cv::imwrite(path, image); });
}

bool open_capture(cv::VideoCapture& capture, const std::string& path) {
    return unless_refused(false, [&] { return capture.open(path, cv::CAP_ANY); });
}

bool read_capture(cv::VideoCapture& capture, cv::Mat& image) {
    return unless_refused(false, [&] { return capture.read(image) && !image.empty(); });
}

bool seek_capture(cv::VideoCapture& capture, int frame) {
    return unless_refused(false, [&] { return capture.set(cv::CAP_PROP_POS_FRAMES, frame); });
}

double capture_property(const cv::VideoCapture& capture, int property) {
    return unless_refused(0.0, [&] { return capture.get(property); });
}

bool open_writer(cv::VideoWriter& writer, const std::string& path, int fourcc, double rate,
                 cv::Size size) {
    return unless_refused(false, [&] { return writer.open(path, fourcc, rate, size, true); });
}

bool write_frame(cv::VideoWriter& writer, const cv::Mat& frame) {
    return unless_refused(false, [&] {
        writer.write(frame);
        return true;
    });
}

}  // namespace velmora
