#include "platform/panel_model.h"

#include <stdexcept>
#include <utility>

namespace velmora {

const ControlState& PanelModel::at(int id) const {
    const auto it = controls_.find(id);
    if (it == controls_.end()) {
        throw std::out_of_range("PanelModel: no control " + std::to_string(id));
    }
    return it->second;
}

ControlState& PanelModel::at(int id) {
    return const_cast<ControlState&>(std::as_const(*this).at(id));
}

void PanelModel::tell(const Listener& listener, const std::shared_ptr<const Watchers>& watchers,
                      int id) {
    if (listener) listener(id);
    if (!watchers) return;
    for (const auto& [number, watcher] : *watchers)
        watcher(id);
}

template <typename Update>
void PanelModel::update_and_tell(int told_id, Update&& update) {
    Listener listener;
    std::shared_ptr<const Watchers> watchers;
    {
        std::lock_guard lock(mutex_);
        if (!update()) return;
        listener = listener_;
        watchers = watchers_;
    }
    tell(listener, watchers, told_id);
}

template <typename Change>
void PanelModel::change(int id, Change&& apply) {
    update_and_tell(id, [&] {
        apply(at(id));
        return true;
    });
}

void PanelModel::add(const ControlState& control) {
    std::lock_guard lock(mutex_);
    if (controls_.count(control.id) == 0) order_.push_back(control.id);
    controls_[control.id] = control;
}

bool PanelModel::has(int id) const {
    std::lock_guard lock(mutex_);
    return controls_.count(id) != 0;
}

ControlState PanelModel::get(int id) const {
    std::lock_guard lock(mutex_);
    return at(id);
}

ControlState PanelModel::get_since(int id, int items_revision) const {
    std::lock_guard lock(mutex_);
    const ControlState& c = at(id);
    if (c.items_revision != items_revision) return c;
    ControlState state;
    static_cast<ControlFields&>(state) = c;
    state.items_revision = c.items_revision;
    return state;
}

std::vector<int> PanelModel::ids() const {
    std::lock_guard lock(mutex_);
    return order_;
}

void PanelModel::set_listener(Listener listener) {
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

int PanelModel::add_watcher(Listener watcher) {
    std::lock_guard lock(mutex_);
    auto watchers =
        watchers_ ? std::make_shared<Watchers>(*watchers_) : std::make_shared<Watchers>();
    const int number = next_watcher_++;
    watchers->emplace_back(number, std::move(watcher));
    watchers_ = std::move(watchers);
    return number;
}

void PanelModel::remove_watcher(int watcher) {
    std::lock_guard lock(mutex_);
    if (!watchers_) return;
    auto watchers = std::make_shared<Watchers>();
    for (const auto& entry : *watchers_) {
        if (entry.first != watcher) watchers->push_back(entry);
    }
    watchers_ = watchers->empty() ? nullptr : std::move(watchers);
}

void PanelModel::set_enabled(int id, bool enabled) {
    change(id, [&](ControlState& c) { c.enabled = enabled; });
}

bool PanelModel::enabled(int id) const {
    std::lock_guard lock(mutex_);
    return at(id).enabled;
}

void PanelModel::set_text(int id, const std::string& text) {
    set_passing_text(id, text, 0);
}

void PanelModel::set_passing_text(int id, const std::string& text, int lifetime_ms) {
    change(id, [&](ControlState& c) {
        c.text = text;
        ++c.text_revision;
        c.text_lifetime_ms = lifetime_ms;
    });
}

void PanelModel::clear_text_if_unchanged(int id, int text_revision) {
    update_and_tell(id, [&] {
        ControlState& c = at(id);
        if (c.text_revision != text_revision) return false;
        c.text.clear();
        ++c.text_revision;
        c.text_lifetime_ms = 0;
        return true;
    });
}

std::string PanelModel::text(int id) const {
    std::lock_guard lock(mutex_);
    return at(id).text;
}

void PanelModel::set_checked(int id, bool checked) {
    change(id, [&](ControlState& c) { c.checked = checked; });
}

bool PanelModel::checked(int id) const {
    std::lock_guard lock(mutex_);
    return at(id).checked;
}

void PanelModel::clear_items(int id) {
    change(id, [&](ControlState& c) {
        c.items.clear();
        ++c.items_revision;
        c.selection = -1;
    });
}

int PanelModel::add_item(int id, const std::string& text, int data) {
    int index = -1;
    change(id, [&](ControlState& c) {
        c.items.push_back({text, data});
        ++c.items_revision;
        index = static_cast<int>(c.items.size()) - 1;
    });
    return index;
}

void PanelModel::set_items(int id, std::vector<ComboItem> items) {
    change(id, [&](ControlState& c) {
        c.items = std::move(items);
        ++c.items_revision;
        c.selection = -1;
    });
}

std::vector<ComboItem> PanelModel::items(int id) const {
    std::lock_guard lock(mutex_);
    return at(id).items;
}

std::optional<ComboItem> PanelModel::item(int id, int index) const {
    std::lock_guard lock(mutex_);
    const std::vector<ComboItem>& items = at(id).items;
    if (index < 0 || index >= static_cast<int>(items.size())) return std::nullopt;
    return items[index];
}

void PanelModel::set_selection(int id, int index) {
    change(id, [&](ControlState& c) {
        c.selection = index >= 0 && index < static_cast<int>(c.items.size()) ? index : -1;
    });
}

int PanelModel::selection(int id) const {
    std::lock_guard lock(mutex_);
    return at(id).selection;
}

int PanelModel::selected_data(int id, int fallback) const {
    std::lock_guard lock(mutex_);
    const ControlState& c = at(id);
    return c.selection >= 0 ? c.items[c.selection].data : fallback;
}

void PanelModel::set_drop_down_extra_width(int id, int pixels) {
    change(id, [&](ControlState& c) { c.drop_down_extra_width = pixels; });
}

void PanelModel::set_slider_range(int id, int min, int max) {
    change(id, [&](ControlState& c) {
        c.slider_min = min;
        c.slider_max = max;
    });
}

void PanelModel::set_slider_position(int id, int position) {
    change(id, [&](ControlState& c) { c.slider_position = position; });
}

int PanelModel::slider_position(int id) const {
    std::lock_guard lock(mutex_);
    return at(id).slider_position;
}

void PanelModel::set_slider_page(int id, int page) {
    change(id, [&](ControlState& c) { c.slider_page = page; });
}

void PanelModel::set_focus(int id) {
    update_and_tell(kFocus, [&] {
        focus_ = id;
        return true;
    });
}

void PanelModel::note_focus(int id) {
    std::lock_guard lock(mutex_);
    focus_ = id;
}

int PanelModel::focus() const {
    std::lock_guard lock(mutex_);
    return focus_;
}

}  // namespace velmora
