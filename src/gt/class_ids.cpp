/*
 * Indexes the class list once, then resolves each box's label with a single hash lookup.
 */
#include "gt/class_ids.h"

#include <string_view>
#include <unordered_map>

namespace velmora {

void assign_class_ids(GtSequence& sequence, const ClassesSet& classes) {
    std::unordered_map<std::string_view, int> position;
    // emplace ignores a repeated name: with car, bus, car, the label car gets 0.
    for (int i = 0; i < classes.size(); ++i)
        position.emplace(classes.names[i], i);
    for (FrameGt& frame : sequence.frames) {
        for (int k = 0; k < frame.count(); ++k) {
            const auto found = position.find(frame.box(k).label);
            frame.set_classid(k, found == position.end() ? -1 : found->second);
        }
    }
}

}  // namespace velmora
