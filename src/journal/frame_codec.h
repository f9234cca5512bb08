#pragma once

#include <cstddef>
#include <cstdint>

#include "annotation/auto_id_table.h"
#include "annotation/frame_gt.h"
#include "journal/byte_reader.h"
#include "journal/byte_writer.h"

namespace velmora {

// How a journal stores one frame and the AutoID counters:
//
//   frame := index:u32 width:i32 height:i32 depth:i32 database:string segmented:string
//            flags:u8 (1 dirty, 2 normalized) box_count:u32 box[box_count]
//   box   := x:i32 y:i32 w:i32 h:i32 label:string classid:i32 id:i32 difficult:i32
//            truncated:i32 nx:f32 ny:f32 nw:f32 nh:f32 pose:string subcategory:string
//            flags:u8 (1 is_new, 2 tracker_lost) aspect:f64
//   auto_ids := count:u32 (label:string next_id:i32)[count]
//
// Tracker slots and modified marks are not stored: no tracker outlives the program.

// The fewest bytes a frame takes: no boxes, empty texts.
inline constexpr std::size_t kMinEncodedFrameBytes = 4 + 3 * 4 + 2 * 4 + 1 + 4;

// Bytes that encode_frame writes for `frame`, to size a buffer once.
std::size_t encoded_frame_size(const FrameGt& frame);
void encode_frame(ByteWriter& writer, int index, const FrameGt& frame);
// Reads one frame into `frame` (which must be a default frame) and its number into `index`;
// boxes come back without a tracker and unmodified. False, with the reader failed, when the
// bytes are not a frame.
bool decode_frame(ByteReader& reader, std::uint32_t& index, FrameGt& frame);

void encode_auto_ids(ByteWriter& writer, const AutoIdTable& auto_ids);
// False, with the reader failed, when the bytes are not a table (a label twice included).
bool decode_auto_ids(ByteReader& reader, AutoIdTable& auto_ids);

}  // namespace velmora
