#pragma once

#include <string>

namespace velmora {

// One annotated box on one frame. Fields are read freely; they are changed only
// through the operations of FrameGt, so every edit of ground truth has one entry point.
struct GtBox {
    int x = 0;  // left column, pixels
    int y = 0;  // top row, pixels
    int w = 0;  // width, pixels
    int h = 0;  // height, pixels
    std::string label;
    int classid = -1;  // position of the label in the active format's classes, -1 when not set
    int id = -1;       // object ID, -1 when the box has none
    int difficult = 0;
    int truncated = 0;
    // Normalized rectangle (fractions of the image size); meaningful only while the
    // owning frame is `normalized`.
    float nx = -1.0f;
    float ny = -1.0f;
    float nw = -1.0f;
    float nh = -1.0f;
    std::string pose = "Unspecified";
    std::string subcategory;
    // Created or carried here by the user or the tracker since the frame was last loaded.
    bool is_new = false;
    // Carried here unchanged because its tracker lost the object; cleared when the user moves,
    // resizes or relabels the box. Shown in the view only: no file holds it.
    bool tracker_lost = false;
    friend bool operator==(const GtBox&, const GtBox&) = default;
};

struct BoxRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    friend bool operator==(const BoxRect&, const BoxRect&) = default;
};

// One (label, id) pair; selected trajectories protect boxes by these.
struct LabelId {
    std::string label;
    int id = -1;
    friend bool operator==(const LabelId&, const LabelId&) = default;
};

}  // namespace velmora
