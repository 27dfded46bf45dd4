#include "tile/pixel_tools.h"

void HandleEditKeys() {}
void InvertTile() {}
