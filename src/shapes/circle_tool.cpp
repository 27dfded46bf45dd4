#include "shapes/circle_tool.h"

void CircleTool() {}
void RenderCirclePreview() {}
