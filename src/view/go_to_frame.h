#pragma once

#include <optional>
#include <string>

namespace velmora {

struct ViewSession;

// Going straight to a frame the user names by its number, counted from 0 as the panel shows
// frames: typed into the frame field, or answered to the question Ctrl+G asks.

// The frame `text` names among `frame_count` frames: a whole number, blanks around it allowed;
// a number past the last frame names the last one, a negative one the first. None for any
// other text and when there are no frames.
std::optional<int> typed_frame(const std::string& text, int frame_count);

// The question for a frame among `frame_count` frames: "Go to frame (0 - 794):" for 795.
std::string go_to_frame_prompt(int frame_count);

// Moves the frame slider to `frame` (clamped to the media) and asks the view worker to show it,
// as a slider move does; the keyboard focus goes back to the slider. Nothing without media.
void jump_to_frame(ViewSession& ws, int frame);

// Enter in the frame field: the field shows the current frame again, until the frame that
// `text` names is shown. Text that names no frame only restores the field.
void go_to_typed_frame(ViewSession& ws, const std::string& text);

// Asks for a frame number, starting at the current frame, and jumps there; Cancel changes
// nothing. Only with media open.
void ask_and_go_to_frame(ViewSession& ws);

}  // namespace velmora
