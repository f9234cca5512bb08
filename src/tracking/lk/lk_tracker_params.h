#pragma once

#include <opencv2/core/types.hpp>

namespace velmora {

// Settings of the LK tracker; the defaults are the values the program runs with.
struct LKTrackerParams {
    bool equalize_hist = false;       // equalise the gray image's histogram before tracking
    bool split_outliers = true;       // keep a second (outlier) motion and the inlier mask
    bool restore_inliers = true;      // give cells back to the object when the motions differ
    bool filter_outliers = false;     // drop outliers the object motion already explains
    bool drift_correction = true;     // pull the box back onto the reference model
    bool dilate_inliers = true;       // grow the inlier region of the mask by one cell
    bool fb_check = true;             // forward-backward consistency check of the flow
    bool window_from_motion = false;  // flow window grows with the largest displacement
    bool adaptive_grid = true;        // keep min_grid_n..max_grid_n points per side
    bool regrid_on_resize = false;    // rebuild the grid when the box size changes a lot
    bool verbose = false;             // diagnostic lines on standard output
    int min_points = 4;               // fewest correspondences for an estimate
    double min_outlier_rate = 0.3;    // restoration needs more outlier cells than this share
    double min_mahal_dist = 3.0;      // ... motions apart by more pooled deviations than this
    double min_motion_delta = 1.5;    // ... and by more pixels than this on average
    double max_res_thr = 5.0;         // largest residual threshold; the estimator's start
    double min_res_thr = 1.0;         // smallest residual threshold
    int grid_step = 4;                // grid spacing in pixels before adaptation
    int regrid_delta = 3;             // rows or columns of change that rebuild the grid
    int min_grid_n = 10;              // fewest grid points per side (adaptive grid)
    int max_grid_n = 20;              // most grid points per side (adaptive grid)
    double min_box_side = 10.0;       // smallest output box side in pixels
    double min_scale = 0.1;           // smallest box scale relative to the model box
    double max_scale = 4.0;           // largest box scale relative to the model box
    double max_f2f_scale = 1.2;       // largest width change between consecutive frames
    double min_f2f_scale = 0.8;       // smallest width change between consecutive frames
    double max_f2f_shift = 300.0;     // largest centre shift between consecutive frames
    double min_drift_support = 0.4;   // share of cells that must follow the reference model
    double min_model_support = 0.8;   // share of inlier cells before the reference may refresh
    int pyr_levels = 2;               // highest pyramid level (0-based)
    int min_win = 11;                 // smallest flow window side
    int max_win = 31;                 // largest flow window side, also the pyramid border
    double min_eig = 0.0001;          // minimum eigenvalue threshold of the flow
    cv::TermCriteria flow_criteria{cv::TermCriteria::COUNT | cv::TermCriteria::EPS, 20, 0.03};
    double max_fb_error = 1.5;   // largest forward-backward distance in pixels
    float max_err_ratio = 2.5f;  // flow errors above this multiple of the median drop out
    // The object counts as gone, and the tracker reports it lost until restarted, when after an
    // accepted update fewer cells than min_inlier_share are inliers, or fewer than
    // min_motion_share follow the object motion, or the box looks like the first frame's scene
    // at its place more than like the object, by more than background_margin (correlation).
    double min_inlier_share = 0.35;
    double min_motion_share = 0.1;
    double background_margin = 0.25;
};

}  // namespace velmora
