#pragma once

namespace velmora {

// Parameters of the robust SSKCF_vot16 tracker. The constructor's values are the only ones the
// program uses. The choice fields (positionMethod, mode, backprojection, scaleEstimation,
// confidenceTest, showMaps) name the one procedure the tracker has; other values are not read.
struct SskcfParams {
    int positionMethod = 1;        // position by the cross-shaped hill climb
    bool useKcf = true;            // the correlation tracker gives size and first position
    int mode = 2;                  // per-frame procedure: locate, fuse, climb, learn
    double kcfWeight = 0.6;        // weight of the correlation response added to colour maps
    int maxIterations = 100;       // hill-climb steps at most
    int marginPixels = 20;         // fixed part of the search margin
    int backprojection = 2;        // object posterior against the background histogram
    bool scaleEstimation = false;  // the box size comes from the correlation tracker alone
    double marginFactor = 0.05;    // search margin per pixel of box width plus height
    bool updateModels = true;      // colour histograms learn every frame
    double objectRate = 0.005;     // blending rate of the object histogram
    double backgroundRate = 0.1;   // blending rate of the background histogram
    int stepRadius = 16;           // half-length of the hill-climb cross, in pixels
    bool confidenceTest = false;   // no result is rejected by its score
    int colourType = 2;            // histogram type on colour images (gray images use 0)
    int scoreKernelKind = 2;       // Epanechnikov weights for box scores
    int objectKernelKind = 2;      // Epanechnikov weights for object histograms
    int gridRows = 2;              // object histograms split into an upper and a lower half ...
    int gridCols = 1;              // ... of one column; both at least 1
    bool showMaps = false;         // no diagnostic display
};

}  // namespace velmora
