#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <mutex>
#include <optional>
#include <vector>

#include <opencv2/core/types.hpp>

#include "app/workspace.h"

// What the Qt tests read back while the real panel and view worker run.
namespace velmora::testing {

using Rects = std::optional<std::vector<BoxRect>>;

// The rectangles of frame `n`, read under the view lock the worker edits them under; none
// while the worker holds it (the UI thread never waits for that lock).
inline Rects frame_rects(Workspace& ws, int n) {
    std::unique_lock lock(ws.worker.view_lock(), std::try_to_lock);
    if (!lock) return std::nullopt;
    std::vector<BoxRect> result;
    for (const GtBox& box : ws.document.sequence()[n].boxes())
        result.push_back({box.x, box.y, box.w, box.h});
    return result;
}

// The colour shown at a pixel of the image window, blue, green, red.
inline cv::Scalar shown_at(QWidget& window, QPoint at) {
    const QColor color = window.grab().toImage().pixelColor(at);
    return cv::Scalar(color.blue(), color.green(), color.red());
}

}  // namespace velmora::testing
