#pragma once

#include "platform/busy_state.h"
#include "platform/panel_model.h"
#include "platform/pending_notices.h"
#include "platform/platform.h"

namespace velmora {

// What every command uses to reach the user: the toolkit and the OS, the panel's controls as
// data, the busy flags the two threads share and the notices that wait to be shown. `platform`
// says per call which thread may use it; `panel` and `notices` lock themselves.
struct Desktop {
    explicit Desktop(Platform& platform);
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    Platform& platform;
    PanelModel panel;
    BusyState busy;
    PendingNotices notices;
};

}  // namespace velmora
