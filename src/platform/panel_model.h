#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmora {

enum class ControlKind {
    PushButton,
    DefaultButton,
    CheckBox,
    RadioButton,
    Slider,
    ReadOnlyEdit,
    NumberField,  // shows a number and takes a typed one
    DropDownList,
    EditableCombo,
    Label,  // a line of text the user reads, never edits
};

struct ComboItem {
    std::string text;
    int data = 0;
    friend bool operator==(const ComboItem&, const ComboItem&) = default;
};

// The state of one control of the panel apart from a combo's items.
struct ControlFields {
    int id = 0;
    ControlKind kind = ControlKind::PushButton;
    std::string text;             // caption, field contents or the combo's edit text
    int text_revision = 0;        // grows with every change of the text
    int text_lifetime_ms = 0;     // how long the text is shown before it clears; 0: until changed
    std::string accessible_name;  // for controls without a caption
    bool enabled = true;
    bool checked = false;
    int selection = -1;
    int slider_min = 0;
    int slider_max = 0;
    int slider_position = 0;
    int slider_page = 1;
    int drop_down_extra_width = 0;
};

// The state of one control of the panel.
struct ControlState : ControlFields {
    std::vector<ComboItem> items;
    int items_revision = 0;  // grows with every change of the items
};

// The panel's controls as data. Commands read and write it from either thread; the
// toolkit mirrors it and is told about every change through the listener.
class PanelModel {
  public:
    // Listener argument for a change of the keyboard focus.
    static constexpr int kFocus = -1;
    using Listener = std::function<void(int control_id)>;

    void add(const ControlState& control);
    bool has(int id) const;
    ControlState get(int id) const;
    // The state of a control without its items while they are still those of revision
    // `items_revision`: a mirror of the panel copies a long list only after it changed.
    ControlState get_since(int id, int items_revision) const;
    // Control ids in the order they were added (the panel's layout order).
    std::vector<int> ids() const;

    // Called after every change, outside the model's lock, on the changing thread.
    void set_listener(Listener listener);
    // Others that follow some controls besides the mirror: each is called after every change
    // as the listener is. Returns the number to remove it by. A change under way on another
    // thread may still call a watcher once after its removal, so what it refers to must stay
    // valid (or be checked) until then.
    int add_watcher(Listener watcher);
    void remove_watcher(int watcher);

    void set_enabled(int id, bool enabled);
    bool enabled(int id) const;
    void set_text(int id, const std::string& text);
    // Sets a text that the toolkit clears once it was shown for `lifetime_ms`.
    void set_passing_text(int id, const std::string& text, int lifetime_ms);
    // Clears the text while it is still that of revision `text_revision`: the end of a passing
    // text's lifetime, which must not take away a newer text.
    void clear_text_if_unchanged(int id, int text_revision);
    std::string text(int id) const;
    void set_checked(int id, bool checked);
    bool checked(int id) const;

    void clear_items(int id);
    int add_item(int id, const std::string& text, int data);
    // Replaces all items at once (one change for the listener) and selects none.
    void set_items(int id, std::vector<ComboItem> items);
    std::vector<ComboItem> items(int id) const;
    // Item `index`, or none when the control has no such item.
    std::optional<ComboItem> item(int id, int index) const;
    // Selects item `index` (-1 for none); an index past the items selects none.
    void set_selection(int id, int index);
    int selection(int id) const;
    // Item data of the selected item, or `fallback` when none is selected.
    int selected_data(int id, int fallback) const;
    void set_drop_down_extra_width(int id, int pixels);

    void set_slider_range(int id, int min, int max);
    void set_slider_position(int id, int position);
    int slider_position(int id) const;
    void set_slider_page(int id, int page);

    void set_focus(int id);
    // Records where the toolkit moved the keyboard focus (0: no control of the panel) without
    // telling the listener.
    void note_focus(int id);
    int focus() const;

  private:
    using Watchers = std::vector<std::pair<int, Listener>>;

    // Runs `update` under the lock; when it returns true (it changed something), tells the
    // listener and the watchers about `told_id` once the lock is released.
    template <typename Update>
    void update_and_tell(int told_id, Update&& update);
    template <typename Change>
    void change(int id, Change&& apply);
    // Tells the listener and the watchers taken under the lock about a change of `id`.
    static void tell(const Listener& listener, const std::shared_ptr<const Watchers>& watchers,
                     int id);
    const ControlState& at(int id) const;
    ControlState& at(int id);

    mutable std::mutex mutex_;
    std::map<int, ControlState> controls_;
    std::vector<int> order_;  // in the order the controls were added
    int focus_ = 0;
    Listener listener_;
    // Replaced, never changed in place: a change copies the pointer, not the watchers.
    std::shared_ptr<const Watchers> watchers_;
    int next_watcher_ = 1;
};

}  // namespace velmora
