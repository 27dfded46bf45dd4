#include "tile/plane_cursor.h"

#include <algorithm>
#include <string>

#include "platform/host.h"
#include "platform/keyboard.h"
#include "tile/plane_fold.h"
#include "tile/zoom_view.h"

GridPoint TileCursorOver(GridPoint point) {
    TilePixel pixel;
    if (!TileOfPlanePixel(point.x, point.y, pixel))
        return point;
    return {int16_t(pixel.x), int16_t(pixel.y)};
}

bool MovePointOnPlane(GridPoint& point, bool (*allowed)(GridPoint moved)) {
    GridPoint moved = point;
    const std::string& key = editor.lastKey;
    if (key == KeyUp)
        --moved.y;
    else if (key == KeyDown)
        ++moved.y;
    else if (key == KeyLeft)
        --moved.x;
    else if (key == KeyRight)
        ++moved.x;
    else
        return false;
    if (std::min(moved.x, moved.y) < FirstReachablePlanePixel ||
        std::max(moved.x, moved.y) > LastReachablePlanePixel || (allowed && !allowed(moved))) {
        HostBeep();
        return false;
    }
    DrawTileCursor(19);
    point = moved;
    editor.cursor = TileCursorOver(moved);
    DrawTileCursor(40);
    ShowCursorInfo();
    return true;
}
