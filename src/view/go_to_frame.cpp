#include "view/go_to_frame.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/control_id.h"
#include "view/frame_navigation.h"
#include "view/view_session.h"

namespace velmora {

namespace {

// More digits than this (leading zeros aside) lie beyond every frame an int can count.
constexpr std::size_t kMaxDigits = 9;

std::string_view trimmed(std::string_view text) {
    const auto is_blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool all_digits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
}

}  // namespace

std::optional<int> typed_frame(const std::string& text, int frame_count) {
    if (frame_count <= 0) return std::nullopt;
    std::string_view number = trimmed(text);
    const bool negative = !number.empty() && number.front() == '-';
    if (negative || (!number.empty() && number.front() == '+')) number.remove_prefix(1);
    if (!all_digits(number)) return std::nullopt;
    const int last = frame_count - 1;
    if (negative) return 0;
    number.remove_prefix(std::min(number.find_first_not_of('0'), number.size()));
    if (number.size() > kMaxDigits) return last;
    const int value = number.empty() ? 0 : std::stoi(std::string(number));
    return std::min(value, last);
}

std::string go_to_frame_prompt(int frame_count) {
    return "Go to frame (0 - " + std::to_string(std::max(frame_count - 1, 0)) + "):";
}

void jump_to_frame(ViewSession& ws, int frame) {
    if (!ws.media.open || ws.media.frame_count <= 0) return;
    const int target = std::clamp(frame, 0, ws.media.frame_count - 1);
    ws.panel.set_slider_position(kFrameSlider, target);
    slider_moved(ws, target);
    ws.panel.set_focus(kFrameSlider);
}

void go_to_typed_frame(ViewSession& ws, const std::string& text) {
    const bool open = ws.media.open;
    ws.panel.set_text(kFrameNumber, open ? std::to_string(ws.media.current_frame) : "0");
    if (!open) return;
    if (const std::optional<int> frame = typed_frame(text, ws.media.frame_count)) {
        jump_to_frame(ws, *frame);
    }
}

void ask_and_go_to_frame(ViewSession& ws) {
    const MediaSession& media = ws.media;
    if (!media.open || media.frame_count <= 0) return;
    const FrameNumberRequest request{go_to_frame_prompt(media.frame_count), 0,
                                     media.frame_count - 1, media.current_frame};
    std::optional<int> answer;
    {
        const BusyFlag modal(ws.busy.modal_open);
        answer = ws.platform.ask_frame_number(request);
    }
    if (answer) jump_to_frame(ws, *answer);
}

}  // namespace velmora
