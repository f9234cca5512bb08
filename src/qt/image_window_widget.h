#pragma once

#include <QWidget>

#include <atomic>
#include <functional>
#include <mutex>

#include <opencv2/core/mat.hpp>

#include "platform/image_window.h"

class QKeyEvent;

namespace velmora::qt {

// The widget that paints the last frame handed over, stretched to the widget with its
// aspect ratio kept, and turns mouse input into the core's pointer events.
class ImageWidget : public QWidget {
    Q_OBJECT
  public:
    ImageWidget();

    void set_frame(const cv::Mat& image);
    void set_pointer_handler(PointerHandler handler);
    // Keys pressed over the image go to the panel's key handling.
    void set_key_forwarder(std::function<void(QKeyEvent*)> forward);
    bool is_open() const { return open_; }
    void mark_open(bool open) { open_ = open; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    QRect image_rect() const;
    QPoint to_image(const QPointF& position) const;
    void send(int kind, const QPointF& position, int flags);

    mutable std::mutex frame_mutex_;
    cv::Mat frame_;
    PointerHandler handler_;
    std::function<void(QKeyEvent*)> forward_key_;
    std::atomic<bool> open_{false};
};

// ImageWindow on a top-level ImageWidget.
class QtImageWindow : public ImageWindow {
  public:
    explicit QtImageWindow(QWidget* panel);
    ~QtImageWindow() override;

    void create(const std::string& name, int width, int height) override;
    void destroy() override;
    bool exists() const override;
    void set_title(const std::string& title) override;
    std::string title() const override;
    void move_to(int x, int y) override;
    bool is_maximized() const override;
    void restore() override;
    void show_behind_panel() override;
    void show(const cv::Mat& image) override;
    void set_pointer_handler(PointerHandler handler) override;

    ImageWidget& widget() { return *widget_; }

  private:
    QWidget* panel_;
    ImageWidget* widget_;
    std::string name_;
    mutable std::mutex title_mutex_;
    std::string title_;
};

}  // namespace velmora::qt
