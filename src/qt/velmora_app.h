#pragma once

#include <QApplication>

namespace velmora::qt {

// The application object: creates the control panel, runs it modally and ends the
// program when it closes.
class CVelmoraApp : public QApplication {
    Q_OBJECT
  public:
    CVelmoraApp(int& argc, char** argv);

    int run();
};

}  // namespace velmora::qt
