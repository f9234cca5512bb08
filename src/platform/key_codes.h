#pragma once

namespace velmora::keys {

// Key codes shared by the core and the toolkit: Windows virtual-key numbers, which the
// hotkeys of the configuration file use. Letters 'A'..'Z' and digits '0'..'9' are their
// own character codes.
inline constexpr int kReturn = 13;
inline constexpr int kShift = 16;
inline constexpr int kControl = 17;
inline constexpr int kEscape = 27;
inline constexpr int kSpace = 32;
inline constexpr int kPageUp = 33;
inline constexpr int kPageDown = 34;
inline constexpr int kEnd = 35;
inline constexpr int kHome = 36;
inline constexpr int kLeft = 37;
inline constexpr int kUp = 38;
inline constexpr int kRight = 39;
inline constexpr int kDown = 40;
inline constexpr int kNumpad0 = 96;  // ..kNumpad0 + 9
inline constexpr int kNumpadAdd = 107;
inline constexpr int kNumpadSubtract = 109;
inline constexpr int kF1 = 112;
inline constexpr int kF4 = 115;
inline constexpr int kPlusEquals = 187;  // the main keyboard's = / + key
inline constexpr int kMinus = 189;       // the main keyboard's - key

}  // namespace velmora::keys
