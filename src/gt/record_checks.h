#pragma once

#include <string>
#include <string_view>

#include "annotation/frame_gt.h"
#include "gt/gt_format.h"

namespace velmora {

// What a writer would put into a file that its reader refuses or reads differently, found
// before the record is written. Each check gives the text to show after "Save failed: ",
// empty when the record reads back as written.

// Where a record belongs, for the messages: the frame index and, for images, the image name.
struct RecordPlace {
    int frame_number = 0;
    std::string_view image_name;
};

// The format's own texts: a constant field or the header holding a line break, a constant
// holding the delimiter.
std::string unwritable_format_texts(const GtFormat& format);

// One text line: a label or image name that holds the delimiter or a line break, starts with a
// space, or is empty between delimiters of spaces; coordinates the reader refuses.
std::string unwritable_text_record(const GtFormat& format, const FrameGt& frame, const GtBox& box,
                                   const RecordPlace& place);

// One XML object: texts that are not valid UTF-8 or hold control characters XML forbids;
// coordinates the reader refuses.
std::string unwritable_xml_record(const GtFormat& format, const FrameGt& frame, const GtBox& box,
                                  const RecordPlace& place);

}  // namespace velmora
