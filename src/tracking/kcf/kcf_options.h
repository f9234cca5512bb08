#pragma once

namespace velmora {

// Feature and search choices of a KCFTracker, six one-byte flags. The robust tracker sets all.
struct KcfOptions {
    bool useHog = true;       // describe patches by cell features (otherwise by gray pixels)
    bool fixedWindow = true;  // scale every patch to a fixed template side
    bool multiScale = true;   // fixed template side plus a scale step between tested scales
    bool useLab = true;       // append colour-name features on colour images (needs useHog)
    bool scaleSearch = true;  // test the two neighbouring scales in every frame
    bool reserved = true;     // not read
};

}  // namespace velmora
