#pragma once

#include <string>

namespace velmora {

class PanelModel;

// How long the status line shows what a save or an export did.
constexpr int kPassingStatusMilliseconds = 6000;

// The line at the bottom of the panel that says what the last command did. Callable from
// either thread (the panel model locks itself).

// A text that stays until another replaces it.
void show_status(PanelModel& panel, const std::string& text);
// A text that clears after kPassingStatusMilliseconds unless another replaced it before.
void show_passing_status(PanelModel& panel, const std::string& text);
void clear_status(PanelModel& panel);

// "1 box", "3 boxes": a count with its noun, singular for one.
std::string counted(int count, const std::string& singular, const std::string& plural);

}  // namespace velmora
