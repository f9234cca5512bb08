#include "media/frame_cache.h"

#include <iterator>
#include <utility>

namespace velmora {

std::size_t image_bytes(const cv::Mat& image) {
    return image.total() * image.elemSize();
}

bool held_only_by(const cv::Mat& image) {
    // Other threads (the image window painting a frame) only ever let go of a reference.
    return image.u != nullptr && __atomic_load_n(&image.u->refcount, __ATOMIC_ACQUIRE) == 1;
}

void FrameCache::set_budget(std::size_t bytes) {
    budget_ = bytes;
    while (bytes_ > budget_)
        drop_least_recent();
}

cv::Mat FrameCache::find(int key, const std::string& stamp) {
    const auto found = index_.find(key);
    if (found == index_.end() || found->second->stamp != stamp) return {};
    entries_.splice(entries_.begin(), entries_, found->second);
    return entries_.front().image;
}

cv::Mat FrameCache::peek(int key, const std::string& stamp) const {
    const auto found = index_.find(key);
    if (found == index_.end() || found->second->stamp != stamp) return {};
    return found->second->image;
}

void FrameCache::insert(int key, const cv::Mat& image, std::string stamp) {
    if (const auto found = index_.find(key); found != index_.end()) erase(found->second);
    const std::size_t bytes = image_bytes(image);
    if (image.empty() || bytes > budget_) return;
    while (bytes_ + bytes > budget_)
        drop_least_recent();
    entries_.push_front({key, image, std::move(stamp), bytes});
    index_[key] = entries_.begin();
    bytes_ += bytes;
}

cv::Mat FrameCache::make_room(std::size_t bytes) {
    cv::Mat reusable;
    if (bytes > budget_) return reusable;
    while (bytes_ + bytes > budget_) {
        cv::Mat dropped = drop_least_recent();
        if (reusable.empty() && image_bytes(dropped) == bytes && dropped.isContinuous() &&
            held_only_by(dropped)) {
            reusable = std::move(dropped);
        }
    }
    return reusable;
}

void FrameCache::clear() {
    entries_.clear();
    index_.clear();
    bytes_ = 0;
}

std::size_t FrameCache::capacity(std::size_t frame_bytes) const {
    return frame_bytes == 0 ? 0 : budget_ / frame_bytes;
}

std::vector<int> FrameCache::keys_by_recency() const {
    std::vector<int> keys;
    keys.reserve(entries_.size());
    for (const Entry& entry : entries_)
        keys.push_back(entry.key);
    return keys;
}

void FrameCache::erase(std::list<Entry>::iterator entry) {
    bytes_ -= entry->bytes;
    index_.erase(entry->key);
    entries_.erase(entry);
}

cv::Mat FrameCache::drop_least_recent() {
    cv::Mat pixels = std::move(entries_.back().image);
    erase(std::prev(entries_.end()));
    return pixels;
}

}  // namespace velmora
