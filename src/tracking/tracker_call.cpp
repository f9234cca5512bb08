#include "tracking/tracker_call.h"

#include <exception>
#include <map>

#include <opencv2/core/utility.hpp>

#include "tracking/shared_lk_frames.h"

namespace velmora {

namespace {

void run_call(TrackerCall& call, TrackerCallKind kind, const cv::Mat& image) {
    call.succeeded = false;
    if (!call.tracker) return;
    // A tracker that fails on an unusual image must not take the view worker, and with it the
    // program and its unsaved annotation, down.
    try {
        if (kind == TrackerCallKind::kInitialize) {
            call.succeeded = call.tracker->initialize(image, call.box);
        } else {
            call.succeeded = call.tracker->track(call.box, image);
        }
    } catch (const std::exception&) {
        if (kind == TrackerCallKind::kInitialize) call.tracker->initialized = false;
        call.succeeded = false;
    }
}

// Indexes of the calls of each tracker, in list order; trackers in order of first appearance.
std::vector<std::vector<std::size_t>> calls_by_tracker(const std::vector<TrackerCall>& calls) {
    std::vector<std::vector<std::size_t>> groups;
    std::map<const zent::Tracker*, std::size_t> group_of;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (!calls[i].tracker) continue;
        const auto [it, added] = group_of.emplace(calls[i].tracker, groups.size());
        if (added) groups.emplace_back();
        groups[it->second].push_back(i);
    }
    return groups;
}

}  // namespace

void run_tracker_calls(std::vector<TrackerCall>& calls, TrackerCallKind kind, const cv::Mat& image,
                       TrackingExecution execution) {
    if (execution == TrackingExecution::kOneCore) {
        // Inside a parallel loop OpenCV runs every loop of the calls serially.
        cv::parallel_for_(cv::Range(0, 1), [&](const cv::Range&) {
            run_tracker_calls(calls, kind, image, TrackingExecution::kSequential);
        });
        return;
    }
    const SharedLkFrames shared(calls, image);
    const std::vector<std::vector<std::size_t>> groups = calls_by_tracker(calls);
    // A lone tracker keeps OpenCV's loops spread over the cores.
    if (execution == TrackingExecution::kSequential || groups.size() < 2) {
        for (TrackerCall& call : calls)
            run_call(call, kind, image);
        return;
    }
    for (TrackerCall& call : calls) {
        if (!call.tracker) call.succeeded = false;
    }
    // One stripe per tracker. While this loop runs, OpenCV runs the trackers' own parallel
    // loops serially, so the cores are shared between trackers, not oversubscribed.
    cv::parallel_for_(
        cv::Range(0, static_cast<int>(groups.size())),
        [&](const cv::Range& range) {
            for (int g = range.start; g < range.end; ++g) {
                for (const std::size_t i : groups[g])
                    run_call(calls[i], kind, image);
            }
        },
        static_cast<double>(groups.size()));
}

}  // namespace velmora
