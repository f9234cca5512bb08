#include "velmora_dlg.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTimer>

#include "app/panel_commands.h"
#include "app/panel_startup.h"
#include "frame_slider.h"
#include "number_field.h"
#include "platform/control_id.h"
#include "status_label.h"
#include "timeline_strip.h"
#include "ui_thread.h"
#include "view/image_window_setup.h"

namespace velmora::qt {

namespace {

// Characters a combo box shows without the drop-down list open.
constexpr int kComboCharacters = 16;

// Rows of the panel, top to bottom; a row of one control spans both columns.
const std::vector<std::vector<int>> kLayout = {
    {kOpenVideo},
    {kOpenImageFolder},
    {kFrameSlider},
    {kFrameNumber},
    {kPointerPosition},
    {kBoxRectangle},
    {kFormatCombo},
    {kFileKindCombo},
    {kGtLoad, kGtSaveAs},
    {kGtSave, kRenumberId},
    {kUndo, kRedo},
    {kLabelCombo},
    {kLabelModeBox, kLabelModeBoxLabel},
    {kLabelModeAutoId},
    {kLabelModePopup},
    {kSingleObject},
    {kFixedScale},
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
    {kHelpButton},
    {kStatusLine},
};

// Captions shown beside the fields that say nothing of themselves; their accessible names,
// which say more, stay as they are.
const std::map<int, QString> kFieldCaptions = {
    {kFrameNumber, "Frame"}, {kPointerPosition, "Pointer"}, {kBoxRectangle, "Box"}};

QString text_of(const std::string& text) {
    return QString::fromStdString(text);
}

// A button caption as read out: lines joined by spaces, "&&" as the ampersand it shows.
QString spoken_caption(const QString& caption) {
    return QString(caption).replace('\n', ' ').replace("&&", "&");
}

// The panel's icon: a box on a frame.
QIcon panel_icon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(QColor(40, 40, 40));
    QPainter painter(&pixmap);
    painter.setPen(QPen(QColor(0, 255, 0), 3));
    painter.drawRect(7, 9, 18, 14);
    return QIcon(pixmap);
}

// Typing in an editable combo gives exactly what was typed: nothing typed becomes an item,
// the completer only offers the matching items in its pop-up, and only an item spelled the
// same (case included) is taken as chosen when the editing ends.
void keep_typed_text(QComboBox& combo) {
    combo.setInsertPolicy(QComboBox::NoInsert);
    if (QCompleter* completer = combo.completer()) {
        completer->setCompletionMode(QCompleter::PopupCompletion);
        completer->setCaseSensitivity(Qt::CaseSensitive);
    }
}

// Puts the items in the combo in one go: one insertion for the combo and its completer to
// follow instead of one per item.
void fill_items(QComboBox& combo, const std::vector<ComboItem>& items) {
    combo.clear();
    auto* model = qobject_cast<QStandardItemModel*>(combo.model());
    Q_ASSERT(model);  // the combo's own model
    QList<QStandardItem*> rows;
    rows.reserve(static_cast<qsizetype>(items.size()));
    for (const ComboItem& item : items) {
        auto* row = new QStandardItem(text_of(item.text));  // owned by the model
        row->setData(item.data, Qt::UserRole);
        rows.append(row);
    }
    model->invisibleRootItem()->appendRows(rows);
}

}  // namespace

CVelmoraDlg::CVelmoraDlg()
    : platform_(std::make_unique<QtPlatform>(this)),
      workspace_(std::make_unique<Workspace>(*platform_)) {
    setWindowTitle("Velmora");
    build();
    add_about_item();
    setWindowIcon(panel_icon());
    QPointer<CVelmoraDlg> self(this);
    workspace_->panel.set_listener([self, pending = pending_refreshes_](int id) {
        if (!pending->add(id)) return;
        post_to_ui_thread([self, pending, id] {
            pending->take(id);
            if (!self) return;
            if (id == PanelModel::kFocus) {
                self->refresh_focus();
            } else {
                self->refresh(id);
            }
        });
    });
    focus_connection_ = connect(qApp, &QApplication::focusChanged, this,
                                [this](QWidget*, QWidget* now) { follow_focus(now); });
    forward_image_window_keys();
    key_filter_ = std::make_unique<PanelKeyFilter>(*this, *workspace_, *control(kFrameSlider),
                                                   [this](int id) { command(id); });
    initialize_panel(*workspace_);
}

