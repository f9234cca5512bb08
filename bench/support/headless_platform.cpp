/*
 * Stands in for the window and dialogs of a benchmark run: it keeps and counts frames, prints
 * messages and discards progress. One mutex guards all window state, so one thread can show frames
 * while another waits for them. A caller reads the count first, triggers the work, then waits for
 * more than that count.
 */
#include "support/headless_platform.h"

#include <iostream>

namespace velmora::bench {

namespace {

class SilentProgress : public Progress {
  public:
    bool update(long long) override { return true; }
};

}  // namespace

void HeadlessImageWindow::create(const std::string& name, int, int) {
    std::lock_guard lock(mutex_);
    exists_ = true;
    title_ = name;
}

void HeadlessImageWindow::destroy() {
    std::lock_guard lock(mutex_);
    exists_ = false;
    // Drops this window's hold on the pixels; the title and the count survive.
    frame_.release();
}

bool HeadlessImageWindow::exists() const {
    std::lock_guard lock(mutex_);
    return exists_;
}

void HeadlessImageWindow::set_title(const std::string& title) {
    std::lock_guard lock(mutex_);
    title_ = title;
}

std::string HeadlessImageWindow::title() const {
    std::lock_guard lock(mutex_);
    return title_;
}

void HeadlessImageWindow::show(const cv::Mat& image) {
    {
        std::lock_guard lock(mutex_);
        frame_ = image;
        ++shown_count_;
    }
    shown_.notify_all();
}

int HeadlessImageWindow::shown_count() const {
    std::lock_guard lock(mutex_);
    return shown_count_;
}

void HeadlessImageWindow::wait_until_shown_more_than(int count) const {
    std::unique_lock lock(mutex_);
    // Returns at once if the count has already passed the given value.
    shown_.wait(lock, [&] { return shown_count_ > count; });
}

void HeadlessPlatform::message_box(const std::string& text) {
    std::cerr << "message: " << text << '\n';
}

std::unique_ptr<Progress> HeadlessPlatform::begin_progress(const std::string&, long long, bool) {
    return std::make_unique<SilentProgress>();
}

}  // namespace velmora::bench
