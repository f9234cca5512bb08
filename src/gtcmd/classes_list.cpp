#include "gtcmd/classes_list.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/workspace.h"
#include "gt/frame_file_name.h"
#include "platform/message_box.h"

namespace velmora {

namespace {

std::string list_text(const ClassesSet& classes) {
    std::string text;
    // Each name ends with a newline, the last one too; names_in reads such a text back as the same
    // names.
    for (const std::string& name : classes.names)
        text += name + '\n';
    return text;
}

// The names of a list file, one a line; an editor's byte-order mark and CR line ends ignored.
std::vector<std::string> names_in(std::string text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    std::vector<std::string> names;
    std::size_t start = 0;
    // A newline at the very end starts no further name, but a blank line counts as an empty one:
    // "car\r\nbus\n" gives two names, "car\n\nbus" three.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string name = text.substr(start, end - start);
        if (name.ends_with('\r')) name.pop_back();
        names.push_back(std::move(name));
        start = end + 1;
    }
    return names;
}

// The image whose own separate file would be named like the list, if any.
const std::string* image_named_like_the_list(const Workspace& ws, const GtCommandSetup& setup) {
    if (ws.media.kind == MediaKind::Video) return nullptr;
    const std::vector<std::string>& images = ws.media.image_names;
    for (int i = 0; i < static_cast<int>(images.size()); ++i) {
        if (frame_file_name(ws.media.kind, i, images, setup.file_type) == kClassesListName) {
            // Points into the workspace's image names and is valid only while that vector is
            // unchanged.
            return &images[i];
        }
    }
    return nullptr;
}

}  // namespace

bool classes_list_for(Workspace& ws, const GtCommandSetup& setup, const std::string& folder,
                      std::optional<std::string>& content) {
    content.reset();
    if (!setup.separate() || !setup.format->has(FormatSpecifier::Classid)) return true;
    if (const std::string* image = image_named_like_the_list(ws, setup)) {
        message_box(ws, "Save failed: the image %s would be saved as %s, the list of class names",
                    image->c_str(), kClassesListName);
        return false;
    }
    const std::string path = folder + kClassesListName;
    std::error_code error;
    // With an error code this call does not throw; a path that cannot be examined is handled like
    // a missing list.
    if (!std::filesystem::is_regular_file(path, error)) {
        content = list_text(setup.format->classes);
        return true;
    }
    std::ifstream in(path, std::ios::binary);
    const std::string existing((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    // A file that could not be opened has its fail state set without end of file.
    if (!in.good() && !in.eof()) {
        message_box(ws, "Save failed: cannot read %s", path.c_str());
        return false;
    }
    // Compared element by element, so the same names in another order count as a different list.
    if (names_in(existing) == setup.format->classes.names) return true;
    message_box(ws, "Save failed: %s lists other classes than the classes set of %s", path.c_str(),
                setup.format->name.c_str());
    return false;
}

}  // namespace velmora
