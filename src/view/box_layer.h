#pragma once

#include <functional>
#include <string>
#include <vector>

#include <opencv2/core/mat.hpp>

namespace velmora {

// What a drawing of a frame's boxes and labels depends on: equal keys draw equal pixels.
struct BoxLayerKey {
    struct Box {
        int x, y, w, h;
        std::string label;
        int id;
        int difficult;
        bool is_new;
        bool tracker_lost;
        bool selected;
        friend bool operator==(const Box&, const Box&) = default;
    };
    cv::Size size;
    int type = -1;
    int line_width = 0;
    cv::Scalar default_color;
    bool highlight_new = false;
    std::vector<Box> boxes;
    friend bool operator==(const BoxLayerKey&, const BoxLayerKey&) = default;
};

// The boxes and labels of a frame kept apart from the image. Moving the pointer redraws the
// same boxes over and over; from the second drawing of a key on, the drawn pixels are laid
// over the image from a stored copy instead of drawing every outline and text again. Box
// drawing only overwrites pixels with solid colours, so the copy does not depend on the image
// under it.
class BoxLayer {
  public:
    // Makes on `canvas` what `draw` would draw there; `key` describes that drawing.
    void draw_over(cv::Mat& canvas, const BoxLayerKey& key,
                   const std::function<void(cv::Mat&)>& draw);

  private:
    // Runs of drawn pixels, row by row, with their colours.
    struct Run {
        int row;
        int column;
        int length;
    };

    void build(cv::Size size, const std::function<void(cv::Mat&)>& draw);
    void lay_over(cv::Mat& canvas) const;

    BoxLayerKey key_;
    bool built_ = false;
    std::vector<Run> runs_;
    std::vector<cv::Vec3b> pixels_;
};

}  // namespace velmora
