#pragma once

#include <optional>
#include <string>

#include <opencv2/core/mat.hpp>

#include "annotation/gt_sequence.h"
#include "media/media_session.h"
#include "platform/panel_model.h"

namespace velmora {

struct ViewSession;

// Loads frame `frame`, shows it and updates the panel. Does nothing without media, for a
// frame outside the media, for the current frame when `skip_if_current`, or when the image
// window is gone. A frame that cannot be read leaves the previous one current. The view
// worker runs it; the UI thread only while the worker is paused (it reads the capture).
void load_frame(ViewSession& ws, int frame, bool skip_if_current);

// Loads the frame after the current one without drawing it. False at the last frame, when
// the image window is gone or the frame cannot be read.
bool advance_frame(ViewSession& ws);

// The image window's title for `frame`: "clip.avi (00000012)" for a video, "folder/name.png"
// for images, marked with "*" when the frame has unsaved changes.
std::string frame_title(const MediaSession& media, const GtSequence& sequence, int frame);

// Enables GT Save, Undo and Redo by the state of the annotation's history.
void refresh_history_buttons(ViewSession& ws);
// Rewrites the window title and the history buttons after a change of ground truth.
void refresh_title(ViewSession& ws);

// The frame slider moved to `position`: re-creates an image window the user closed and asks
// the view worker to show that frame.
void slider_moved(ViewSession& ws, int position);

// Where a navigation key moves the frame slider: Left/Up one back, Right/Down one forward,
// Page Up/Down a page, Home/End to the ends, clamped to the range. None for other keys.
std::optional<int> slider_position_for_key(const ControlState& slider, int key_code);

}  // namespace velmora
