#include "app/workspace.h"

#include "app/panel_controls.h"
#include "tracking/tracking_driver.h"

namespace velmora {

Workspace::Workspace(Platform& platform) : ViewSession(platform) {
    add_panel_controls(panel);
    worker.set_tracking_pass([this] { next_and_predict(*this, trackers); });
}

Workspace::~Workspace() {
    worker.stop_worker();
}

}  // namespace velmora
