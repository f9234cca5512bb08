#include "view/mark_tally.h"

namespace velmora {

void MarkTally::add(int mark) {
    for (Entry& entry : entries_) {
        if (entry.mark == mark) {
            ++entry.count;
            return;
        }
    }
    entries_.push_back({mark, 1});
}

int MarkTally::prevailing(int fallback) const {
    const Entry* best = nullptr;
    for (const Entry& entry : entries_) {
        if (best == nullptr || entry.count > best->count) best = &entry;
    }
    return best != nullptr ? best->mark : fallback;
}

}  // namespace velmora
