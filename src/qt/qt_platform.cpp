#include "qt_platform.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>

#include "dlg_label.h"
#include "dlg_label_simple.h"
#include "key_mapping.h"
#include "platform/key_codes.h"
#include "platform/message_tone.h"
#include "qt_progress.h"
#include "ui_thread.h"

namespace velmora::qt {

namespace {

const QString kCaption = QStringLiteral("Velmora");

std::optional<std::string> chosen(const QString& path) {
    // Qt's pickers return an empty path when the user cancels.
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

}  // namespace

QString qt_filter(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList entries;
    // Takes the parts in pairs: "Images|*.png;*.jpg|" splits into three, the last one empty, so
    // only i = 0 has a partner and the result is "Images (*.png *.jpg)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) break;
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        // Both arguments go in with one call, so a "%2" inside a description is not taken for a
        // placeholder.
        entries << QString("%1 (%2)").arg(parts[i], patterns);
    }
    return entries.join(";;");
}

QtPlatform::QtPlatform(QDialog* panel)
    : panel_(panel), image_window_(std::make_unique<QtImageWindow>(panel)) {
    qApp->installEventFilter(this);
}

QtPlatform::~QtPlatform() {
    // qApp is null once the application object is gone.
    if (qApp) qApp->removeEventFilter(this);
}

bool QtPlatform::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int code = key_code_of(*key);
        // Auto-repeat can arrive as release and press pairs while the key stays down; counting
        // them would make a held key look released for moments.
        if (code != 0 && !key->isAutoRepeat()) {
            std::lock_guard lock(keys_mutex_);
            if (event->type() == QEvent::KeyPress) {
                // One press can pass here several times on its way up the parent widgets; a set
                // makes the repeats harmless.
                held_keys_.insert(code);
            } else {
                held_keys_.erase(code);
            }
        }
    } else if (event->type() == QEvent::ApplicationDeactivate) {
        std::lock_guard lock(keys_mutex_);
        // Keys let go while another application is active send no release here and would otherwise
        // stay held.
        held_keys_.clear();
    }
    return QObject::eventFilter(watched, event);
}

void QtPlatform::run_dialog(const std::function<void()>& dialog) {
    run_on_ui_thread([&] {
        progress_gate_.run_dialog(dialog);
        forget_keys_released_meanwhile();
    });
}

// Qt drops the keys that reach a window a modal dialog blocks: a key let go while the dialog
// came up (Ctrl of a Ctrl+G) was never seen released. Only the modifiers can be asked anew.
void QtPlatform::forget_keys_released_meanwhile() {
    const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
    std::lock_guard lock(keys_mutex_);
    held_keys_.clear();
    if (held.testFlag(Qt::ControlModifier)) held_keys_.insert(keys::kControl);
    if (held.testFlag(Qt::ShiftModifier)) held_keys_.insert(keys::kShift);
}

void QtPlatform::message_box(const std::string& text) {
    run_dialog([&] {
        const QString shown = QString::fromStdString(text);
        if (message_reports_problem(text)) {
            QMessageBox::warning(panel_, kCaption, shown);
        } else {
            QMessageBox::information(panel_, kCaption, shown);
        }
    });
}

bool QtPlatform::ask_ok_cancel(const std::string& text) {
    bool ok = false;
    run_dialog([&] {
        ok = QMessageBox::question(panel_, kCaption, QString::fromStdString(text),
                                   QMessageBox::Ok | QMessageBox::Cancel,
                                   QMessageBox::Ok) == QMessageBox::Ok;
    });
    return ok;
}

void QtPlatform::show_text(const std::string& caption, const std::string& text) {
    run_dialog([&] {
        QMessageBox::information(panel_, QString::fromStdString(caption),
                                 QString::fromStdString(text));
    });
}

