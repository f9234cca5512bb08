#include "media/video_probe.h"

#include "media/media_source.h"

namespace velmora {

VideoProbe probe_video(const std::string& path) {
    MediaSource source;
    return source.open_video(path);
}

}  // namespace velmora
