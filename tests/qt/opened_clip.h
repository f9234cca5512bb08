#pragma once

#include <QtTest>

#include <optional>
#include <string>

#include "platform/control_id.h"
#include "support/video_fixture.h"
#include "velmora_dlg.h"

namespace velmora::testing {

// Writes a clip of `count` moving-scene frames at `path`, shows the panel and opens the clip
// through "Open Video ..." as a person would, up to its image window coming up. False when a
// step failed. The pickers keep answering `path`.
inline bool open_clip_in_panel(qt::CVelmoraDlg& panel, const std::string& path, int count,
                               cv::Size size) {
    if (!write_video(path, "MJPG", moving_scene(count, size))) return false;
    panel.platform().answer_pickers_with(
        [path](const FileDialogRequest&) { return std::optional<std::string>(path); });
    panel.show();
    if (!QTest::qWaitForWindowExposed(&panel)) return false;
    QTest::mouseClick(panel.control(kOpenVideo), Qt::LeftButton);
    return QTest::qWaitForWindowExposed(&panel.platform().qt_image_window().widget());
}

}  // namespace velmora::testing