std::optional<std::string> QtPlatform::pick_open_file(const FileDialogRequest& request) {
    // A set answer function runs directly on the calling thread, past both the UI thread switch
    // and the gate.
    if (picker_answer_) return picker_answer_(request);
    QString path;
    run_dialog([&] {
        // Folder and name are joined as they stand, so a folder given with a name must end in a
        // separator.
        path = QFileDialog::getOpenFileName(
            panel_, QString::fromStdString(request.title),
            QString::fromStdString(request.initial_folder + request.initial_name),
            qt_filter(request.filter));
    });
    return chosen(path);
}

std::optional<std::string> QtPlatform::pick_save_file(const FileDialogRequest& request) {
    if (picker_answer_) return picker_answer_(request);
    QString path;
    run_dialog([&] {
        path = QFileDialog::getSaveFileName(
            panel_, QString::fromStdString(request.title),
            QString::fromStdString(request.initial_folder + request.initial_name),
            qt_filter(request.filter));
    });
    return chosen(path);
}

std::optional<std::string> QtPlatform::pick_folder(const std::string& title,
                                                   const std::string& initial_folder) {
    if (picker_answer_) return picker_answer_({title, initial_folder, "", ""});
    QString path;
    run_dialog([&] {
        path = QFileDialog::getExistingDirectory(panel_, QString::fromStdString(title),
                                                 QString::fromStdString(initial_folder));
    });
    return chosen(path);
}

bool QtPlatform::run_label_selector(LabelSelectorValues& values) {
    bool ok = false;
    run_dialog([&] {
        DlgLabel dialog(values, panel_);
        ok = dialog.exec() == QDialog::Accepted;
        // Written back only on acceptance, while the dialog still exists.
        if (ok) values = dialog.values();
    });
    return ok;
}

bool QtPlatform::run_label_id_editor(LabelIdValues& values) {
    bool ok = false;
    run_dialog([&] {
        DlgLabelSimple dialog(values, panel_);
        ok = dialog.exec() == QDialog::Accepted;
        if (ok) values = dialog.values();
    });
    return ok;
}

std::optional<int> QtPlatform::ask_frame_number(const FrameNumberRequest& request) {
    std::optional<int> frame;
    run_dialog([&] {
        bool ok = false;
        const int answer =
            QInputDialog::getInt(panel_, kCaption, QString::fromStdString(request.prompt),
                                 request.initial, request.first, request.last, 1, &ok);
        if (ok) frame = answer;
    });
    return frame;
}

void QtPlatform::set_wait_cursor(bool on) {
    run_on_ui_thread([&] {
        if (on) {
            // Qt stacks override cursors, so each switch on needs its own switch off.
            QApplication::setOverrideCursor(Qt::WaitCursor);
        } else {
            QApplication::restoreOverrideCursor();
        }
    });
}

std::unique_ptr<Progress> QtPlatform::begin_progress(const std::string& text, long long total,
                                                     bool cancellable) {
    // Built on the calling thread, which must be the UI thread as this creates a widget; the
    // result refers to the gate and must not outlive this object.
    return std::make_unique<QtProgress>(progress_gate_, panel_, text, total, cancellable);
}

bool QtPlatform::is_key_held(int key_code) const {
    std::lock_guard lock(keys_mutex_);
    return held_keys_.count(key_code) != 0;
}

// User input waits until the wait is over: a click now could start a command that needs the
// view worker the caller is stopping.
void QtPlatform::serve_pending_ui_work() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtPlatform::set_panel_topmost(bool topmost) {
    run_on_ui_thread([&] {
        // Changing a window flag hides the window, so its visibility is read first and restored
        // afterwards.
        const bool visible = panel_->isVisible();
        panel_->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
        if (visible) panel_->show();
    });
}

cv::Point QtPlatform::panel_top_right() const {
    const QRect frame = panel_->frameGeometry();
    // QRect::right() would be one pixel less: x = 100 and width 300 give 400 here, 399 there.
    return {frame.x() + frame.width(), frame.y()};
}

void QtPlatform::move_panel(int x, int y) {
    run_on_ui_thread([&] { panel_->move(x, y); });
}

}  // namespace velmora::qt
