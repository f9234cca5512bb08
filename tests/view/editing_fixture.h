#pragma once

#include <vector>

#include <opencv2/core/types.hpp>

#include "annotation/gt_box.h"
#include "support/annotation_setup.h"
#include "support/workspace_fixture.h"

namespace velmora::testing {

// A 320 x 240 video of four frames opened in a workspace whose view worker is stopped: the
// test plays the user's pointer input into the image window and serves each event at once.
class EditingFixture : public WorkspaceFixture {
  protected:
    void SetUp() override;

    FrameGt& frame(int n = 0) { return testing::setup_frame(ws.document, n); }
    std::vector<BoxRect> rects(int n = 0);

    // One pointer event at a window point, handled before the call returns.
    void send(int kind, cv::Point at, int flags = 0);
    void drag(cv::Point from, cv::Point to);
    void click(cv::Point at) { drag(at, at); }
    // Press, release, double-click and release, as the window reports a double-click.
    void double_click(cv::Point at);
    void right_click(cv::Point at);
    // Runs `gesture` with the key held.
    template <typename Gesture>
    void holding(int key, Gesture gesture) {
        platform.hold_key(key);
        gesture();
        platform.release_key(key);
    }
    // Shows frame `n`, as the slider does.
    void go_to_frame(int n);

    // The pixel of the last image shown, blue, green, red.
    cv::Scalar shown_at(cv::Point at) const;
};

}  // namespace velmora::testing
