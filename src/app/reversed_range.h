#pragma once

namespace velmora {

struct Workspace;

// The check every command on the marked frame range makes first: when both ends are set and
// the end lies before the begin, tells the user "Invalid crop range: <begin> ~ <end>" and
// returns true; the command then changes nothing.
bool report_reversed_range(Workspace& ws);

}  // namespace velmora
