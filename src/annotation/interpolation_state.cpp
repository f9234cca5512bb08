#include "annotation/interpolation_state.h"

#include <algorithm>
#include <cmath>

#include "annotation/saturating_cast.h"

namespace velmora {

namespace {

// The value step `i` of `n` on the way from `from` to `to` takes, rounded half up. Adding 0.5
// and cutting toward zero would do the same for positive values, but would move a whole
// negative value up by one (a box dragged past the left edge to x = -3 would end at -2).
int between(int from, int to, int i, int n) {
    return truncate_to_int(std::floor(from + i * (static_cast<double>(to) - from) / n + 0.5));
}

}  // namespace

void InterpolationState::begin() {
    *this = InterpolationState{};
    interpolation_mode = true;
}

bool InterpolationState::set_keyframe(int frame, const BoxRect& rect) {
    if (rect.w <= 0 || rect.h <= 0) return false;
    const Keyframe keyframe{frame, rect, static_cast<double>(rect.w) / rect.h};
    // The first keyframe past `frame`; the one before it, if any, is the last not past it.
    const auto after =
        std::upper_bound(keyframes.begin(), keyframes.end(), frame,
                         [](int value, const Keyframe& stored) { return value < stored.frame; });
    if (after != keyframes.begin() && std::prev(after)->frame == frame) {
        *std::prev(after) = keyframe;
    } else {
        keyframes.insert(after, keyframe);
    }
    return true;
}

bool InterpolationState::remove_keyframe(int frame) {
    const auto found =
        std::find_if(keyframes.begin(), keyframes.end(),
                     [frame](const Keyframe& stored) { return stored.frame == frame; });
    if (found == keyframes.end()) return false;
    keyframes.erase(found);
    return true;
}

void InterpolationState::recompute() {
    interpolated_frames.clear();
    interpolated_boxes.clear();
    if (keyframes.empty()) return;
    interpolated_frames.push_back(keyframes.front().frame);
    interpolated_boxes.push_back(keyframes.front().rect);
    for (std::size_t k = 1; k < keyframes.size(); ++k) {
        const Keyframe& a = keyframes[k - 1];
        const Keyframe& b = keyframes[k];
        const int n = b.frame - a.frame;
        for (int i = 1; i <= n; ++i) {
            interpolated_frames.push_back(a.frame + i);
            interpolated_boxes.push_back(
                {between(a.rect.x, b.rect.x, i, n), between(a.rect.y, b.rect.y, i, n),
                 between(a.rect.w, b.rect.w, i, n), between(a.rect.h, b.rect.h, i, n)});
        }
    }
}

const Keyframe* InterpolationState::keyframe_at(int frame) const {
    const auto found =
        std::find_if(keyframes.begin(), keyframes.end(),
                     [frame](const Keyframe& stored) { return stored.frame == frame; });
    return found == keyframes.end() ? nullptr : &*found;
}

std::optional<BoxRect> InterpolationState::box_at(int frame) const {
    const auto found = std::find(interpolated_frames.begin(), interpolated_frames.end(), frame);
    if (found == interpolated_frames.end()) return std::nullopt;
    return interpolated_boxes[found - interpolated_frames.begin()];
}

}  // namespace velmora
