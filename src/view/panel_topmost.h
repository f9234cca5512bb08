#pragma once

namespace velmora {

struct ViewSession;

// Keeps the panel visible over a maximized image window: applied on every pointer event of
// the window (not while a modal box of the panel is up), it makes the panel topmost while the
// window of the open media is maximized and takes that back once it is not.
void apply_topmost_rule(ViewSession& ws);

}  // namespace velmora
