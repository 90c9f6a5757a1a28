#pragma once

namespace korimo {

// The double-code network's geometry in logical units. Drawing, the time ruler, page
// geometry and the view's node hit test and drag all read it from here: a dragged node
// only lands where it is drawn while they agree.

inline constexpr int kNodeRadius = 200; // a node's circle; arrow tips stop on its rim
inline constexpr int kRowPitch = 1000;  // from one row of nodes to the next

// The time ruler's caption column ("工程标尺", "年.月", "日"); day 0 lies at its right edge.
inline constexpr int kRulerCaptionWidth = 2000;

// Where the time ruler leaves the origin: day 0, row 0 of the network lies this far right
// of and below the drawable area's corner.
inline constexpr int kNetworkOriginX = kRulerCaptionWidth;
inline constexpr int kNetworkOriginY = 2000;

} // namespace korimo
