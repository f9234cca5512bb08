/*
 * Finds images whose ground-truth files would have the same name and words the messages about
 * them. shared_file_names() builds the groups, keep_groups_with_boxes() can thin them out, and the
 * message functions take what remains, provided at least one group is left. Groups hold frame
 * indices, so the same image name list has to be passed to each step.
 */
#include "gt/shared_file_names.h"

#include <algorithm>
#include <map>

#include "gt/frame_file_name.h"

namespace velmora {

namespace {

// "a.jpg and a.png": the first two images of `group`.
std::string first_pair(const SharedFileName& group, const std::vector<std::string>& image_names) {
    return image_names.at(group.frames[0]) + " and " + image_names.at(group.frames[1]);
}

// One group adds nothing, two give " (1 more file name is shared by images)", four give " (3 more
// file names are shared by images)".
std::string others(const std::vector<SharedFileName>& groups) {
    if (groups.size() < 2) return {};
    const std::size_t more = groups.size() - 1;
    return " (" + std::to_string(more) + " more file name" + (more == 1 ? " is" : "s are") +
           " shared by images)";
}

}  // namespace

std::vector<SharedFileName> shared_file_names(MediaKind media_kind,
                                              const std::vector<std::string>& image_names,
                                              GtFileType file_type) {
    if (media_kind != MediaKind::ImageFolder) return {};
    std::map<std::string, std::size_t> position;
    std::vector<SharedFileName> names;
    for (int frame = 0; frame < static_cast<int>(image_names.size()); ++frame) {
        std::string name = frame_file_name(media_kind, frame, image_names, file_type);
        if (name.empty()) continue;
        // The map finds a name's place in the vector, which keeps the order of first occurrence.
        // For a.jpg, b.jpg and a.png, a.txt gets place 0 with frames 0 and 2, and b.txt gets place
        // 1 and is erased below for having one frame.
        const auto [found, added] = position.emplace(name, names.size());
        if (added) names.push_back({std::move(name), {}});
        names[found->second].frames.push_back(frame);
    }
    std::erase_if(names, [](const SharedFileName& name) { return name.frames.size() < 2; });
    return names;
}

void keep_groups_with_boxes(std::vector<SharedFileName>& groups, const GtSequence& sequence,
                            WrittenFrames frames) {
    const auto any_frame = [&](const SharedFileName& group, auto test) {
        return std::any_of(group.frames.begin(), group.frames.end(), [&](int frame) {
            // A frame index outside the sequence counts as neither changed nor holding boxes.
            return sequence.contains(frame) && test(sequence[frame]);
        });
    };
    std::erase_if(groups, [&](const SharedFileName& group) {
        // One changed image is enough, as saving it touches the shared file. It need not be the
        // image with boxes: if a.jpg was changed and is now empty while a.png still has boxes, the
        // group stays.
        const bool saved = frames == WrittenFrames::All ||
                           any_frame(group, [](const FrameGt& frame) { return frame.dirty(); });
        return !saved || !any_frame(group, [](const FrameGt& frame) { return !frame.empty(); });
    });
}

std::string shared_file_save_message(const std::vector<SharedFileName>& groups,
                                     const std::vector<std::string>& image_names) {
    const SharedFileName& first = groups.front();
    return "Save failed: the images " + first_pair(first, image_names) +
           " would both be saved as " + first.file_name + others(groups);
}

std::string shared_file_load_message(const std::vector<SharedFileName>& groups,
                                     const std::vector<std::string>& image_names) {
    const SharedFileName& first = groups.front();
    return "The images " + first_pair(first, image_names) + " share the ground-truth file " +
           first.file_name + ": its boxes were loaded into each" + others(groups) + ".";
}

}  // namespace velmora
