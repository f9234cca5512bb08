/*
 * Hands work to the thread that owns the application object, either waiting for it or queuing it.
 */
#include "ui_thread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace velmora::qt {

void run_on_ui_thread(const std::function<void()>& work) {
    QCoreApplication* app = QCoreApplication::instance();
    // A blocking queued call to the own thread would deadlock, so the work runs directly.
    if (!app || QThread::currentThread() == app->thread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(app, work, Qt::BlockingQueuedConnection);
}

void post_to_ui_thread(std::function<void()> work) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

}  // namespace velmora::qt
