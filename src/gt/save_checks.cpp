/*
 * Goes through the boxes a save would write and reports what the format cannot carry, either
 * labels unknown to its classes or object IDs. Each check returns at once when the format's fields
 * rule the problem out, then collects distinct cases through one shared walk and words them as a
 * single message.
 */
#include "gt/save_checks.h"

#include <set>
#include <utility>
#include <vector>

namespace velmora {

namespace {

// Labels listed in a message before the rest is only counted.
constexpr std::size_t kLabelsNamed = 10;

// The choice is made per frame: with Dirty, a changed frame has all its boxes visited, the
// unchanged ones included.
template <typename Visit>
void for_each_written_box(const GtSequence& sequence, WrittenFrames frames, Visit visit) {
    for (const FrameGt& frame : sequence.frames) {
        if (frames == WrittenFrames::Dirty && !frame.dirty()) continue;
        for (const GtBox& box : frame.boxes())
            visit(box);
    }
}

}  // namespace

std::string labels_without_class_id(const GtSequence& sequence, const GtFormat& format,
                                    WrittenFrames frames) {
    if (!format.has(FormatSpecifier::Classid)) return {};
    std::set<std::string> known(format.classes.names.begin(), format.classes.names.end());
    std::set<std::string> seen;
    std::vector<std::string> missing;
    for_each_written_box(sequence, frames, [&](const GtBox& box) {
        // insert() reports true only for a label's first occurrence. The vector keeps that order,
        // which the sorted set would lose.
        if (!known.contains(box.label) && seen.insert(box.label).second) {
            missing.push_back(box.label);
        }
    });
    if (missing.empty()) return {};
    std::string text = "labels not in the classes set of " + format.name + ": ";
    for (std::size_t i = 0; i < missing.size() && i < kLabelsNamed; ++i) {
        text += (i > 0 ? ", " : "") + (missing[i].empty() ? std::string("(no label)") : missing[i]);
    }
    // With 12 missing labels, ten are named and " and 2 more" follows.
    if (missing.size() > kLabelsNamed) {
        text += " and " + std::to_string(missing.size() - kLabelsNamed) + " more";
    }
    return text;
}

std::string object_ids_dropped(const GtSequence& sequence, const GtFormat& format,
                               WrittenFrames frames) {
    if (format.has(FormatSpecifier::Id)) return {};
    std::set<std::pair<std::string, int>> objects;
    for_each_written_box(sequence, frames, [&](const GtBox& box) {
        // A negative ID means the box has none. An object seen in 50 frames counts once, but ID 1
        // under two labels counts as two objects.
        if (box.id >= 0) objects.emplace(box.label, box.id);
    });
    if (objects.empty()) return {};
    const std::string count = std::to_string(objects.size());
    return format.name + " keeps no object IDs: " +
           (objects.size() == 1 ? "1 object will lose its ID."
                                : count + " objects will lose theirs.");
}

}  // namespace velmora
