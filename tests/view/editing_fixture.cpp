/*
 * Opens a short video in a workspace and turns gestures into window events, serving the pending
 * work after each one so that a test can check the result directly. Clicks and drags are built
 * from single events passed to send.
 */
#include "editing_fixture.h"

#include "platform/image_window.h"

namespace velmora::testing {

void EditingFixture::SetUp() {
    const std::string path = make_video("clip.avi", 4, "MJPG", {320, 240});
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a workspace
    // without media.
    ASSERT_FALSE(path.empty());
    open_video_at(path);
    ASSERT_TRUE(ws.media.open);
    // From here on only serve_all handles work, which keeps the order of events under the test's
    // control.
    ws.worker.stop_worker();
    serve_all();
}

std::vector<BoxRect> EditingFixture::rects(int n) {
    std::vector<BoxRect> result;
    for (const GtBox& box : frame(n).boxes())
        result.push_back({box.x, box.y, box.w, box.h});
    return result;
}

void EditingFixture::send(int kind, cv::Point at, int flags) {
    platform.window.send_pointer(kind, at.x, at.y, flags);
    serve_all();
}

void EditingFixture::drag(cv::Point from, cv::Point to) {
    send(pointer::kLeftDown, from);
    // Sent even when both points are equal, so a click also contains a move.
    send(pointer::kMove, to);
    send(pointer::kLeftUp, to);
}

void EditingFixture::double_click(cv::Point at) {
    send(pointer::kLeftDown, at);
    send(pointer::kLeftUp, at);
    send(pointer::kLeftDoubleClick, at);
    send(pointer::kLeftUp, at);
}

void EditingFixture::right_click(cv::Point at) {
    send(pointer::kRightDown, at);
    send(pointer::kRightUp, at);
}

void EditingFixture::go_to_frame(int n) {
    ws.worker.post_display(n);
    serve_all();
}

cv::Scalar EditingFixture::shown_at(cv::Point at) const {
    // Needs a shown image of three 8-bit channels and a point inside it.
    const cv::Vec3b pixel = platform.window.last_shown().at<cv::Vec3b>(at);
    return cv::Scalar(pixel[0], pixel[1], pixel[2]);
}

}  // namespace velmora::testing
