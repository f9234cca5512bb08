#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include <opencv2/core/mat.hpp>

namespace velmora {

// Decoded frames kept for showing again, within a memory budget: to make room, the least
// recently used frames go first. A frame may carry a stamp (for an image file: its name, time
// and size) and is found only under the same stamp, so that a changed file is decoded again.
// Frames are handed out as shared cv::Mat: whoever gets one only reads its pixels.
class FrameCache {
  public:
    FrameCache() = default;
    FrameCache(const FrameCache&) = delete;
    FrameCache& operator=(const FrameCache&) = delete;
    FrameCache(FrameCache&&) = default;
    FrameCache& operator=(FrameCache&&) = default;

    // Bytes the frames may take together; 0 keeps none. A lower budget drops the least
    // recently used frames until the rest fits.
    void set_budget(std::size_t bytes);
    std::size_t budget() const { return budget_; }
    bool enabled() const { return budget_ > 0; }

    // The frame kept under `key` with `stamp`, now the most recently used; empty when none is.
    cv::Mat find(int key, const std::string& stamp = {});
    // The frame kept under `key` with `stamp` without using it; empty when none is.
    cv::Mat peek(int key, const std::string& stamp = {}) const;
    // Whether a frame is kept under `key` with `stamp`, without using it.
    bool contains(int key, const std::string& stamp = {}) const {
        return !peek(key, stamp).empty();
    }

    // Keeps `image` under `key` as the most recently used frame, in place of what was kept
    // there. A frame larger than the whole budget is not kept.
    void insert(int key, const cv::Mat& image, std::string stamp = {});

    // Makes room for a frame of `bytes`, dropping the least recently used frames, and returns
    // the pixels of a dropped frame of that size that nothing else refers to any more, for the
    // next frame to be decoded into; an empty image when there is none.
    cv::Mat make_room(std::size_t bytes);

    void clear();

    std::size_t bytes() const { return bytes_; }
    std::size_t size() const { return entries_.size(); }
    // How many frames of `frame_bytes` each the budget holds.
    std::size_t capacity(std::size_t frame_bytes) const;
    // The keys, from the most recently used to the least.
    std::vector<int> keys_by_recency() const;

  private:
    struct Entry {
        int key = 0;
        cv::Mat image;
        std::string stamp;
        std::size_t bytes = 0;
    };

    void erase(std::list<Entry>::iterator entry);
    // Drops the least recently used frame and returns its pixels.
    cv::Mat drop_least_recent();

    std::list<Entry> entries_;  // the most recently used first
    std::unordered_map<int, std::list<Entry>::iterator> index_;
    std::size_t budget_ = 0;
    std::size_t bytes_ = 0;
};

// The bytes of an image's pixels.
std::size_t image_bytes(const cv::Mat& image);

// Whether nothing but `image` refers to its pixels, so that writing into them changes no
// one else's picture.
bool held_only_by(const cv::Mat& image);

}  // namespace velmora
