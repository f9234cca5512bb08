#pragma once

#include <QDialog>

#include <functional>
#include <map>
#include <memory>

#include "app/workspace.h"
#include "panel_key_filter.h"
#include "pending_refreshes.h"
#include "qt_platform.h"

class QWidget;

namespace velmora::qt {

class TimelineStrip;

// The control panel: one widget per control of the workspace's panel model, kept in step
// with it. User actions update the model and run the panel's commands by control id.
class CVelmoraDlg : public QDialog {
    Q_OBJECT
  public:
    using CommandHandler = std::function<void(int command)>;

    CVelmoraDlg();
    ~CVelmoraDlg() override;

    Workspace& workspace() { return *workspace_; }
    QtPlatform& platform() { return *platform_; }
    // The widget that shows a control, or nullptr.
    QWidget* control(int id) const;
    // Replaces the panel's commands: `handler` receives the id of every control the user
    // operated and of the panel commands (help, about, cancel).
    void set_command_handler(CommandHandler handler) { command_handler_ = std::move(handler); }

  public slots:
    void reject() override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

  private:
    void build();
    void add_about_item();
    void forward_image_window_keys();
    void follow_focus(QWidget* now);
    QWidget* make_control(const ControlState& state);
    void refresh(int id);
    void refresh_focus();
    void command(int id);

    std::unique_ptr<QtPlatform> platform_;
    std::unique_ptr<Workspace> workspace_;
    std::unique_ptr<TimelineStrip> timeline_;  // follows the workspace, so goes before it
    std::map<int, QWidget*> widgets_;
    std::map<int, int> shown_items_revision_;  // of the combos' items shown
    CommandHandler command_handler_;
    std::shared_ptr<PendingRefreshes> pending_refreshes_ = std::make_shared<PendingRefreshes>();
    QMetaObject::Connection focus_connection_;
    // Last: it stops seeing keys before the workspace goes.
    std::unique_ptr<PanelKeyFilter> key_filter_;
};

}  // namespace velmora::qt
