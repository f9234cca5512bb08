#pragma once

#include "view/view_event.h"

namespace velmora {

// What the view worker hands each pointer event of the image window to. It is called on the
// worker thread with the view lock held, after the worker's own guards let the event through.
class PointerEventHandler {
  public:
    virtual ~PointerEventHandler() = default;
    virtual void handle_pointer(const ViewEvent& event) = 0;
};

}  // namespace velmora
