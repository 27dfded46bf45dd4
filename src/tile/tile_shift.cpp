#include "tile/tile_shift.h"

void HandleTileShiftKeys() {}
