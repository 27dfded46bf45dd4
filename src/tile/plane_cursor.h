#pragma once
// A point that the arrows move over the plane while a repeat is in force (a line's
// endpoint, a grab's corner), with the tile cursor standing on the tile pixel it shows.
#include "shell/editor_state.h"

// The tile pixel the plane point shows; with no repeat the point itself.
GridPoint TileCursorOver(GridPoint point);

// The arrow in lastKey moves `point` one plane pixel. Past the plane's reachable edge, or
// where `allowed` (if given) refuses the new place, the key beeps and nothing moves;
// otherwise the tile cursor, its outline and its readout follow onto the pixel the point
// shows. True when the point moved.
bool MovePointOnPlane(GridPoint& point, bool (*allowed)(GridPoint moved) = nullptr);
