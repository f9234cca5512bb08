#include "export/export_drawing.h"

#include "config/panel_options.h"
#include "export/mosaic.h"
#include "view/box_drawing.h"

namespace velmora {

void draw_export_annotations(cv::Mat& image, const FrameGt& frame, int box_drawing_mode,
                             const ColorGenerator& colors, int line_width) {
    switch (box_drawing_mode) {
        case kDrawBoxes:
            for (const GtBox& box : frame.boxes()) {
                draw_box(image, box, false, false, colors, line_width);
                draw_label(image, box);
            }
            draw_count(image, frame.count());
            break;
        case kMosaicBoxes:
            for (const GtBox& box : frame.boxes())
                pixelate_box(image, {box.x, box.y, box.w, box.h});
            break;
        // Any other mode leaves the pixels as they were read.
        default:
            break;
    }
}

}  // namespace velmora
