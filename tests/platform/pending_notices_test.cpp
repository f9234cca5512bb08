#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/desktop.h"
#include "platform/pending_notices.h"
#include "support/scripted_platform.h"

namespace velmora {
namespace {

using Texts = std::vector<std::string>;

TEST(PendingNoticesTest, EachTextIsSaidOnceUntilTheSaidOnesAreForgotten) {
    PendingNotices notices;
    notices.post("disk full");
    notices.post("disk full");
    notices.post("cannot be removed");
    EXPECT_EQ(notices.take(), (Texts{"disk full", "cannot be removed"}));
    EXPECT_TRUE(notices.take().empty());
    notices.post("disk full");  // the disk is still full: said already
    EXPECT_TRUE(notices.take().empty());
    notices.forget_said();
    notices.post("disk full");
    EXPECT_EQ(notices.take(), Texts{"disk full"});
}

TEST(PendingNoticesTest, NoticesPostedOnAnotherThreadAreShownOnceAtTheNextRefresh) {
    testing::ScriptedPlatform platform;
    Desktop desktop(platform);
    std::thread writer([&] {
        for (int i = 0; i < 1000; ++i)
            desktop.notices.post(i % 2 == 0 ? "first" : "second");
    });
    writer.join();
    platform.on_modal = [&] { EXPECT_TRUE(desktop.busy.modal_open); };
    show_pending_notices(desktop);
    show_pending_notices(desktop);
    EXPECT_EQ(platform.messages, (Texts{"first", "second"}));
    EXPECT_FALSE(desktop.busy.modal_open);
}

}  // namespace
}  // namespace velmora
