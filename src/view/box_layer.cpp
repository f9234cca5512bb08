#include "view/box_layer.h"

#include <algorithm>

namespace velmora {

void BoxLayer::draw_over(cv::Mat& canvas, const BoxLayerKey& key,
                         const std::function<void(cv::Mat&)>& draw) {
    if (canvas.type() != CV_8UC3) {
        draw(canvas);
        return;
    }
    if (key == key_) {
        if (!built_) build(canvas.size(), draw);
        lay_over(canvas);
        return;
    }
    // A drawing seen for the first time (a new frame, an edit) is drawn directly: it may
    // well not be drawn again.
    key_ = key;
    built_ = false;
    runs_.clear();
    pixels_.clear();
    draw(canvas);
}

void BoxLayer::build(cv::Size size, const std::function<void(cv::Mat&)>& draw) {
    // Drawn on black and on white: a pixel is drawn when either changed, and its colour is
    // the one on black unless it was drawn black.
    const cv::Vec3b black(0, 0, 0);
    const cv::Vec3b white(255, 255, 255);
    cv::Mat on_black(size, CV_8UC3, cv::Scalar::all(0));
    cv::Mat on_white(size, CV_8UC3, cv::Scalar::all(255));
    draw(on_black);
    draw(on_white);
    for (int row = 0; row < size.height; ++row) {
        const auto* b = on_black.ptr<cv::Vec3b>(row);
        const auto* w = on_white.ptr<cv::Vec3b>(row);
        int column = 0;
        while (column < size.width) {
            if (b[column] == black && w[column] == white) {
                ++column;
                continue;
            }
            const int start = column;
            while (column < size.width && (b[column] != black || w[column] != white)) {
                pixels_.push_back(b[column] != black ? b[column] : w[column]);
                ++column;
            }
            runs_.push_back({row, start, column - start});
        }
    }
    built_ = true;
}

void BoxLayer::lay_over(cv::Mat& canvas) const {
    const cv::Vec3b* pixel = pixels_.data();
    for (const Run& run : runs_) {
        std::copy_n(pixel, run.length, canvas.ptr<cv::Vec3b>(run.row) + run.column);
        pixel += run.length;
    }
}

}  // namespace velmora
