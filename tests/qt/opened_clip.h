#pragma once

#include <QtTest>

#include <optional>
#include <string>
#include <vector>

#include "platform/control_id.h"
#include "support/video_fixture.h"
#include "velmora_dlg.h"

namespace velmora::testing {

// Writes `frames` as an MJPG clip at `path`, shows the panel and opens the clip through
// "Open Video ..." as a person would, up to its image window coming up. False when a step
// failed. The pickers keep answering `path`.
inline bool open_frames_in_panel(qt::CVelmoraDlg& panel, const std::string& path,
                                 const std::vector<cv::Mat>& frames) {
    if (!write_video(path, "MJPG", frames)) return false;
    panel.platform().answer_pickers_with(
        [path](const FileDialogRequest&) { return std::optional<std::string>(path); });
    panel.show();
    if (!QTest::qWaitForWindowExposed(&panel)) return false;
    QTest::mouseClick(panel.control(kOpenVideo), Qt::LeftButton);
    return QTest::qWaitForWindowExposed(&panel.platform().qt_image_window().widget());
}

// The same with a clip of `count` moving-scene frames.
inline bool open_clip_in_panel(qt::CVelmoraDlg& panel, const std::string& path, int count,
                               cv::Size size) {
    return open_frames_in_panel(panel, path, moving_scene(count, size));
}

}  // namespace velmora::testing
