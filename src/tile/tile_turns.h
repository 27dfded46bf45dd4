#pragma once
// Variants of the tile in one key each, in EditMode at the main loop: V flips it left to
// right, U turns it upside down, O turns it a quarter clockwise.

enum class TileTurn { LeftToRight, UpsideDown, QuarterClockwise };

void HandleTileTurnKeys();
// Turns or flips the Tile and shows it as a loaded picture is shown; the tile cursor stays.
void TurnTile(TileTurn turn);
