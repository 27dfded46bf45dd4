#pragma once
// Colours given in other models than RGB, as swatch files hold them, turned into 8-bit
// sRGB, each component rounded to nearest and kept to 0-255.
struct Rgb8Colour {
    int red = 0;
    int green = 0;
    int blue = 0;
};

// Components 0-1.
Rgb8Colour RgbFromFractions(double red, double green, double blue);
// Ink 0-1 each, 1 being full ink.
Rgb8Colour RgbFromCmyk(double cyan, double magenta, double yellow, double black);
// CIE L*a*b* under the D50 white that Adobe's files use: L 0-100, a and b about -128-127.
Rgb8Colour RgbFromLab(double lightness, double a, double b);
// Hue in degrees, saturation and brightness 0-1.
Rgb8Colour RgbFromHsb(double hue, double saturation, double brightness);
