#pragma once

namespace velmora {

// The panel's controls, by their resource numbers.
enum ControlId : int {
    kExit = 1,
    kOpenVideo = 1000,
    kFrameSlider = 1001,
    kFrameNumber = 1002,
    kFixedAspectRatio = 1003,
    kFixedScale = 1004,
    kSingleObject = 1005,
    kOpenImageFolder = 1006,
    kGtLoad = 1010,
    kGtSave = 1011,
    kGtSaveAs = 1012,
    kFormatCombo = 1014,
    kSaveSettings = 1015,
    kNextAndPredict = 1016,
    kPointerPosition = 1017,
    kBoxRectangle = 1018,
    kTrackerCombo = 1022,
    kSaveAsVideo = 1023,
    kBeginInterpolate = 1024,
    kEndInterpolate = 1025,
    kLabelModeBox = 1026,
    kLabelModeBoxLabel = 1027,
    kLabelModeAutoId = 1028,
    kLabelModePopup = 1029,
    kSaveAsImages = 1030,
    kLabelCombo = 1032,
    kFileKindCombo = 1033,
    kSetBegin = 1035,
    kSetEnd = 1036,
    kMediaCrop = 1037,
    kLabeledFramesOnly = 1041,
    kBoxDrawingCombo = 1043,
    kGtClear = 1044,
    kRenumberId = 1045,
    kRangeBegin = 1046,
    kRangeEnd = 1047,
    kUndo = 1048,
    kRedo = 1049,
    kHelpButton = 1050,
    kStatusLine = 1051,
};

}  // namespace velmora
