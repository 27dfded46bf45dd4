#include "shapes/line_tool.h"

void LineTool() {}
void RenderLinePreview() {}
void EndShape() {}
