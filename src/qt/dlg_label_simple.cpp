/*
 * Edits a copy of a box's label, ID and difficult flag and writes the controls back once OK is
 * accepted. The ID is checked in two stages: the event filter drops unwanted keys while typing,
 * and accept() parses the finished text, which also covers pasted text.
 */
#include "dlg_label_simple.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>

#include "dialogs/label_id_editor_rules.h"
#include "key_mapping.h"
#include "ok_cancel_buttons.h"

namespace velmora::qt {

DlgLabelSimple::DlgLabelSimple(const LabelIdValues& values, QWidget* parent)
    : QDialog(parent),
      values_(values),
      label_(new QLineEdit(QString::fromStdString(values.label), this)),
      id_(new QLineEdit(QString::number(values.id), this)),
      difficult_(new QCheckBox("difficult sample", this)) {
    setWindowTitle("Label ID Editor");
    label_->setObjectName("label");
    label_->setAccessibleName("Label");
    id_->setObjectName("id");
    id_->setAccessibleName("ID");
    id_->installEventFilter(this);
    difficult_->setObjectName("difficult");
    difficult_->setChecked(values.difficult);

    auto* layout = new QFormLayout(this);
    layout->addRow("Label", label_);
    layout->addRow("ID", id_);
    layout->addRow(difficult_);
    layout->addRow(ok_cancel_buttons(this));
}

void DlgLabelSimple::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // values_ still holds the ID passed in here, since nothing writes to it before accept().
    if (initial_field(values_.id) == EditorField::Id) {
        id_->setFocus();
        id_->selectAll();
    } else {
        label_->setFocus();
    }
}

bool DlgLabelSimple::eventFilter(QObject* watched, QEvent* event) {
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    // Press and release are both swallowed, so the field sees neither half of a discarded key.
    if (watched == id_ && key &&
        id_field_discards_key(key_code_of(*static_cast<QKeyEvent*>(event)))) {
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void DlgLabelSimple::accept() {
    // Parsing comes before any assignment, so a refused ID leaves values_ unchanged and the dialog
    // open for another try.
    const std::optional<int> id = parse_id(id_->text().toStdString());
    if (!id) {
        QMessageBox::warning(this, "Velmora", kIdNotANumberMessage);
        id_->setFocus();
        id_->selectAll();
        return;
    }
    values_.label = label_->text().toStdString();
    values_.id = *id;
    values_.difficult = difficult_->isChecked();
    QDialog::accept();
}

}  // namespace velmora::qt
