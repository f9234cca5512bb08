#pragma once

#include "platform/panel_model.h"

namespace velmora {

// Adds every control of the panel with its caption (or accessible name) and its state
// before any media is opened.
void add_panel_controls(PanelModel& panel);

}  // namespace velmora
