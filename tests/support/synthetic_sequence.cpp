/*
 * Renders tracking scenes whose true boxes are known because picture and box come from the same
 * pose. `makeSequence` draws its textures from one seeded generator, then asks `poseAt` for each
 * frame's centre, scale, angle, brightness and occluder. It warps the object texture into place,
 * blends it over the background, adds the bar and the brightness, and stores the frame with its
 * box. `poseAt` depends on the scene and the frame number alone, so no state passes from one frame
 * to the next.
 */
#include "support/synthetic_sequence.h"

#include <cmath>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace velmora::testing {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kTextureScale = 2;  // the object texture is drawn at twice its size

// Where the object is on one frame and how it looks.
struct Pose {
    cv::Point2f centre;
    // Relative to the scene's object size, not to the enlarged texture.
    double scale = 1.0;
    double angleDegrees = 0.0;
    double brightness = 0.0;
    cv::Rect occluder;  // static bar drawn over everything; empty when none
};

// Coloured blobs at a few sizes plus fine grain: texture every tracker can lock on to.
cv::Mat makeTexture(cv::Size size, cv::RNG& rng, int coarseCells) {
    cv::Mat texture(size, CV_32FC3, cv::Scalar::all(0));
    for (const int cells : {coarseCells, coarseCells * 3, coarseCells * 9}) {
        // The longer side gets `cells` cells and the other its proportional share: 320 x 240 with
        // 24 cells gives a 24 x 18 grid. The floor of 2 keeps very flat shapes from ending up with
        // an empty grid.
        const cv::Size grid(std::max(2, cells * size.width / std::max(size.width, size.height)),
                            std::max(2, cells * size.height / std::max(size.width, size.height)));
        cv::Mat noise(grid, CV_32FC3);
        rng.fill(noise, cv::RNG::UNIFORM, cv::Scalar::all(-1.0), cv::Scalar::all(1.0));
        cv::Mat layer;
        cv::resize(noise, layer, size, 0, 0, cv::INTER_CUBIC);
        // The layers swing around zero, the coarsest one strongest; adding 128 below centres them
        // on mid-gray, and the conversion to bytes clips what falls outside 0 to 255.
        texture += layer * (cells == coarseCells ? 70.0 : 40.0);
    }
    cv::Mat grain(size, CV_32FC3);
    rng.fill(grain, cv::RNG::NORMAL, cv::Scalar::all(0.0), cv::Scalar::all(12.0));
    texture += grain + cv::Scalar::all(128.0);
    cv::Mat bytes;
    texture.convertTo(bytes, CV_8UC3);
    return bytes;
}

// A smooth wandering path that stays clear of the frame's border by `margin`.
cv::Point2f wander(double t, cv::Size frame, cv::Size2f margin) {
    // The largest distance of the centre from the middle of the frame. A 320 wide frame with a
    // margin of 45 gives 115, so x stays between 45 and 275.
    const double ax = frame.width / 2.0 - margin.width, ay = frame.height / 2.0 - margin.height;
    return {static_cast<float>(frame.width / 2.0 + ax * std::sin(2 * kPi * t * 0.9)),
            static_cast<float>(frame.height / 2.0 + ay * std::sin(2 * kPi * t * 1.3 + 0.5))};
}

Pose poseAt(const SceneSpec& setup, int frame) {
    // Motion periods are tied to 200 frames so that shorter sequences move just as fast.
    const double t = frame / 200.0;
    // Paths keep clear of the border by the object's largest size over the sequence.
    const float largestGrowth =
        std::max(1.0f, std::pow(setup.growth, static_cast<float>(setup.frameCount - 1)));
    // The largest size is on the last frame when the object grows and on the first when it
    // shrinks, hence the floor of 1 above. Growth of 1.01 over 101 frames gives 1.01^100, about
    // 2.7.
    const cv::Size2f object(static_cast<float>(setup.objectSize.width) * largestGrowth,
                            static_cast<float>(setup.objectSize.height) * largestGrowth);
    Pose pose;
    switch (setup.motion) {
        case SceneMotion::kTranslation:
            // Half the object would just touch the border; 0.75 leaves a quarter of its size as a
            // gap.
            pose.centre = wander(t, setup.frameSize, object * 0.75f);
            break;
        case SceneMotion::kScale:
            // The exponent runs from -1 to 1, so the size starts at 1x, doubles at frame 50 and is
            // halved at frame 150.
            pose.scale = std::pow(2.0, std::sin(2 * kPi * t));
            // At double size the object reaches one full object size from its centre, so the
            // margin has to exceed 1.
            pose.centre = wander(t * 0.3, setup.frameSize, object * 1.1f);
            break;
        case SceneMotion::kRotation:
            // One full swing takes 100 frames, with the first peak of 20 degrees at frame 25.
            pose.angleDegrees = 20.0 * std::sin(4 * kPi * t);
            pose.centre = wander(t * 0.5, setup.frameSize, object * 0.9f);
            break;
        case SceneMotion::kOcclusion: {
            // The object drifts downwards; from frame 90 to 109 a static bar hides its left
            // third, which the object moves along but never out of.
            const float x = setup.frameSize.width / 2.0f;
            const float top = object.height * 0.75f;
            // For a 60 x 48 object without growth in a 320 x 240 frame, `top` is 36 and `travel`
            // 168, so the centre goes from y = 36 to 204. From frame 200 on it rests there.
            const float travel = setup.frameSize.height - 2 * top;
            pose.centre = {x, top + travel * static_cast<float>(std::min(1.0, t))};
            if (frame >= 90 && frame < 110) {
                const int left = static_cast<int>(std::lround(x - object.width / 2));
                // The bar is as tall as the frame, so the downward drift never uncovers the hidden
                // strip. In the same scene it covers x = 130 to 149.
                pose.occluder = {left, 0, setup.objectSize.width / 3, setup.frameSize.height};
            }
            break;
        }
        case SceneMotion::kIllumination:
            pose.brightness = 40.0 * std::sin(4 * kPi * t);
            pose.centre = wander(t * 0.5, setup.frameSize, object * 0.75f);
            break;
        case SceneMotion::kFastMotion: {
            // 20 pixels per frame across, bouncing off the sides; slow drift up and down.
            const double span = setup.frameSize.width - 1.5 * object.width;
            // Folds the distance into a there-and-back path. With a 640 wide frame and a 100 wide
            // object, `span` is 490; frame 30 has travelled 600, so it is on its way back at 980 -
            // 600 = 380.
            const double travelled = std::fmod(20.0 * frame, 2 * span);
            const double across = travelled < span ? travelled : 2 * span - travelled;
            pose.centre = {static_cast<float>(0.75 * object.width + across),
                           wander(t * 0.5, setup.frameSize, object * 0.75f).y};
            break;
        }
    }
    // Multiplied in after the switch, so growth combines with the size swing of `kScale`; frame 0
    // gets a factor of 1.
    pose.scale *= std::pow(static_cast<double>(setup.growth), frame);
    return pose;
}

}  // namespace

