/*
 * Puts trackers with different box types and return values behind one start and next pair, and
 * times them over a clip. The table pairs a name with a factory; a run makes a fresh tracker from
 * one entry, starts it on the first frame and feeds it the rest in order. The result holds one box
 * and one success flag per frame.
 */
#include "trackers/bench_tracker.h"

#include <opencv2/core/utility.hpp>
#include <opencv2/tracking.hpp>
#include <opencv2/tracking/tracking_legacy.hpp>

#include "support/tracker_score.h"
#include "tracking/kcf/kcf_tracker.h"
#include "tracking/lk/lk_tracker.h"
#include "tracking/sskcf/sskcf_vot16.h"

namespace velmora::bench {

namespace {

// Our trackers, through the timed calls the program uses.
template <typename TrackerType>
class OwnTracker : public BenchTracker {
  public:
    bool start(const cv::Mat& image, const cv::Rect_<float>& box) override {
        return tracker_.initialize(image, box);
    }
    bool next(const cv::Mat& image, cv::Rect_<float>& box) override {
        return tracker_.track(box, image);
    }

  private:
    TrackerType tracker_;
};

// OpenCV 4 trackers work on integer boxes.
class OpenCvTracker : public BenchTracker {
  public:
    explicit OpenCvTracker(cv::Ptr<cv::Tracker> tracker) : tracker_(std::move(tracker)) {}
    bool start(const cv::Mat& image, const cv::Rect_<float>& box) override {
        // The conversion rounds each value to a whole pixel, so a left edge of 10.6 becomes 11.
        // This init returns nothing, hence the constant true below.
        tracker_->init(image, cv::Rect(box));
        return true;
    }
    bool next(const cv::Mat& image, cv::Rect_<float>& box) override {
        cv::Rect found;
        // The result goes to a local box first, so a failed update leaves the caller's box
        // untouched.
        if (!tracker_->update(image, found)) return false;
        box = found;
        return true;
    }

  private:
    cv::Ptr<cv::Tracker> tracker_;
};

// MOSSE exists only behind the legacy interface, with double boxes.
class LegacyOpenCvTracker : public BenchTracker {
  public:
    explicit LegacyOpenCvTracker(cv::Ptr<cv::legacy::Tracker> tracker)
        : tracker_(std::move(tracker)) {}
    bool start(const cv::Mat& image, const cv::Rect_<float>& box) override {
        // Unlike the newer interface, this init reports success, which is passed on.
        return tracker_->init(image, cv::Rect2d(box));
    }
    bool next(const cv::Mat& image, cv::Rect_<float>& box) override {
        cv::Rect2d found;
        if (!tracker_->update(image, found)) return false;
        box = found;
        return true;
    }

  private:
    cv::Ptr<cv::legacy::Tracker> tracker_;
};

}  // namespace

const std::vector<TrackerEntry>& benchTrackers() {
    // Built once, on the first call. The entries hold factories, not trackers, so no state carries
    // over from one run to the next.
    static const std::vector<TrackerEntry> entries = {
        {"lk", [] { return std::make_unique<OwnTracker<LKTracker>>(); }},
        {"kcf", [] { return std::make_unique<OwnTracker<KCFTracker>>(); }},
        {"sskcf", [] { return std::make_unique<OwnTracker<SSKCF_vot16>>(); }},
        {"kcf_ref", [] { return std::make_unique<OpenCvTracker>(cv::TrackerKCF::create()); }},
        {"csrt_ref", [] { return std::make_unique<OpenCvTracker>(cv::TrackerCSRT::create()); }},
        {"mosse_ref",
         [] { return std::make_unique<LegacyOpenCvTracker>(cv::legacy::TrackerMOSSE::create()); }},
    };
    return entries;
}

TrackerRun runTracker(const TrackerEntry& entry, const std::vector<cv::Mat>& frames,
                      const cv::Rect_<float>& start) {
    // The clip must hold at least one frame, since the first is read unconditionally.
    std::unique_ptr<BenchTracker> tracker = entry.make();
    TrackerRun run;
    run.boxes.reserve(frames.size());
    run.reported.reserve(frames.size());
    // Only the tracker calls lie between the tick readings; creating the tracker and storing
    // results are not timed. The start counts as a call as well.
    int64_t began = cv::getTickCount();
    const bool started = tracker->start(frames[0], start);
    run.seconds += secondsOf(cv::getTickCount() - began);
    ++run.calls;
    // The first frame gets the given box even if the start failed, and the run goes on, so index i
    // always means frame i.
    run.boxes.push_back(start);
    run.reported.push_back(started);
    cv::Rect_<float> box = start;
    for (size_t f = 1; f < frames.size(); ++f) {
        // The tracker works on a copy, so whatever it leaves there on failure is dropped. If frame
        // 2 fails, the box of frame 1 is stored again with a false flag, and frame 3 starts from
        // that same box.
        cv::Rect_<float> found = box;
        began = cv::getTickCount();
        const bool ok = tracker->next(frames[f], found);
        run.seconds += secondsOf(cv::getTickCount() - began);
        ++run.calls;
        if (ok) box = found;
        run.boxes.push_back(box);
        run.reported.push_back(ok);
    }
    return run;
}

}  // namespace velmora::bench
