#pragma once

#include <atomic>
#include <string>

#include "platform/platform.h"

namespace velmora {

// Where the ground-truth registry, readers and writers send their messages for the user.
class GtReporter {
  public:
    virtual ~GtReporter() = default;
    virtual void show(const std::string& text) = 0;
};

// Shows each message in a modal "Velmora" box of the platform, with `modal_open` set while
// the box is up so that the view worker leaves pointer input alone.
class PlatformGtReporter : public GtReporter {
  public:
    PlatformGtReporter(Platform& platform, std::atomic<bool>& modal_open)
        : platform_(platform), modal_open_(modal_open) {}
    void show(const std::string& text) override;

  private:
    Platform& platform_;
    std::atomic<bool>& modal_open_;
};

}  // namespace velmora
