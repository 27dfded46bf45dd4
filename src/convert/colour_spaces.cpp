#include "convert/colour_spaces.h"

#include <algorithm>
#include <cmath>

namespace {

int Component(double fraction) {
    if (!(fraction > 0)) // NaN too
        return 0;
    return int(std::lround(std::min(fraction, 1.0) * 255));
}

// sRGB's transfer curve, from linear light.
double Encoded(double linear) {
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

double LabInverse(double t) {
    constexpr double delta = 6.0 / 29.0;
    return t > delta ? t * t * t : 3 * delta * delta * (t - 4.0 / 29.0);
}

} // namespace

Rgb8Colour RgbFromFractions(double red, double green, double blue) {
    return {Component(red), Component(green), Component(blue)};
}

Rgb8Colour RgbFromCmyk(double cyan, double magenta, double yellow, double black) {
    const double white = 1 - std::clamp(black, 0.0, 1.0);
    return RgbFromFractions((1 - std::clamp(cyan, 0.0, 1.0)) * white,
                            (1 - std::clamp(magenta, 0.0, 1.0)) * white,
                            (1 - std::clamp(yellow, 0.0, 1.0)) * white);
}

Rgb8Colour RgbFromLab(double lightness, double a, double b) {
    const double fy = (lightness + 16) / 116;
    const double x = 0.96422 * LabInverse(fy + a / 500);
    const double y = LabInverse(fy);
    const double z = 0.82521 * LabInverse(fy - b / 200);
    // XYZ under D50 to linear sRGB, with the Bradford adaptation to sRGB's D65 folded in.
    const double red = 3.1338561 * x - 1.6168667 * y - 0.4906146 * z;
    const double green = -0.9787684 * x + 1.9161415 * y + 0.0334540 * z;
    const double blue = 0.0719453 * x - 0.2289914 * y + 1.4052427 * z;
    return RgbFromFractions(Encoded(std::max(red, 0.0)), Encoded(std::max(green, 0.0)),
                            Encoded(std::max(blue, 0.0)));
}

Rgb8Colour RgbFromHsb(double hue, double saturation, double brightness) {
    const double h = std::fmod(std::fmod(hue, 360) + 360, 360) / 60;
    const double s = std::clamp(saturation, 0.0, 1.0);
    const double v = std::clamp(brightness, 0.0, 1.0);
    const int sector = int(h) % 6;
    const double f = h - std::floor(h);
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
    case 0:
        return RgbFromFractions(v, t, p);
    case 1:
        return RgbFromFractions(q, v, p);
    case 2:
        return RgbFromFractions(p, v, t);
    case 3:
        return RgbFromFractions(p, q, v);
    case 4:
        return RgbFromFractions(t, p, v);
    default:
        return RgbFromFractions(v, p, q);
    }
}
