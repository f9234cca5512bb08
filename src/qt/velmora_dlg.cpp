#include "velmora_dlg.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>

#include "app/control_id.h"
#include "ui_thread.h"

namespace velmora::qt {

namespace {

// Rows of the panel, top to bottom; a row of one control spans both columns.
const std::vector<std::vector<int>> kLayout = {
    {kOpenVideo},
    {kOpenImageFolder},
    {kFrameSlider},
    {kFrameNumber, kPointerPosition},
    {kBoxRectangle},
    {kFormatCombo},
    {kFileKindCombo},
    {kGtLoad, kGtSaveAs},
    {kGtSave, kRenumberId},
    {kLabelCombo},
    {kLabelModeBox, kLabelModeBoxLabel},
    {kLabelModeAutoId, kLabelModePopup},
    {kSingleObject, kFixedScale},
    {kFixedAspectRatio},
    {kBeginInterpolate, kEndInterpolate},
    {kTrackerCombo},
    {kNextAndPredict},
    {kSetBegin, kSetEnd},
    {kRangeBegin, kRangeEnd},
    {kGtClear, kMediaCrop},
    {kLabeledFramesOnly},
    {kBoxDrawingCombo},
    {kSaveAsVideo, kSaveAsImages},
    {kSaveSettings, kExit},
};

QString text_of(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

CVelmoraDlg::CVelmoraDlg()
    : platform_(std::make_unique<QtPlatform>(this)),
      workspace_(std::make_unique<Workspace>(*platform_)) {
    setWindowTitle("Velmora");
    build();
    QPointer<CVelmoraDlg> self(this);
    workspace_->panel.set_listener([self](int id) {
        post_to_ui_thread([self, id] {
            if (!self) return;
            if (id == PanelModel::kFocus) {
                self->refresh_focus();
            } else {
                self->refresh(id);
            }
        });
    });
}

CVelmoraDlg::~CVelmoraDlg() {
    workspace_->panel.set_listener(nullptr);
}

QWidget* CVelmoraDlg::control(int id) const {
    const auto it = widgets_.find(id);
    return it == widgets_.end() ? nullptr : it->second;
}

void CVelmoraDlg::build() {
    auto* grid = new QGridLayout(this);
    grid->setSpacing(4);
    grid->setContentsMargins(6, 6, 6, 6);
    int row = 0;
    for (const std::vector<int>& ids : kLayout) {
        for (std::size_t column = 0; column < ids.size(); ++column) {
            QWidget* widget = make_control(workspace_->panel.get(ids[column]));
            widgets_[ids[column]] = widget;
            grid->addWidget(widget, row, static_cast<int>(column), 1, ids.size() == 1 ? 2 : 1);
        }
        ++row;
    }
    for (const auto& [id, widget] : widgets_)
        refresh(id);
    setFixedSize(sizeHint());
}

QWidget* CVelmoraDlg::make_control(const ControlState& state) {
    const int id = state.id;
    PanelModel& panel = workspace_->panel;
    switch (state.kind) {
        case ControlKind::PushButton:
        case ControlKind::DefaultButton: {
            QString caption = text_of(state.text);
            caption.replace("&&", "&&");  // "&&" shows a single ampersand
            auto* button = new QPushButton(caption, this);
            button->setAutoDefault(false);
            button->setDefault(state.kind == ControlKind::DefaultButton);
            button->setAccessibleName(QString(caption).replace("\n", " ").replace("&&", "&"));
            connect(button, &QPushButton::clicked, this, [this, id] { command(id); });
            return button;
        }
        case ControlKind::CheckBox: {
            auto* box = new QCheckBox(text_of(state.text), this);
            connect(box, &QCheckBox::toggled, this, [this, id, &panel](bool on) {
                panel.set_checked(id, on);
                command(id);
            });
            return box;
        }
        case ControlKind::RadioButton: {
            auto* radio = new QRadioButton(text_of(state.text), this);
            connect(radio, &QRadioButton::toggled, this, [this, id, &panel](bool on) {
                panel.set_checked(id, on);
                if (on) command(id);
            });
            return radio;
        }
        case ControlKind::Slider: {
            auto* slider = new QSlider(Qt::Horizontal, this);
            slider->setAccessibleName(text_of(state.accessible_name));
            connect(slider, &QSlider::valueChanged, this, [this, id, &panel](int value) {
                panel.set_slider_position(id, value);
                command(id);
            });
            return slider;
        }
        case ControlKind::ReadOnlyEdit: {
            auto* edit = new QLineEdit(this);
            edit->setReadOnly(true);
            edit->setFocusPolicy(Qt::NoFocus);
            edit->setAccessibleName(text_of(state.accessible_name));
            return edit;
        }
        case ControlKind::DropDownList:
        case ControlKind::EditableCombo: {
            auto* combo = new QComboBox(this);
            combo->setEditable(state.kind == ControlKind::EditableCombo);
            combo->setAccessibleName(text_of(state.accessible_name));
            connect(combo, &QComboBox::activated, this, [this, id, &panel](int index) {
                panel.set_selection(id, index);
                if (panel.get(id).kind == ControlKind::EditableCombo) {
                    panel.set_text(id, panel.items(id).at(index).text);
                }
                command(id);
            });
            if (combo->isEditable()) {
                connect(
                    combo, &QComboBox::editTextChanged, this,
                    [id, &panel](const QString& text) { panel.set_text(id, text.toStdString()); });
            }
            return combo;
        }
    }
    return nullptr;
}

void CVelmoraDlg::refresh(int id) {
    QWidget* widget = control(id);
    if (!widget) return;
    const ControlState state = workspace_->panel.get(id);
    const QSignalBlocker block(widget);
    widget->setEnabled(state.enabled);
    if (auto* check = qobject_cast<QCheckBox*>(widget)) {
        check->setChecked(state.checked);
    } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        radio->setAutoExclusive(false);
        radio->setChecked(state.checked);
        radio->setAutoExclusive(true);
    } else if (auto* slider = qobject_cast<QSlider*>(widget)) {
        slider->setRange(state.slider_min, std::max(state.slider_min, state.slider_max));
        slider->setPageStep(state.slider_page);
        slider->setValue(state.slider_position);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(text_of(state.text));
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        combo->clear();
        for (const ComboItem& item : state.items)
            combo->addItem(text_of(item.text), item.data);
        combo->setCurrentIndex(state.selection);
        if (combo->isEditable()) combo->setEditText(text_of(state.text));
        combo->view()->setMinimumWidth(combo->width() + state.drop_down_extra_width);
    }
}

void CVelmoraDlg::refresh_focus() {
    if (QWidget* widget = control(workspace_->panel.focus())) widget->setFocus();
}

void CVelmoraDlg::command(int id) {
    if (command_handler_) {
        command_handler_(id);
    } else if (id == kExit) {
        accept();
    }
}

void CVelmoraDlg::reject() {
    command(kExit);
}

}  // namespace velmora::qt
