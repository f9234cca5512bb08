#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace velmora::gt_command {

// Exit codes of velmora-gt.
constexpr int kSucceeded = 0;
constexpr int kFailed = 1;    // the conversion or the configuration failed; nothing written
constexpr int kBadUsage = 2;  // the command line asks for something unknown

// Runs one velmora-gt command line (without the program name): "formats" lists the
// registry, "convert" converts ground truth between formats. Results go to `out`, messages
// to `err`. Returns the exit code.
int run_command(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace velmora::gt_command
