#include "platform/desktop.h"

namespace velmora {

Desktop::Desktop(Platform& platform) : platform(platform) {}

}  // namespace velmora
