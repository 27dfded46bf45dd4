#pragma once
// The shape tools' figures drawn on the plane without edges, with the same stepping rule,
// the same 213/256 circle and the same fill inside the closed outline as on the tile; the
// tile pixels they cover come from the plane fold.
#include "platform/screen.h"
#include "shell/editor_state.h"
#include "tile/plane_fold.h"

// A plain line, a box outline or a filled box between two plane points.
void CoverPlaneLine(TileCoverage& coverage, GridPoint from, GridPoint to, LineKind kind);
// The circle of the radius around a plane point, outlined or filled.
void CoverPlaneCircle(TileCoverage& coverage, GridPoint centre, int radius, bool filled);
