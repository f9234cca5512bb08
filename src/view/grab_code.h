#pragma once

namespace velmora {

// Which part of a box a point grabs: the value decides how a drag changes the box.
enum GrabCode : int {
    kGrabNone = 0,
    kGrabLeft = 1,
    kGrabRight = 2,
    kGrabTop = 3,
    kGrabBottom = 4,
    kGrabInside = 5,  // moves the box
    kGrabTopLeft = 6,
    kGrabBottomLeft = 7,
    kGrabTopRight = 8,
    kGrabBottomRight = 9,
};

// The sides of a box a grab holds: an edge holds one, a corner the two meeting there.
inline bool grabs_left(GrabCode grab) {
    return grab == kGrabLeft || grab == kGrabTopLeft || grab == kGrabBottomLeft;
}
inline bool grabs_right(GrabCode grab) {
    return grab == kGrabRight || grab == kGrabTopRight || grab == kGrabBottomRight;
}
inline bool grabs_top(GrabCode grab) {
    return grab == kGrabTop || grab == kGrabTopLeft || grab == kGrabTopRight;
}
inline bool grabs_bottom(GrabCode grab) {
    return grab == kGrabBottom || grab == kGrabBottomLeft || grab == kGrabBottomRight;
}

}  // namespace velmora
