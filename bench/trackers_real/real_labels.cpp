/*
 * Parses the file line by line and groups the lines by video and name, so lines of different
 * targets may be interleaved. The first bad line discards everything read so far.
 */
#include "trackers_real/real_labels.h"

#include <fstream>
#include <sstream>

namespace velmora::bench {

std::vector<LabelledTarget> readLabels(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open " + path;
        return {};
    }
    std::vector<LabelledTarget> targets;
    std::string line;
    // Skipped lines count too, so the number in an error matches the file.
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string video, name;
        int frame = -1;
        float x = 0, y = 0, w = 0, h = 0;
        std::string extra;
        // Reading one more word must fail; a line with an eighth field is rejected.
        if (!(fields >> video >> name >> frame >> x >> y >> w >> h) || (fields >> extra) ||
            frame < 0 || w <= 0 || h <= 0) {
            error = path + ":" + std::to_string(number) +
                    ": expected \"video target_name frame x y w h\" with frame >= 0 and a "
                    "positive size";
            return {};
        }
        LabelledTarget* target = nullptr;
        for (LabelledTarget& known : targets)
            if (known.video == video && known.name == name) target = &known;
        // The pointer leads into the vector, which may move its elements when it grows, so it is
        // looked up again for each line.
        if (!target) target = &targets.emplace_back(LabelledTarget{video, name, {}, {}});
        // Equal frames are refused as well: 5 after 5 is an error. Other targets' frames don't
        // matter here.
        if (!target->frames.empty() && frame <= target->frames.back()) {
            error = path + ":" + std::to_string(number) + ": frames of " + name + " must increase";
            return {};
        }
        target->frames.push_back(frame);
        target->boxes.emplace_back(x, y, w, h);
    }
    // A file of only comments and blank lines ends here; on success `error` is left untouched.
    if (targets.empty()) error = path + ": no labels";
    return targets;
}

}  // namespace velmora::bench
