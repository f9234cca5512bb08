#pragma once

namespace velmora {

// Commands of the panel that are not controls of their own.
enum PanelCommand : int {
    kCancelCommand = 2,      // Escape or the close box
    kHelpCommand = 9,        // F1
    kAboutCommand = 16,      // "&About Velmora..."
    kGoToFrameCommand = 17,  // Ctrl+G
};

}  // namespace velmora
