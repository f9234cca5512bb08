#pragma once

#include <string>
#include <vector>

#include <opencv2/core/mat.hpp>

namespace velmora::testing {

// Frames for test videos: a textured scene sliding a little each frame with the frame number
// written on it, so that an encoder uses inter frames and every frame differs.
std::vector<cv::Mat> moving_scene(int count, cv::Size size);

// Writes `frames` as a video with the given FOURCC ("MJPG", "mp4v", "avc1", ...) at 25 frames
// a second. False when this OpenCV build cannot write that codec.
bool write_video(const std::string& path, const std::string& fourcc,
                 const std::vector<cv::Mat>& frames);

// Every frame of a video decoded in order with a bare capture.
std::vector<cv::Mat> decode_all(const std::string& path);

// AVI surgery for broken-file cases: the frame count the headers announce, frame data
// overwritten with zeros so that nothing decodes, and the file cut `bytes` bytes into the data
// of frame `frame`, as a copy that stopped there leaves it.
void set_avi_frame_count(const std::string& path, unsigned count);
void blank_avi_frames(const std::string& path);
void cut_avi_in_frame(const std::string& path, int frame, std::size_t bytes);

}  // namespace velmora::testing
