#pragma once

#include <functional>
#include <string>

#include <opencv2/core/mat.hpp>

namespace velmora {

// Pointer event kinds of the image window, with OpenCV's mouse event numbers.
namespace pointer {
inline constexpr int kMove = 0;
inline constexpr int kLeftDown = 1;
inline constexpr int kRightDown = 2;
inline constexpr int kLeftUp = 4;
inline constexpr int kRightUp = 5;
inline constexpr int kLeftDoubleClick = 7;
inline constexpr int kWheel = 10;
}  // namespace pointer

// Receives (kind, x, y, flags) on the UI thread; x, y are pixels of the image being shown,
// and for the wheel `flags` carries the delta in multiples of 120 in its upper 16 bits.
using PointerHandler = std::function<void(int kind, int x, int y, int flags)>;

// The separate resizable window that shows the current frame and receives the pointer.
// show(), set_title(), title() and exists() may be called from any thread; every other call
// comes from the UI thread.
class ImageWindow {
  public:
    virtual ~ImageWindow() = default;

    // Creates (or re-creates) the window with its client area sized to the image.
    virtual void create(const std::string& name, int width, int height) = 0;
    virtual void destroy() = 0;
    // False after destroy() or once the user has closed the window.
    virtual bool exists() const = 0;
    virtual void set_title(const std::string& title) = 0;
    virtual std::string title() const = 0;
    virtual void move_to(int x, int y) = 0;
    virtual bool is_maximized() const = 0;
    virtual void restore() = 0;
    // Shows the window just behind the panel without taking the focus.
    virtual void show_behind_panel() = 0;
    // Hands a frame over for display; the window keeps a reference, not a copy.
    virtual void show(const cv::Mat& image) = 0;
    virtual void set_pointer_handler(PointerHandler handler) = 0;
};

}  // namespace velmora
