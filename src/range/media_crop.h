#pragma once

namespace velmora {

struct Workspace;

// "Media Crop": narrows the working media to the range marked with Set Begin / Set End (from
// the first frame when only the end is set, to the last when only the begin is set). The
// ground truth outside the range is dropped; no media file changes. Refuses while anything
// else works on the media or the ground truth.
void crop_media(Workspace& ws);

// Frames `first` to `last` of the media as it is now, both kept.
struct KeptRange {
    int first = 0;
    int last = 0;
};

// Narrows the media to `range` as Media Crop does, without asking; false, and nothing
// changes, for a range outside the media.
bool crop_media_to(Workspace& ws, const KeptRange& range);

}  // namespace velmora
