#pragma once
// The circle tool.

void CircleTool();
void RenderCirclePreview();
