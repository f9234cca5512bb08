#include "velmora_app.h"

#include "velmora_dlg.h"

namespace velmora::qt {

CVelmoraApp::CVelmoraApp(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName("Velmora");
    setQuitOnLastWindowClosed(false);
}

int CVelmoraApp::run() {
    CVelmoraDlg panel;
    panel.workspace().read_config();
    panel.exec();
    return 0;
}

}  // namespace velmora::qt