CVelmoraDlg::~CVelmoraDlg() {
    key_filter_.reset();
    disconnect(focus_connection_);
    workspace_->worker.stop_worker();
    workspace_->panel.set_listener(nullptr);
}

QWidget* CVelmoraDlg::control(int id) const {
    const auto it = widgets_.find(id);
    return it == widgets_.end() ? nullptr : it->second;
}

void CVelmoraDlg::build() {
    auto* grid = new QGridLayout(this);
    grid->setSpacing(3);
    grid->setContentsMargins(6, 6, 6, 6);
    int row = 0;
    for (const std::vector<int>& ids : kLayout) {
        for (std::size_t column = 0; column < ids.size(); ++column) {
            const ControlState state = workspace_->panel.get(ids[column]);
            QWidget* widget = make_control(state);
            widgets_[state.id] = widget;
            if (ids.size() == 2) {
                grid->addWidget(widget, row, static_cast<int>(column));
            } else if (qobject_cast<QComboBox*>(widget)) {
                // A combo's accessible name is its current item on Linux; assistive technology
                // finds what the combo is from the label it is the buddy of.
                auto* caption = new QLabel(text_of(state.accessible_name), this);
                caption->setBuddy(widget);
                grid->addWidget(caption, row, 0);
                grid->addWidget(widget, row, 1);
            } else if (const auto caption = kFieldCaptions.find(state.id);
                       caption != kFieldCaptions.end()) {
                grid->addWidget(new QLabel(caption->second, this), row, 0);
                grid->addWidget(widget, row, 1);
            } else {
                grid->addWidget(widget, row, 0, 1, 2);
            }
        }
        ++row;
        if (ids.front() == kFrameSlider) {
            auto& slider = *qobject_cast<QSlider*>(control(kFrameSlider));
            timeline_ = std::make_unique<TimelineStrip>(*workspace_, slider, this);
            grid->addWidget(timeline_.get(), row++, 0, 1, 2);
        }
    }
    for (const auto& [id, widget] : widgets_)
        refresh(id);
    // The panel keeps the size its contents need, also once the combos are filled.
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

// Linux desktops give a dialog no system menu; the About item is on the panel's context menu
// (right click, or the menu key).
void CVelmoraDlg::add_about_item() {
    setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    addAction(separator);
    auto* about = new QAction("&About Velmora...", this);
    connect(about, &QAction::triggered, this, [this] { command(kAboutCommand); });
    addAction(about);
}

// Keys pressed over the image window reach the panel's key handling as keys of the frame
// slider, as after a pointer movement over the image: the window manager may have activated
// the image window (the panel then has no focused control) or the focus may have been left
// in the label field, and neither may swallow the hotkeys or take the typing.
void CVelmoraDlg::forward_image_window_keys() {
    platform_->qt_image_window().widget().set_key_forwarder([this](QKeyEvent* event) {
        QWidget* slider = control(kFrameSlider);
        if (workspace_->panel.focus() != kFrameSlider && slider->isEnabled()) {
            slider->setFocus();  // the panel is not active: this sets its focus widget only
            workspace_->panel.note_focus(kFrameSlider);
        }
        QWidget* target = focusWidget() ? focusWidget() : this;
        const std::unique_ptr<QEvent> copy(event->clone());
        QCoreApplication::sendEvent(target, copy.get());
    });
}

void CVelmoraDlg::follow_focus(QWidget* now) {
    int id = 0;
    for (const auto& [control_id, widget] : widgets_) {
        if (widget == now || (now && widget->isAncestorOf(now))) id = control_id;
    }
    workspace_->panel.note_focus(id);
}

QWidget* CVelmoraDlg::make_control(const ControlState& state) {
    const int id = state.id;
    PanelModel& panel = workspace_->panel;
    switch (state.kind) {
        case ControlKind::PushButton:
        case ControlKind::DefaultButton: {
            const QString caption = text_of(state.text);
            auto* button = new QPushButton(caption, this);
            button->setAutoDefault(false);
            button->setDefault(state.kind == ControlKind::DefaultButton);
            button->setAccessibleName(spoken_caption(caption));
            connect(button, &QPushButton::clicked, this, [this, id] { command(id); });
            return button;
        }
        case ControlKind::CheckBox: {
            auto* box = new QCheckBox(text_of(state.text), this);
            box->setAccessibleName(box->text());
            connect(box, &QCheckBox::toggled, this, [this, id, &panel](bool on) {
                panel.set_checked(id, on);
                command(id);
            });
            return box;
        }
        case ControlKind::RadioButton: {
            auto* radio = new QRadioButton(text_of(state.text), this);
            radio->setAccessibleName(radio->text());
            connect(radio, &QRadioButton::toggled, this, [this, id, &panel](bool on) {
                panel.set_checked(id, on);
                if (on) command(id);
            });
            return radio;
        }
        case ControlKind::Slider: {
            auto* slider = new FrameSlider(this);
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
        case ControlKind::NumberField: {
            auto* field = new NumberField(this);
            field->setAccessibleName(text_of(state.accessible_name));
            connect(field, &NumberField::number_entered, this,
                    [this, id, &panel](const QString& text) {
                        panel.set_text(id, text.toStdString());
                        command(id);
                    });
            connect(field, &NumberField::typing_cancelled, this, [this, id] {
                refresh(id);
                QWidget* slider = control(kFrameSlider);
                if (slider->isEnabled()) slider->setFocus();
            });
            connect(field, &NumberField::typing_abandoned, this, [this, id] { refresh(id); });
            return field;
        }
        case ControlKind::DropDownList:
        case ControlKind::EditableCombo: {
            const bool editable = state.kind == ControlKind::EditableCombo;
            auto* combo = new QComboBox(this);
            combo->setEditable(editable);
            // The panel keeps its width whatever the lists hold; only the drop-down list widens.
            combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            combo->setMinimumContentsLength(kComboCharacters);
            combo->setAccessibleName(text_of(state.accessible_name));
            connect(combo, &QComboBox::activated, this, [this, id, editable, &panel](int index) {
                const std::optional<ComboItem> item = panel.item(id, index);
                if (!item) return;  // not an item of the panel's list
                panel.set_selection(id, index);
                if (editable) panel.set_text(id, item->text);
                command(id);
            });
            if (editable) {
                keep_typed_text(*combo);
                connect(combo, &QComboBox::editTextChanged, this,
                        [this, id, &panel](const QString& text) {
                            panel.set_text(id, text.toStdString());
                            command(id);
                        });
            }
            return combo;
        }
        case ControlKind::Label: {
            auto* label = new StatusLabel(this);
            label->setAccessibleName(text_of(state.accessible_name));
            return label;
        }
    }
    return nullptr;
}

void CVelmoraDlg::refresh(int id) {
    QWidget* widget = control(id);
    if (!widget) return;
    const auto shown = shown_items_revision_.find(id);
    const int shown_revision = shown == shown_items_revision_.end() ? -1 : shown->second;
    const ControlState state = workspace_->panel.get_since(id, shown_revision);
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
    } else if (auto* status = qobject_cast<StatusLabel*>(widget)) {
        status->show_text(text_of(state.text));
        if (state.text_lifetime_ms > 0 && !state.text.empty()) {
            // Clears this text only: a newer one has a revision of its own.
            QTimer::singleShot(state.text_lifetime_ms, this,
                               [this, id, revision = state.text_revision] {
                                   workspace_->panel.clear_text_if_unchanged(id, revision);
                               });
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        if (state.items_revision != shown_revision) {
            fill_items(*combo, state.items);
            shown_items_revision_[id] = state.items_revision;
        }
        // Setting even the current index again puts the item's text into an editable combo,
        // over what the user is typing.
        if (combo->currentIndex() != state.selection) combo->setCurrentIndex(state.selection);
        if (combo->isEditable() && combo->currentText() != text_of(state.text)) {
            combo->setEditText(text_of(state.text));
        }
        combo->view()->setMinimumWidth(combo->width() + state.drop_down_extra_width);
    }
}

void CVelmoraDlg::refresh_focus() {
    if (QWidget* widget = control(workspace_->panel.focus())) widget->setFocus();
}

void CVelmoraDlg::command(int id) {
    if (command_handler_) {
        command_handler_(id);
        return;
    }
    if (run_panel_command(*workspace_, id) == AfterCommand::ClosePanel) accept();
}

void CVelmoraDlg::reject() {
    command(kCancelCommand);
}

void CVelmoraDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        command(kHelpCommand);
        return;
    }
    QDialog::keyPressEvent(event);
}

void CVelmoraDlg::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    follow_panel(*workspace_);
}

}  // namespace velmora::qt
