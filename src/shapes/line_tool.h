#pragma once
// The line and box tool, and EndShape, which ends both shape tools.

void LineTool();
void RenderLinePreview();
void EndShape();
