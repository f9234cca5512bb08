/*
 * Implements the shared steps of the ground-truth command tests: making media, drawing boxes,
 * registering formats and running save or load. Media is generated under the temporary folder and
 * opened through the workspace fixture, and later steps act on the document that this leaves. File
 * pickers are replaced by answers queued on the platform, which the command then consumes.
 */
#include "support/gt_command_fixture.h"
#include "support/annotation_setup.h"

#include <filesystem>
#include <ostream>

namespace velmora::testing {

std::ostream& operator<<(std::ostream& out, const PlacedBox& box) {
    return out << "frame " << box.frame << " " << box.label << "#" << box.id << " (" << box.rect.x
               << ", " << box.rect.y << ", " << box.rect.w << ", " << box.rect.h << ")";
}

GtCommandFixture::GtCommandFixture() {
    ws.gt_io.load_formats("");
}

// A failed ASSERT returns from this helper only, so the calling test still runs on.
void GtCommandFixture::open_clip(int count) {
    const std::string path = make_video("media/clip.avi", count);
    ASSERT_FALSE(path.empty());
    open_video_at(path);
    ASSERT_TRUE(ws.media.open);
}

void GtCommandFixture::open_images(const std::vector<std::string>& names, cv::Size size) {
    // Each image is 40 brighter than the last (20, 60, 100), so that frames can be told apart by
    // content.
    int shade = 20;
    for (const std::string& name : names) {
        make_image("images/" + name, size, shade);
        shade += 40;
    }
    open_folder_at(dir.file("images"));
    ASSERT_TRUE(ws.media.open);
}

void GtCommandFixture::draw(const PlacedBox& box) {
    testing::edit_frame(ws.document, box.frame, [&](FrameGt& frame) {
        // A negative result means the box was not added.
        ASSERT_GE(frame.append_new(box.id, 0, -1, box.rect, box.label), 0);
    });
}

std::vector<PlacedBox> GtCommandFixture::boxes() const {
    std::vector<PlacedBox> all;
    for (int i = 0; i < ws.document.sequence().size(); ++i) {
        for (const GtBox& b : ws.document.sequence()[i].boxes()) {
            all.push_back({i, b.label, b.id, {b.x, b.y, b.w, b.h}});
        }
    }
    return all;
}

int GtCommandFixture::add_format(std::vector<std::string> data_fmt, GtFileType type) {
    GtFormat format;
    format.name = "test format";
    format.data_fmt = std::move(data_fmt);
    format.file_type = type;
    // The flags are derived from the fields and file type, so both must be set before this call
    // and before the format is copied into the list.
    derive_format_flags(format);
    ws.gt_io.formats.push_back(format);
    return static_cast<int>(ws.gt_io.formats.size()) - 1;
}

int GtCommandFixture::add_id_format(GtFileType type) {
    if (is_xml(type)) return add_format({"cname", "id", "difficult", "x1", "y1", "x2", "y2"}, type);
    return add_format({"fn", "cname", "id", "x1", "y1", "w", "h"}, type);
}

void GtCommandFixture::choose(int format_index, GtFileType type) {
    ws.options.format_index = format_index;
    ws.options.file_type = static_cast<int>(type);
}

// The answer must be queued before the command runs, in the queue of the picker that this kind
// opens.
void GtCommandFixture::save_as(const std::string& place, GtFileType type) {
    (is_separate(type) ? platform.folder_answers : platform.save_file_answers).push_back(place);
    run(kGtSaveAs);
}

void GtCommandFixture::load(const std::string& place, GtFileType type) {
    (is_separate(type) ? platform.folder_answers : platform.open_file_answers).push_back(place);
    run(kGtLoad);
}

std::string GtCommandFixture::place_for(const std::string& folder, GtFileType type) const {
    // Creates the folder even for a merged file, so that a save can write into it.
    std::filesystem::create_directories(dir.file(folder));
    if (is_separate(type)) return dir.file(folder);
    return dir.file(folder + "/clip" + std::string(file_type_extension(type)));
}

}  // namespace velmora::testing
