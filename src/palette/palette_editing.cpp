#include "palette/palette_editing.h"

void HandlePaletteEditKeys() {}
