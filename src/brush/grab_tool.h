#pragma once
// G in EditMode at the main loop: the tool that takes a rectangle of the tile into the
// brush. The tile cursor's pixel is one corner; the arrows move the other, over the plane
// while a repeat is in force (a rectangle may cross the seams) and over the tile without
// one, never to a rectangle wider or taller than 20. The magnified view marks the cells
// the rectangle reads, the tool list its size. Enter takes the rectangle into the brush,
// Esc leaves the brush as it was, X asks to quit; other keys do nothing. Either end puts
// the tile cursor back on the first corner and the screen back as it was before G, with
// the brush's cells showing the brush.
void GrabTool();
