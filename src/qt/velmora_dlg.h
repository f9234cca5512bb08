#pragma once

#include <QDialog>

#include <functional>
#include <map>
#include <memory>

#include "app/workspace.h"
#include "qt_platform.h"

class QWidget;

namespace velmora::qt {

// The control panel: one widget per control of the workspace's panel model, kept in step
// with it. User actions update the model and are handed on as commands by control id.
class CVelmoraDlg : public QDialog {
    Q_OBJECT
  public:
    using CommandHandler = std::function<void(int control_id)>;

    CVelmoraDlg();
    ~CVelmoraDlg() override;

    Workspace& workspace() { return *workspace_; }
    QtPlatform& platform() { return *platform_; }
    // The widget that shows a control, or nullptr.
    QWidget* control(int id) const;
    // Receives the id of every control the user operated (Exit and Escape included).
    void set_command_handler(CommandHandler handler) { command_handler_ = std::move(handler); }

  public slots:
    void reject() override;

  private:
    void build();
    QWidget* make_control(const ControlState& state);
    void refresh(int id);
    void refresh_focus();
    void command(int id);

    std::unique_ptr<QtPlatform> platform_;
    std::unique_ptr<Workspace> workspace_;
    std::map<int, QWidget*> widgets_;
    CommandHandler command_handler_;
};

}  // namespace velmora::qt
