#pragma once
// The screen services: graphics mode, text grid, lines, boxes and pixels.
#include <string_view>

enum LineKind { PlainLine, BoxOutline, FilledBox };

constexpr int TextRows = 25;
constexpr int TextColumns = 40;

void EnterGraphicsMode();
void ClearScreen();
void Locate(int row, int column);
void SetTextColour(int colour);
void PrintText(std::string_view text, bool newLine);
void DrawLine(int x1, int y1, int x2, int y2, int colour, LineKind kind);
void SetPixel(int x, int y, int colour);
int GetPixel(int x, int y);

// Where the next character goes and in which colour.
int TextRow();
int TextColumn();
int TextColour();
// Moves the text cursor to column 1 of the next row; on row 25 it stays on row 25.
void NewLine();
