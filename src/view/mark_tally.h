#pragma once

#include <vector>

namespace velmora {

// Counts marks to find the one met most often; of marks met equally often, the one met first
// wins. Clearing keeps the storage, so one tally serves many counts without allocating.
class MarkTally {
  public:
    void add(int mark);
    void clear() { entries_.clear(); }
    // The winning mark; `fallback` when nothing was added.
    int prevailing(int fallback) const;

  private:
    struct Entry {
        int mark;
        int count;
    };
    // In the order the marks were first met; few distinct marks are the rule (a frame's IDs,
    // a column's frames), so a linear search beats hashing.
    std::vector<Entry> entries_;
};

}  // namespace velmora
