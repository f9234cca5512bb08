#pragma once

#include <string>
#include <vector>

namespace velmora {

// The problems the readers of the configuration file found, as the text of one message: a
// line each, in order, a problem found by both readers of the file said once.
std::string config_problems_message(const std::vector<std::string>& problems);

}  // namespace velmora
