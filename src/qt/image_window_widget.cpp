/*
 * Shows frames in a top-level window and reports mouse input in image coordinates. A frame handed
 * to show() is stored under frame_mutex_ and a repaint is queued, so painting happens later on the
 * UI thread with whatever frame is newest by then. Mouse events take the opposite path: send()
 * maps the widget position back through image_rect() and calls the pointer handler with OpenCV
 * style flags. QtImageWindow moves the other widget calls to the UI thread and keeps the title
 * under its own mutex.
 */
#include "image_window_widget.h"

#include <QCloseEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>

#include "ui_thread.h"

namespace velmora::qt {

namespace {

// OpenCV's mouse event flags.
constexpr int kFlagLeft = 1;
constexpr int kFlagRight = 2;
constexpr int kFlagMiddle = 4;
constexpr int kFlagCtrl = 8;
constexpr int kFlagShift = 16;
constexpr int kFlagAlt = 32;
// These two are event kinds, not flag bits: OpenCV's numbers for middle button down and up.
constexpr int kMiddleDown = 3;
constexpr int kMiddleUp = 6;

int event_flags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    int flags = 0;
    if (buttons & Qt::LeftButton) flags |= kFlagLeft;
    if (buttons & Qt::RightButton) flags |= kFlagRight;
    if (buttons & Qt::MiddleButton) flags |= kFlagMiddle;
    if (modifiers & Qt::ControlModifier) flags |= kFlagCtrl;
    if (modifiers & Qt::ShiftModifier) flags |= kFlagShift;
    if (modifiers & Qt::AltModifier) flags |= kFlagAlt;
    return flags;
}

int press_kind(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return pointer::kLeftDown;
        case Qt::RightButton:
            return pointer::kRightDown;
        default:
            return kMiddleDown;
    }
}

int release_kind(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return pointer::kLeftUp;
        case Qt::RightButton:
            return pointer::kRightUp;
        default:
            return kMiddleUp;
    }
}

// The QImage wraps the Mat's pixels without copying, so the Mat must outlive it. Passing step as
// the line length handles rows with padding. Other pixel types give a null image, which paintEvent
// leaves as black.
QImage to_qimage(const cv::Mat& image) {
    if (image.type() == CV_8UC3) {
        return QImage(image.data, image.cols, image.rows, static_cast<qsizetype>(image.step),
                      QImage::Format_BGR888);
    }
    if (image.type() == CV_8UC1) {
        return QImage(image.data, image.cols, image.rows, static_cast<qsizetype>(image.step),
                      QImage::Format_Grayscale8);
    }
    return {};
}

}  // namespace

ImageWidget::ImageWidget() : QWidget(nullptr, Qt::Window) {
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName("Image");
}

void ImageWidget::set_frame(const cv::Mat& image) {
    {
        std::lock_guard lock(frame_mutex_);
        frame_ = image;
    }
    // Widgets may be updated on the UI thread alone; the queued call lets another thread hand over
    // frames.
    QMetaObject::invokeMethod(this, qOverload<>(&QWidget::update), Qt::QueuedConnection);
}

void ImageWidget::set_pointer_handler(PointerHandler handler) {
    handler_ = std::move(handler);
}

void ImageWidget::set_key_forwarder(std::function<void(QKeyEvent*)> forward) {
    forward_key_ = std::move(forward);
}

QRect ImageWidget::image_rect() const {
    std::lock_guard lock(frame_mutex_);
    if (frame_.empty()) return rect();
    QSize size(frame_.cols, frame_.rows);
    // A 1600x900 frame in an 800x800 widget scales to 800x450 and is centred at (0, 175).
    size.scale(this->size(), Qt::KeepAspectRatio);
    const QPoint origin((width() - size.width()) / 2, (height() - size.height()) / 2);
    return QRect(origin, size);
}

QPoint ImageWidget::to_image(const QPointF& position) const {
    // image_rect() locks frame_mutex_ itself, and the mutex is not recursive, so this call must
    // stay outside the locked block below.
    const QRect shown = image_rect();
    int frame_width = 0;
    int frame_height = 0;
    {
        std::lock_guard lock(frame_mutex_);
        frame_width = frame_.cols;
        frame_height = frame_.rows;
    }
    if (frame_width == 0 || shown.width() == 0 || shown.height() == 0) {
        return position.toPoint();
    }
    const double x = (position.x() - shown.x()) * frame_width / shown.width();
    const double y = (position.y() - shown.y()) * frame_height / shown.height();
    // floor keeps points just outside the image negative, where a plain cast would turn -0.2 into
    // 0. With a 1600x900 frame shown at (0, 175) in 800x450, widget point (400, 100) becomes (800,
    // -150).
    return QPoint(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}

void ImageWidget::send(int kind, const QPointF& position, int flags) {
    if (!handler_) return;
    const QPoint point = to_image(position);
    handler_(kind, point.x(), point.y(), flags);
}

void ImageWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // WA_OpaquePaintEvent stops Qt from clearing the background, so the bars around the image must
    // be painted here.
    painter.fillRect(rect(), Qt::black);
    cv::Mat frame;
    {
        std::lock_guard lock(frame_mutex_);
        // Copying the Mat header keeps the pixels alive while painting, even if set_frame()
        // replaces frame_ meanwhile, and frees the lock for image_rect().
        frame = frame_;
    }
    const QImage image = to_qimage(frame);
    if (image.isNull()) return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(image_rect(), image);
}

