#pragma once
// The repeat layouts as they are defined, written out plainly for X, Y from 0 on, to check
// the converter's sheets and the window's view against.
#include "tile/repeat_layouts.h"

struct FormulaPixel {
    int x, y;
};

inline FormulaPixel LayoutFormula(RepeatLayout layout, int X, int Y) {
    const auto mod20 = [](int v) { return (v % 20 + 20) % 20; };
    switch (layout) {
    case RepeatLayout::Brick:
        return {mod20(X - 10 * (Y / 20)), Y % 20};
    case RepeatLayout::HalfDrop:
        return {X % 20, mod20(Y - 10 * (X / 20))};
    case RepeatLayout::Mirror:
        return {X / 20 % 2 == 0 ? X % 20 : 19 - X % 20, Y / 20 % 2 == 0 ? Y % 20 : 19 - Y % 20};
    case RepeatLayout::Grid:
        break;
    }
    return {X % 20, Y % 20};
}

inline const RepeatLayout everyRepeatLayout[] = {RepeatLayout::Grid, RepeatLayout::Brick,
                                                 RepeatLayout::HalfDrop, RepeatLayout::Mirror};
