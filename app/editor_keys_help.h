#pragma once
// The editor's keys in brief, for the --help of the programs that run it.

inline constexpr char EditorKeysHelp[] = R"(Keys (letters with or without Shift):
  C, E, Tab         palette mode, edit mode, the other mode
  A, B              line and box tool, circle tool
  D, R, W           pixel tool: Dropper, Replace, Draw
  M, N              current colour one up, one down
  X                 quit (asks first; nothing is saved)
  arrows            move the palette cursor (palette mode), the tile cursor (edit mode)
  Space             take the colour (palette mode), apply the pixel tool (edit mode)
  I                 invert the palette (palette mode), the tile (edit mode)
  L, S              load, save the palette (palette mode), the picture (edit mode)
  Ctrl+Z, Ctrl+Y    undo, redo
  Ctrl+arrows       shift the tile one pixel, wrapping (edit mode)
  Ctrl+Home         shift the tile by half both ways (edit mode)
  Ins, Del          red of the current colour one up, one down
  Home, End         green one up, one down
  PgUp, PgDn        blue one up, one down
  F5                copy the current colour to the entry under the palette cursor
  F6                ramp from the current colour to the entry under the palette cursor
  F7                cycle the range from the current colour to the entry under the
                    palette cursor, or stop cycling it (palette mode)
  F8                next rate of the range holding the current colour (palette mode)
  F9                pause or resume colour cycling
  T                 repeat that drawing goes through: none, grid, brick, half-drop, mirror
  K                 symmetry: none, left-right, top-bottom, four-way, eight-way
  F                 fill the region under the tile cursor (edit mode)
  V, U, O           flip left to right, upside down; turn a quarter clockwise (edit mode)
  G                 grab a rectangle of the tile into the brush (edit mode)
  Ctrl+C            take the whole tile into the brush (edit mode)
  P, Ctrl+V         stamp the brush at the tile cursor (edit mode)
Line tool: arrows move the endpoint (through a repeat: over the tile and a copy's
  width around it), B box, F filled box, S other endpoint.
Circle tool: arrows move the centre, + and - the radius, F filled.
Both tools: Enter applies, Esc cancels.
Grab: the tile cursor is one corner, arrows move the other (through a repeat: over the
  tile and a copy's width around it), up to 20x20; Enter takes it, Esc cancels.
Name prompt: type the name, Enter takes it, an empty name cancels, Ctrl+C ends the program.
)";
