#pragma once

namespace velmora {

struct Workspace;

// "Media Crop": narrows the working media to the range marked with Set Begin / Set End (from
// the first frame when only the end is set, to the last when only the begin is set). The
// ground truth outside the range is dropped; no media file changes. Refuses while anything
// else works on the media or the ground truth.
void crop_media(Workspace& ws);

}  // namespace velmora
