#pragma once

#include <opencv2/core/mat.hpp>

#include "media/media_session.h"

namespace velmora {

// The frames of the opened media as the view and the exports read them, through the cache of
// decoded frames. Frames are counted as shown: a video's after its crop offset, an image
// folder's in the order of `image_names`. The caller has the media to itself (the view worker,
// or the UI thread while the worker is paused).

// Frame `frame` for showing: the kept frame, or one decoded now and kept. `image` may share
// its pixels with the cache, so nobody may write into them. False when it cannot be read.
// A video frame a little ahead of the capture is read up to; one the capture would seek to
// comes with up to a span of frames before it, decoded from an earlier seek point and kept,
// so that the steps back from it are shown from memory.
bool read_shown_frame(MediaSession& media, int frame, cv::Mat& image);

// Frame `frame` in pixels of `image`'s own, which the caller may change (an export draws into
// them): a copy of the kept frame, or a decode that is not kept. False when it cannot be read.
bool read_frame_copy(MediaSession& media, int frame, cv::Mat& image);

// How many frames one decode brings into the cache at most: 16, fewer when a quarter of the
// cache holds fewer, 1 without a cache.
int read_span(const MediaSession& media);

// Whether frame `frame` is shown without decoding it.
bool frame_cached(const MediaSession& media, int frame);

// The frame a decode of `frame` for showing begins with: the capture's next frame when
// `frame` lies a little ahead of it, else the seek point of its run (`frame` itself without a
// cache). An image is decoded alone.
int decode_start(const MediaSession& media, int frame);

// Whether decoding `frame` alone makes the capture seek.
bool decode_seeks(const MediaSession& media, int frame);

// Decodes `frame` alone and keeps it, to be shown later. False when it cannot be read.
bool decode_and_keep(MediaSession& media, int frame);

// Keeps the current image as the frame shown first, once the media has been opened on it.
void keep_current_frame(MediaSession& media);

// Sets how much memory the kept frames may take, in megabytes; 0 keeps none.
void set_frame_memory(MediaSession& media, int megabytes);

}  // namespace velmora
