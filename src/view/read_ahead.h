#pragma once

#include <chrono>

namespace velmora {

struct ViewSession;

// What the view worker decodes while nobody asks anything of it: the frames after the current
// one or, after a step back, those before it, into the frame cache. Each round
// decodes one frame at most, so that a request waits for no more than that one decode.
class ReadAhead {
  public:
    // How long the worker must have had nothing to do before it reads ahead: requests that
    // follow each other at once (a slider dragged, keys held) are not kept waiting for a
    // decode none of them asked for.
    static constexpr std::chrono::milliseconds kReadAfterIdle{5};
    // And before a round may seek: a seek decodes from a key frame on, which a user stepping
    // through frames should not wait for.
    static constexpr std::chrono::milliseconds kSeekAfterIdle{100};

    // Decodes one frame near the current one that the cache does not hold; `idle` is how long
    // the worker has had nothing to do. False when there is nothing to read ahead now: no
    // media or no cache, a tracking pass, an export, a ground-truth command or a dialog under
    // way, the frames around the current one all kept, or not idle long enough yet.
    bool round(ViewSession& ws, std::chrono::steady_clock::duration idle);

    // Forgets which frame could not be read.
    void reset() { stalled_at_ = -1; }

  private:
    // The current frame when a frame could not be read: nothing more is read until it changes.
    int stalled_at_ = -1;
};

}  // namespace velmora
