#pragma once

namespace velmora {

// What kind of media the annotation belongs to; the values are the codes the format checks use.
enum class MediaKind : int { None = 0, Video = 1, SingleImage = 2, ImageFolder = 3 };

}  // namespace velmora
