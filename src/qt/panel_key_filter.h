#pragma once

#include <QObject>
#include <QSet>

#include <functional>

class QDialog;
class QEvent;
class QKeyEvent;
class QWidget;

namespace velmora {
struct Workspace;
}

namespace velmora::qt {

// Puts every key press and release that reaches the panel (keys forwarded from the image
// window included) through the core's key rules before the focused control sees it: runs the
// key handlers, keeps consumed keys from the controls, posts translated hotkeys to the frame
// slider and runs the command a key asks for. A handler that found the view busy is tried
// again from the event loop.
class PanelKeyFilter : public QObject {
    Q_OBJECT
  public:
    using CommandRunner = std::function<void(int command)>;

    PanelKeyFilter(QDialog& panel, Workspace& ws, QWidget& slider, CommandRunner run_command);
    ~PanelKeyFilter() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The widget a key of the panel is first delivered to.
    QObject* key_receiver() const;
    void run_handlers(int key_code, bool press, bool auto_repeat, int count, int tries);
    void post_to_slider(int key_code, bool press, bool auto_repeat, int count);

    QDialog& panel_;
    Workspace& ws_;
    QWidget& slider_;
    CommandRunner run_command_;
    QSet<const QEvent*> posted_;  // translated keys on their way to the slider
    int key_count_ = 0;           // a retry gives way once a newer key arrived
};

}  // namespace velmora::qt
