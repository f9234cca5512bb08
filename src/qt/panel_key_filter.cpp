#include "panel_key_filter.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTimer>

#include "app/workspace.h"
#include "key_mapping.h"
#include "view/panel_keys.h"

namespace velmora::qt {

namespace {

// How often and how far apart a key handler that found the view busy is tried again.
constexpr int kRetries = 100;
constexpr int kRetryMilliseconds = 10;

}  // namespace

PanelKeyFilter::PanelKeyFilter(QDialog& panel, Workspace& ws, QWidget& slider,
                               CommandRunner run_command)
    : panel_(panel), ws_(ws), slider_(slider), run_command_(std::move(run_command)) {
    qApp->installEventFilter(this);
}

PanelKeyFilter::~PanelKeyFilter() {
    if (qApp) qApp->removeEventFilter(this);
}

QObject* PanelKeyFilter::key_receiver() const {
    QWidget* focus = panel_.focusWidget();
    return focus ? static_cast<QObject*>(focus) : &panel_;
}

bool PanelKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    if (posted_.remove(event)) return false;
    // A key the focused control ignored travels on to its parents; it is routed only once.
    if (watched != key_receiver()) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool press = type == QEvent::KeyPress;
    const int code = key_code_of(*key);
    const KeyRouting routing = route_key(ws_, code, press);
    // Held keys repeat as presses alone; the releases some desktops send between the
    // repeated presses are not releases of the key.
    if (routing.run_handlers && !(key->isAutoRepeat() && !press)) {
        ++key_count_;
        run_handlers(code, press, key->isAutoRepeat(), key->count(), kRetries);
    }
    if (routing.focus_slider) slider_.setFocus();
    return routing.consume;
}

void PanelKeyFilter::run_handlers(int key_code, bool press, bool auto_repeat, int count,
                                  int tries) {
    const KeyOutcome outcome =
        press ? handle_key_press(ws_, key_code) : handle_key_release(ws_, key_code);
    if (outcome.view_busy && tries > 0) {
        QTimer::singleShot(kRetryMilliseconds, this,
                           [this, key_code, press, auto_repeat, count, tries, key = key_count_] {
                               if (key == key_count_) {
                                   run_handlers(key_code, press, auto_repeat, count, tries - 1);
                               }
                           });
    }
    if (outcome.slider_key != 0) post_to_slider(outcome.slider_key, press, auto_repeat, count);
    if (outcome.command != 0) run_command_(outcome.command);
}

void PanelKeyFilter::post_to_slider(int key_code, bool press, bool auto_repeat, int count) {
    const int qt_key = qt_key_of(key_code);
    if (qt_key == 0) return;
    auto* event = new QKeyEvent(press ? QEvent::KeyPress : QEvent::KeyRelease, qt_key,
                                Qt::NoModifier, QString(), auto_repeat, count);
    posted_.insert(event);
    QCoreApplication::postEvent(&slider_, event);  // the event loop owns and deletes it
}

}  // namespace velmora::qt
