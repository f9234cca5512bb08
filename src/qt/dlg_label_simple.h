#pragma once

#include <QDialog>

#include "platform/platform.h"

class QCheckBox;
class QLineEdit;

namespace velmora::qt {

// "Label ID Editor": edits the label, object ID and difficult flag of an existing box. The
// ID field takes no letters, and OK refuses an ID that is not an integer.
class DlgLabelSimple : public QDialog {
    Q_OBJECT
  public:
    explicit DlgLabelSimple(const LabelIdValues& values, QWidget* parent = nullptr);

    // After OK, the edited values.
    const LabelIdValues& values() const { return values_; }

  public slots:
    void accept() override;

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    LabelIdValues values_;
    QLineEdit* label_;
    QLineEdit* id_;
    QCheckBox* difficult_;
};

}  // namespace velmora::qt
