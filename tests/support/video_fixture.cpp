/*
 * Makes small videos for tests, reads them back, and damages AVI files on purpose. The damaging
 * functions work on raw bytes: they find chunks by their four-letter tags, then patch the file at
 * a fixed offset from the tag or cut it there, without rebuilding the index or the sizes.
 */
#include "support/video_fixture.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

namespace velmora::testing {

namespace {

std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// AVI numbers are little-endian, lowest byte first: 300 is stored as 2c 01 00 00. The four bytes
// must already exist, as nothing is appended.
void put_u32(std::string& bytes, std::size_t at, unsigned value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

unsigned get_u32(const std::string& bytes, std::size_t at) {
    unsigned value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Where the compressed frames lie in an AVI's movie list: offset of each frame's data and
// its length, in file order.
struct FrameChunk {
    std::size_t data;
    std::size_t length;
};

std::vector<FrameChunk> avi_frame_chunks(const std::string& bytes) {
    std::vector<FrameChunk> chunks;
    // Without an index find gives npos, the largest size_t, so min falls back to the end of the
    // file.
    const std::size_t end = std::min(bytes.find("idx1"), bytes.size());
    for (std::size_t at = bytes.find("movi"); at + 8 < end; ++at) {
        if (bytes.compare(at, 4, "00dc") != 0) continue;
        const unsigned length = get_u32(bytes, at + 4);
        // A length that runs past the movie list is cut to what is there, so callers can write
        // over the whole chunk.
        chunks.push_back({at + 8, std::min<std::size_t>(length, end - at - 8)});
        // Together with the loop's ++at this lands just behind the data, so a "00dc" inside a
        // compressed frame is not taken for a chunk.
        at += 8 + length - 1;
    }
    return chunks;
}

}  // namespace

std::vector<cv::Mat> moving_scene(int count, cv::Size size) {
    // Room for the last window: 10 frames of 64 x 48 need 84 x 58, and frame 9 starts at (18, 9).
    cv::Mat scene(size.height + count, size.width + 2 * count, CV_8UC3);
    cv::RNG rng(12345);
    rng.fill(scene, cv::RNG::UNIFORM, 0, 256);
    cv::GaussianBlur(scene, scene, cv::Size(9, 9), 0);
    std::vector<cv::Mat> frames;
    for (int i = 0; i < count; ++i) {
        // The windows overlap in the scene, so without the clone a number drawn on one frame would
        // show up in the next ones.
        cv::Mat frame = scene(cv::Rect(2 * i, i, size.width, size.height)).clone();
        cv::putText(frame, std::to_string(i), {size.width / 8, size.height / 2},
                    cv::FONT_HERSHEY_SIMPLEX, size.height / 80.0, {255, 255, 255}, 2);
        frames.push_back(frame);
    }
    return frames;
}

bool write_video(const std::string& path, const std::string& fourcc,
                 const std::vector<cv::Mat>& frames) {
    cv::VideoWriter writer(path,
                           cv::VideoWriter::fourcc(fourcc[0], fourcc[1], fourcc[2], fourcc[3]),
                           25.0, frames.front().size());
    if (!writer.isOpened()) return false;
    for (const cv::Mat& frame : frames)
        writer.write(frame);
    return true;
}

std::vector<cv::Mat> decode_all(const std::string& path) {
    cv::VideoCapture capture(path);
    std::vector<cv::Mat> frames;
    cv::Mat frame;
    while (capture.read(frame))
        frames.push_back(frame.clone());
    return frames;
}

// The main header's total frames and the stream header's length.
void set_avi_frame_count(const std::string& path, unsigned count) {
    std::string bytes = read_bytes(path);
    // Tag and chunk size take 8 bytes; the count lies 16 bytes into the main header's data and 32
    // into the stream header's.
    put_u32(bytes, bytes.find("avih") + 8 + 16, count);
    put_u32(bytes, bytes.find("strh") + 8 + 32, count);
    write_bytes(path, bytes);
}

void blank_avi_frames(const std::string& path) {
    std::string bytes = read_bytes(path);
    for (const FrameChunk& chunk : avi_frame_chunks(bytes))
        std::memset(bytes.data() + chunk.data, 0, chunk.length);
    write_bytes(path, bytes);
}

void cut_avi_in_frame(const std::string& path, int frame, std::size_t bytes) {
    // The chunk keeps its full announced length while its data ends early. A frame number beyond
    // the last chunk throws from at().
    const FrameChunk chunk = avi_frame_chunks(read_bytes(path)).at(frame);
    std::filesystem::resize_file(path, chunk.data + bytes);
}

}  // namespace velmora::testing
