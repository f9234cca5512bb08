#pragma once

#include <string>
#include <vector>

#include <opencv2/core/mat.hpp>
#include <opencv2/core/types.hpp>

namespace velmora::testing {

// What the object does in a generated tracking sequence.
enum class SceneMotion {
    kTranslation,   // smooth wandering path
    kScale,         // size swings between 0.5x and 2x while it wanders
    kRotation,      // in-plane rotation of +-20 degrees while it wanders
    kOcclusion,     // a static bar covers a third of the object for 20 frames
    kIllumination,  // the whole frame brightens and darkens by up to 40 gray levels
    kFastMotion,    // 20 pixels per frame, bouncing between the frame's sides
};

const std::vector<SceneMotion>& allSceneMotions();
std::string nameOf(SceneMotion motion);

struct SceneSpec {
    SceneMotion motion = SceneMotion::kTranslation;
    int frameCount = 200;
    cv::Size frameSize{640, 480};
    cv::Size objectSize{100, 80};  // on the first frame
    float growth = 1.0f;           // size factor per frame on top of the motion's own scaling
    bool gray = false;             // one-channel frames instead of blue-green-red
    unsigned seed = 7;
};

// Frames of a textured object over a textured background with the object's exact box per
// frame (its unrotated extent around its centre). Same setup, same pixels.
struct SyntheticSequence {
    std::vector<cv::Mat> frames;
    std::vector<cv::Rect_<float>> truth;
};

SyntheticSequence makeSequence(const SceneSpec& setup);

// A 320 x 240 scene with a 60 x 48 object: small enough for a unit test to track quickly.
SceneSpec smallScene(SceneMotion motion, int frameCount);

// Intersection over union of two boxes, 0 when either is empty.
double intersectionOverUnion(const cv::Rect_<float>& a, const cv::Rect_<float>& b);

}  // namespace velmora::testing