const std::vector<SceneMotion>& allSceneMotions() {
    // Static, so the returned reference stays valid after the call. A new motion has to be added
    // here as well as in `poseAt` and `nameOf`.
    static const std::vector<SceneMotion> motions = {
        SceneMotion::kTranslation, SceneMotion::kScale,        SceneMotion::kRotation,
        SceneMotion::kOcclusion,   SceneMotion::kIllumination, SceneMotion::kFastMotion};
    return motions;
}

std::string nameOf(SceneMotion motion) {
    switch (motion) {
        case SceneMotion::kTranslation:
            return "translation";
        case SceneMotion::kScale:
            return "scale";
        case SceneMotion::kRotation:
            return "rotation";
        case SceneMotion::kOcclusion:
            return "occlusion";
        case SceneMotion::kIllumination:
            return "illumination";
        case SceneMotion::kFastMotion:
            return "fast_motion";
    }
    return "unknown";
}

SyntheticSequence makeSequence(const SceneSpec& setup) {
    cv::RNG rng(setup.seed);
    // The three textures share one generator, so changing their order or sizes alters the ones
    // drawn later.
    const cv::Mat background = makeTexture(setup.frameSize, rng, 24);
    const cv::Mat object = makeTexture(setup.objectSize * kTextureScale, rng, 5);
    const cv::Mat occluder = makeTexture(setup.frameSize, rng, 40);
    // Warped exactly like the object, this solid mask yields each pixel's coverage.
    const cv::Mat opaque(object.size(), CV_8U, cv::Scalar(255));
    const cv::Point2f textureCentre(object.cols / 2.0f, object.rows / 2.0f);

    SyntheticSequence sequence;
    cv::Mat warped, alpha, coverage, uncovered;
    for (int frame = 0; frame < setup.frameCount; ++frame) {
        const Pose pose = poseAt(setup, frame);
        // Turns and scales about the texture's centre, halving the scale to undo the double-size
        // texture. The two shifts below then move that centre to the pose: from (60, 48) to (160,
        // 120) adds 100 and 72.
        cv::Mat placement =
            cv::getRotationMatrix2D(textureCentre, pose.angleDegrees, pose.scale / kTextureScale);
        placement.at<double>(0, 2) += pose.centre.x - textureCentre.x;
        placement.at<double>(1, 2) += pose.centre.y - textureCentre.y;
        cv::warpAffine(object, warped, placement, setup.frameSize, cv::INTER_LINEAR);
        cv::warpAffine(opaque, alpha, placement, setup.frameSize, cv::INTER_LINEAR);

        // Antialiased edges: each pixel mixes object and background by its coverage.
        alpha.convertTo(coverage, CV_32F, 1.0 / 255);
        cv::subtract(cv::Scalar::all(1.0), coverage, uncovered);
        // Must be a new `cv::Mat` for each frame: the list shares its pixels, so one reused buffer
        // could overwrite stored frames.
        cv::Mat image;
        cv::blendLinear(warped, background, coverage, uncovered, image);
        // Drawn after the object so that it hides it, and before the brightness so that it is lit
        // like the rest.
        if (!pose.occluder.empty()) occluder(pose.occluder).copyTo(image(pose.occluder));
        image += cv::Scalar::all(pose.brightness);  // saturates at 0 and 255
        if (setup.gray) cv::cvtColor(image, image, cv::COLOR_BGR2GRAY);
        sequence.frames.push_back(image);

        // The box covers the whole object, including any part behind the bar.
        const float width = static_cast<float>(setup.objectSize.width * pose.scale);
        const float height = static_cast<float>(setup.objectSize.height * pose.scale);
        sequence.truth.emplace_back(pose.centre.x - width / 2, pose.centre.y - height / 2, width,
                                    height);
    }
    return sequence;
}

SceneSpec smallScene(SceneMotion motion, int frameCount) {
    SceneSpec setup;
    setup.motion = motion;
    setup.frameCount = frameCount;
    setup.frameSize = {320, 240};
    setup.objectSize = {60, 48};
    return setup;
}

// Two 10 x 10 boxes shifted by 5 along one axis share 50 of 150, which gives 1/3.
double intersectionOverUnion(const cv::Rect_<float>& a, const cv::Rect_<float>& b) {
    const double common = (a & b).area();
    const double total = a.area() + b.area() - common;
    return total > 0.0 ? common / total : 0.0;
}

}  // namespace velmora::testing
