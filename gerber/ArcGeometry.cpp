#include "gerber/ArcGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace korvane {

Point quarterCircleCentre(Point from, Point to, double i, double j, bool clockwise)
{
    const double I = std::abs(i), J = std::abs(j);
    const double dx = to.x - from.x, dy = to.y - from.y;
    if (J == 0)
        return {dx >= 0 ? from.x + I : from.x - I, from.y};
    if (I == 0)
        return {from.x, dy > 0 ? from.y + J : from.y - J};
    if (dx > 0 && dy > 0)
        return clockwise ? Point{from.x - I, from.y + J} : Point{from.x + I, from.y - J};
    if (dx > 0 && dy < 0)
        return clockwise ? Point{from.x + I, from.y + J} : Point{from.x - I, from.y - J};
    if (dx < 0 && dy > 0)
        return clockwise ? Point{from.x - I, from.y - J} : Point{from.x + I, from.y + J};
    return clockwise ? Point{from.x + I, from.y - J} : Point{from.x - I, from.y + J};
}

double arcSweep(double a0, double a1, bool startIsEnd, bool clockwise, bool multiQuadrant)
{
    constexpr double TwoPi = 2 * std::numbers::pi;
    constexpr double QuarterTurn = std::numbers::pi / 2 + 1e-9;
    if (startIsEnd)
        return multiQuadrant ? (clockwise ? -TwoPi : TwoPi) : 0;
    // Two distinct points at one angle (the end off the circle) sweep
    // nothing rather than a whole circle.
    double sweep = a1 - a0;
    if (clockwise) {
        while (sweep >= 0)
            sweep -= TwoPi;
        if (sweep <= -TwoPi)
            sweep += TwoPi;
    } else {
        while (sweep <= 0)
            sweep += TwoPi;
        if (sweep >= TwoPi)
            sweep -= TwoPi;
    }
    if (!multiQuadrant && std::abs(sweep) > QuarterTurn) {
        sweep = clockwise ? sweep + TwoPi : sweep - TwoPi;
        if (std::abs(sweep) > QuarterTurn)
            sweep = 0;
    }
    return sweep;
}

int arcPieces(double radius, double sweep, double tolerance, int maxPieces)
{
    if (!(radius > tolerance))
        return 1;
    const double step = 2 * std::acos(1 - tolerance / radius);
    if (!std::isfinite(step) || step <= 0)
        return 1;
    return static_cast<int>(std::clamp(std::ceil(std::abs(sweep) / step), 1.0, double(maxPieces)));
}

}  // namespace korvane