void ImageWidget::mousePressEvent(QMouseEvent* event) {
    send(press_kind(event->button()), event->position(),
         event_flags(event->buttons(), event->modifiers()));
}

void ImageWidget::mouseReleaseEvent(QMouseEvent* event) {
    // buttons() no longer contains the button just released, so a plain left release carries no
    // left flag.
    send(release_kind(event->button()), event->position(),
         event_flags(event->buttons(), event->modifiers()));
}

void ImageWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    const int kind = event->button() == Qt::LeftButton ? pointer::kLeftDoubleClick : 8;
    send(kind, event->position(), event_flags(event->buttons(), event->modifiers()));
}

void ImageWidget::mouseMoveEvent(QMouseEvent* event) {
    send(pointer::kMove, event->position(), event_flags(event->buttons(), event->modifiers()));
}

void ImageWidget::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    if (delta == 0) return;  // a horizontal wheel is not used
    // The signed delta fills the upper 16 bits and the flags the lower 16: a delta of 120 with
    // Ctrl held gives 120 * 65536 + 8 = 7864328.
    const int flags = (delta << 16) | (event_flags(event->buttons(), event->modifiers()) & 0xffff);
    send(pointer::kWheel, event->position(), flags);
}

void ImageWidget::keyPressEvent(QKeyEvent* event) {
    if (forward_key_) forward_key_(event);
}

void ImageWidget::keyReleaseEvent(QKeyEvent* event) {
    if (forward_key_) forward_key_(event);
}

void ImageWidget::closeEvent(QCloseEvent* event) {
    // Closing just clears the flag and hides the window; the widget object stays and can be shown
    // again.
    open_ = false;
    event->accept();
}

QtImageWindow::QtImageWindow(QWidget* panel) : panel_(panel), widget_(new ImageWidget) {}

QtImageWindow::~QtImageWindow() {
    delete widget_;
}

void QtImageWindow::create(const std::string& name, int width, int height) {
    run_on_ui_thread([&] {
        name_ = name;
        {
            std::lock_guard lock(title_mutex_);
            title_ = name;
        }
        widget_->setWindowTitle(QString::fromStdString(name));
        widget_->showNormal();
        widget_->resize(width, height);
        widget_->mark_open(true);
    });
}

void QtImageWindow::destroy() {
    run_on_ui_thread([&] {
        widget_->mark_open(false);
        widget_->hide();
        // Dropping the frame releases its pixels and keeps a window created later from showing the
        // old image.
        widget_->set_frame(cv::Mat());
    });
}

bool QtImageWindow::exists() const {
    return widget_->is_open();
}

void QtImageWindow::set_title(const std::string& title) {
    {
        std::lock_guard lock(title_mutex_);
        // Stored at once, so title() returns the new text even before the title bar changes.
        title_ = title;
    }
    const QString text = QString::fromStdString(title);
    // The window may be gone (the panel closed) before the UI thread gets to the title.
    post_to_ui_thread([widget = QPointer<ImageWidget>(widget_), text] {
        if (widget) widget->setWindowTitle(text);
    });
}

std::string QtImageWindow::title() const {
    std::lock_guard lock(title_mutex_);
    return title_;
}

void QtImageWindow::move_to(int x, int y) {
    run_on_ui_thread([&] { widget_->move(x, y); });
}

bool QtImageWindow::is_maximized() const {
    bool maximized = false;
    // The result is written through a reference, so this relies on run_on_ui_thread returning
    // after the lambda has run.
    run_on_ui_thread([&] { maximized = widget_->isVisible() && widget_->isMaximized(); });
    return maximized;
}

void QtImageWindow::restore() {
    run_on_ui_thread([&] { widget_->showNormal(); });
}

void QtImageWindow::show_behind_panel() {
    run_on_ui_thread([&] {
        widget_->show();
        // The user may have closed the window before, which cleared the flag.
        widget_->mark_open(true);
        if (panel_) {
            widget_->stackUnder(panel_);
            panel_->raise();
            panel_->activateWindow();
        }
    });
}

void QtImageWindow::show(const cv::Mat& image) {
    widget_->set_frame(image);
}

void QtImageWindow::set_pointer_handler(PointerHandler handler) {
    // Set on the UI thread, where mouse events also read the handler, so it needs no lock.
    run_on_ui_thread([&] { widget_->set_pointer_handler(std::move(handler)); });
}

}  // namespace velmora::qt
