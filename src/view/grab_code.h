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

}  // namespace velmora
