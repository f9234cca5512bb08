/*
 * Lets the user choose a label and the auto ID setting while working on its own copy of the values
 * passed in. The constructor fills the controls from that copy; from then on the text field holds
 * the current choice, and list picks, double clicks and digit keys all write into it. Each way of
 * confirming ends in accept(), which reads the controls back into values_. Cancelling skips that
 * step, so values_ keeps what was passed in.
 */
#include "dlg_label.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "dialogs/label_selector_rules.h"
#include "key_mapping.h"
#include "ok_cancel_buttons.h"

namespace velmora::qt {

DlgLabel::DlgLabel(const LabelSelectorValues& values, QWidget* parent)
    : QDialog(parent),
      values_(values),
      labels_(new QListWidget(this)),
      text_(new QLineEdit(this)),
      numbers_(new QListWidget(this)),
      auto_id_(new QCheckBox("Enable Auto ID", this)) {
    setWindowTitle("Label Selector");

    for (const std::string& label : values_.labels) {
        labels_->addItem(QString::fromStdString(label));
    }
    labels_->setObjectName("labels");
    labels_->setAccessibleName("Labels");

    for (const std::string& number : label_numbers(values_.labels.size())) {
        numbers_->addItem(QString::fromStdString(number));
    }
    numbers_->setObjectName("numbers");
    numbers_->setAccessibleName("Label numbers");
    numbers_->setEnabled(false);
    numbers_->setSelectionMode(QAbstractItemView::NoSelection);
    numbers_->setFocusPolicy(Qt::NoFocus);
    numbers_->setFixedWidth(numbers_->fontMetrics().horizontalAdvance("99") + 12);

    text_->setObjectName("text");
    text_->setAccessibleName("Label");
    text_->setText(QString::fromStdString(values_.text));
    auto_id_->setObjectName("auto_id");
    auto_id_->setChecked(values_.auto_id);

    // A label the user picks in the list (click, arrow keys) goes into the text. The list
    // only making an item current, as it does when it merely gets the focus, changes nothing.
    const auto copy_label = [this](const QListWidgetItem* item) {
        text_->setText(item->text());
        text_->selectAll();
    };
    connect(labels_, &QListWidget::itemSelectionChanged, this, [this, copy_label] {
        const QList<QListWidgetItem*> selected = labels_->selectedItems();
        if (!selected.isEmpty()) copy_label(selected.front());
    });
    // Clicking the item that is already selected changes no selection, so this connection is what
    // restores its label after the text was edited by hand.
    connect(labels_, &QListWidget::itemClicked, this, copy_label);
    connect(labels_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        text_->setText(item->text());
        accept();
    });

    auto* layout = new QGridLayout(this);
    layout->addWidget(numbers_, 0, 0);
    layout->addWidget(labels_, 0, 1);
    layout->addWidget(text_, 1, 0, 1, 2);
    layout->addWidget(auto_id_, 2, 0, 1, 2);
    layout->addWidget(new QLabel("Press numKey (1~9) to input first 9 predefined labels", this), 3,
                      0, 1, 2);
    layout->addWidget(ok_cancel_buttons(this), 4, 0, 1, 2);

    installEventFilter(this);
    // This has to come after all controls, the buttons included, are created: findChildren returns
    // just the widgets that exist now, and one added later would bypass the digit keys.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

void DlgLabel::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    text_->setFocus();
    // With the whole text selected, the first typed character replaces the initial label.
    text_->selectAll();
}

bool DlgLabel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const std::optional<std::string> picked =
            label_picked_by_key(values_.labels, text_->text().toStdString(), key_code_of(*key));
        // Returning true keeps the digit out of the text field; without a pick the key goes on to
        // its control, so ordinary typing still works.
        if (picked) {
            text_->setText(QString::fromStdString(*picked));
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DlgLabel::accept() {
    // The values are stored before the base call, because that call ends the dialog and the caller
    // then reads values().
    values_.text = text_->text().toStdString();
    values_.auto_id = auto_id_->isChecked();
    QDialog::accept();
}

}  // namespace velmora::qt
