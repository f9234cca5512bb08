#pragma once

#include <string>

#include <opencv2/core/mat.hpp>
#include <opencv2/videoio.hpp>

namespace velmora {

// OpenCV's reading and writing of media from outside the program. OpenCV throws for input it
// refuses (an image header that claims more pixels than its decoders allow, a stream it cannot
// parse, a file name without an encoder); these functions report such input as a failure, the
// same way as a file that is missing or does not decode.

// The image at `path` in colour; empty when it cannot be read.
cv::Mat read_image(const std::string& path);

// Writes `image` to `path` in the format its extension names; false when it cannot.
bool write_image(const std::string& path, const cv::Mat& image);

// Opens `capture` on the video at `path` with the back-end OpenCV chooses; false when the
// video does not open.
bool open_capture(cv::VideoCapture& capture, const std::string& path);

// Reads the capture's next frame into `image`, reusing its pixels when they fit; false when
// no frame comes.
bool read_capture(cv::VideoCapture& capture, cv::Mat& image);

// Positions the capture so that its next read gives frame `frame`; false when it cannot.
bool seek_capture(cv::VideoCapture& capture, int frame);

// A property of the capture (`cv::CAP_PROP_...`); 0 when the capture cannot tell it.
double capture_property(const cv::VideoCapture& capture, int property);

// Opens `writer` on `path` for colour frames of `size`; false when it does not open.
bool open_writer(cv::VideoWriter& writer, const std::string& path, int fourcc, double rate,
                 cv::Size size);

// Appends `frame` to the writer's video; false when the writer refuses it.
bool write_frame(cv::VideoWriter& writer, const cv::Mat& frame);

}  // namespace velmora
