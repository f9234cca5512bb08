#pragma once

#include <atomic>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "gt/gt_io.h"
#include "support/scripted_platform.h"

namespace velmora::testing {

// A GtIo whose messages reach a scripted platform, with the built-in formats registered.
struct GtIoFixture {
    GtIoFixture() { io.load_formats(""); }

    // Registers `format` (its flags derived from data_fmt) and returns its index.
    int add_format(std::vector<std::string> data_fmt, std::string delimiter = ",",
                   ClassesSet classes = default_classes_set()) {
        GtFormat format;
        format.data_fmt = std::move(data_fmt);
        format.delimiter = std::move(delimiter);
        format.classes = std::move(classes);
        derive_format_flags(format);
        io.formats.push_back(format);
        return static_cast<int>(io.formats.size()) - 1;
    }

    std::vector<std::string>& messages() { return platform.messages; }

    ScriptedPlatform platform;
    std::atomic<bool> modal_open{false};
    GtIo io{platform, modal_open};
};

inline constexpr int kPascalVoc = 0;
inline constexpr int kDarknetYolo = 1;

// The parts of a box the readers set, for comparing whole frames.
struct BoxSummary {
    int x, y, w, h;
    std::string label;
    int id = -1;
    friend bool operator==(const BoxSummary&, const BoxSummary&) = default;
    friend std::ostream& operator<<(std::ostream& out, const BoxSummary& b) {
        return out << b.label << "#" << b.id << " (" << b.x << ", " << b.y << ", " << b.w << ", "
                   << b.h << ")";
    }
};

inline std::vector<BoxSummary> summary(const FrameGt& frame) {
    std::vector<BoxSummary> boxes;
    for (const GtBox& b : frame.boxes())
        boxes.push_back({b.x, b.y, b.w, b.h, b.label, b.id});
    return boxes;
}

inline std::vector<std::vector<BoxSummary>> summary(const GtSequence& sequence) {
    std::vector<std::vector<BoxSummary>> frames;
    for (const FrameGt& frame : sequence.frames)
        frames.push_back(summary(frame));
    return frames;
}

// A frame of the given size holding pixel boxes, marked clean.
inline FrameGt pixel_frame(int width, int height, const std::vector<BoxSummary>& boxes) {
    FrameGt frame;
    frame.width = width;
    frame.height = height;
    frame.depth = 3;
    for (const BoxSummary& b : boxes) {
        frame.append_box(b.id, 0, -1, {b.x, b.y, b.w, b.h}, b.label);
    }
    frame.mark_clean();
    return frame;
}

}  // namespace velmora::testing
