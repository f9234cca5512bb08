/*
 * Joins the problems with line breaks, searching only the entries before each one, so a, b, a
 * gives a, b.
 */
#include "config/config_problems.h"

#include <algorithm>

namespace velmora {

std::string config_problems_message(const std::vector<std::string>& problems) {
    std::string message;
    for (auto it = problems.begin(); it != problems.end(); ++it) {
        if (std::find(problems.begin(), it, *it) != it) continue;
        if (!message.empty()) message += '\n';
        message += *it;
    }
    return message;
}

}  // namespace velmora
