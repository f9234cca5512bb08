#include "media/image_facts.h"

#include "media/media_source.h"

namespace velmora {

ImageFacts facts_of(const cv::Mat& image) {
    return {image.cols, image.rows, image.channels()};
}

std::optional<ImageFacts> read_image_facts(const std::string& path) {
    const cv::Mat image = MediaSource::decode_image(path);
    if (image.empty()) return std::nullopt;
    return facts_of(image);
}

}  // namespace velmora
