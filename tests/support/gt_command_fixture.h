#pragma once

#include <string>
#include <vector>

#include "annotation/gt_box.h"
#include "app/panel_commands.h"
#include "gt/gt_file_type.h"
#include "platform/control_id.h"
#include "support/workspace_fixture.h"

namespace velmora::testing {

// One box as the tests place and compare it.
struct PlacedBox {
    int frame;
    std::string label;
    int id;
    BoxRect rect;
    friend bool operator==(const PlacedBox&, const PlacedBox&) = default;
};

std::ostream& operator<<(std::ostream& out, const PlacedBox& box);

// A workspace with generated media and the ground-truth commands run as the panel runs them.
class GtCommandFixture : public WorkspaceFixture {
  protected:
    // The built-in formats are registered.
    GtCommandFixture();

    static constexpr int kPascalVoc = 0;
    static constexpr int kDarknetYolo = 1;

    // Opens a generated MJPG clip "media/clip.avi" of `count` frames of 64 x 48 pixels.
    void open_clip(int count = 15);
    // Opens an image folder "images" holding `names` (PNG content, any extension).
    void open_images(const std::vector<std::string>& names, cv::Size size = {40, 30});

    // Draws a box as the user would: the frame becomes dirty and the work unsaved.
    void draw(const PlacedBox& box);
    // Every box of the sequence, frame by frame.
    std::vector<PlacedBox> boxes() const;

    // Registers a format with these fields and returns its index.
    int add_format(std::vector<std::string> data_fmt, GtFileType type);
    // A format keeping label, ID and pixel box in files of `type` (with the frame number in
    // text files, which a video's merged text file needs).
    int add_id_format(GtFileType type);
    void choose(int format_index, GtFileType type);

    void run(int command) { run_panel_command(ws, command); }
    // GT Save As / GT Load with the picker answering `place` (a folder or a file).
    void save_as(const std::string& place, GtFileType type);
    void load(const std::string& place, GtFileType type);

    // The place of a kind's files under the temporary folder: a folder for separate kinds, a
    // file in it for merged ones.
    std::string place_for(const std::string& folder, GtFileType type) const;
};

}  // namespace velmora::testing
