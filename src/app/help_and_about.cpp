#include "app/help_and_about.h"

#include "app/workspace.h"

namespace velmora {

std::string help_text() {
    return "velmora.yml: program configuration (data formats, hotkeys, ...)\n"
           "\n"
           "Arrow/PgUp/PgDn/Home/End: navigate image frames\n"
           "Ctrl+'g': go to frame; or type the frame number in the Frame field, then Enter\n"
           "\n"
           "Mouse: Left(create box), Right(cancel the most recently created box)\n"
           "Shift+Mouse: Left(modify box), Right(delete selected box/trajectory or all boxes)\n"
           "Shift+DoubleClick: modify box properties (label, ID, difficulty)\n"
           "\n"
           "DoubleClick: select/deselect box trajectory\n"
           "*box trajectory: boxes connected across frames with the same ID and label\n"
           "\n"
           "Ctrl+'+'/'-': zoom in/out\n"
           "Ctrl+Arrow: scroll zoomed window\n"
           "Ctrl+MouseWheel: zoom in/out\n"
           "Ctrl+MouseDrag: scroll zoomed window\n"
           "\n"
           "Enter: apply tracking (selected trajectories or newly created boxes only)\n"
           "Ctrl+'s': save gt\n"
           "Ctrl+'z': undo the last edit; Ctrl+'y' or Ctrl+Shift+'z': redo\n"
           "*GT Load, opening media and Media Crop start a new history: they cannot be undone\n"
           "*Edits not yet saved survive a crash: open the same media again to restore them\n"
           "\n"
           "Project page: README.md in the Velmora source folder";
}

void show_help(Workspace& ws) {
    ws.busy.modal_open = true;
    ws.platform.show_text("Velmora Help", help_text());
    ws.busy.modal_open = false;
}

void show_about(Workspace& ws) {
    ws.busy.modal_open = true;
    ws.platform.show_text("About Velmora",
                          "Velmora Ver. 2.3\n"
                          "Ground truth for object detection and tracking\n"
                          "Built on Qt 6 and OpenCV 4");
    ws.busy.modal_open = false;
}

}  // namespace velmora
