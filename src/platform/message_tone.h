#pragma once

#include <string_view>

namespace velmora {

// Whether a message box's text reports something that went wrong (a failure, a refusal, a
// rejected configuration key, a warning) rather than plain information: the toolkit shows the
// first kind with its warning icon. Decided by the words the program's messages use for
// trouble, in any letter case.
bool message_reports_problem(std::string_view text);

}  // namespace velmora
