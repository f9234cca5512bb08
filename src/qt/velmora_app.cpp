#include "velmora_app.h"

#include <QEventLoop>

#include "velmora_dlg.h"

namespace velmora::qt {

CVelmoraApp::CVelmoraApp(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName("Velmora");
    setQuitOnLastWindowClosed(false);
}

// The panel runs until it closes, like a modal dialog; it is shown without application
// modality, which would keep the pointer away from the separate image window.
int CVelmoraApp::run() {
    CVelmoraDlg panel;
    QEventLoop loop;
    connect(&panel, &QDialog::finished, &loop, &QEventLoop::quit);
    panel.show();
    loop.exec();
    return 0;
}

}  // namespace velmora::qt
