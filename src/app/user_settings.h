#pragma once

#include <array>
#include <string>

namespace velmora {

struct Workspace;

// The eleven panel choices kept between runs in "velmora.sav", one line of comma-separated
// integers in this order.
struct UserSettings {
    enum Value : int {
        kFormatIndex,
        kFileType,
        kLabelIndex,  // selected item of the label combo, -1 for none
        kTrackerType,
        kLabelMode,
        kAutoIdEnabled,
        kSingleObject,
        kFixedScale,
        kFixedAspectRatio,
        kLabeledFramesOnly,
        kBoxDrawingMode,
        kCount
    };
    std::array<int, kCount> values{};

    // The line written to the file, with its line end.
    std::string line() const;
    // Reads values from the left of `line` up to the first that does not scan (at most the
    // first 99 characters count) and returns how many were read; the others keep their value.
    int parse(const std::string& line);
};

// "Save Settings": writes the panel's current choices to the settings file in the start
// directory; "cannot create user setting file: %s" when that fails.
void save_user_settings(Workspace& ws);

// Applies the settings file at start-up, once the format combos are filled: values a short or
// malformed line lacks keep the panel's defaults, and a format index outside the registry
// leaves the file-kind and label combos as they are. Then the panel shows every choice.
void load_user_settings(Workspace& ws);

}  // namespace velmora
