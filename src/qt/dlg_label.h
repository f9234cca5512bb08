#pragma once

#include <QDialog>

#include "platform/platform.h"

class QCheckBox;
class QLineEdit;
class QListWidget;

namespace velmora::qt {

// "Label Selector": picks the label of a newly drawn box from the offered labels, by click,
// double click, typing, or the digit keys 1..9 for the first nine; and whether the box gets
// an automatic ID.
class DlgLabel : public QDialog {
    Q_OBJECT
  public:
    explicit DlgLabel(const LabelSelectorValues& values, QWidget* parent = nullptr);

    // The offered labels and, after OK, the chosen text and "Enable Auto ID".
    const LabelSelectorValues& values() const { return values_; }

  public slots:
    void accept() override;

  protected:
    void showEvent(QShowEvent* event) override;
    // Every key of the dialog and its controls passes here first.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    LabelSelectorValues values_;
    QListWidget* labels_;
    QLineEdit* text_;
    QListWidget* numbers_;
    QCheckBox* auto_id_;
};

}  // namespace velmora::qt
