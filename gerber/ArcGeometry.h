#pragma once
// The geometry of Gerber arcs that the load and the print share, so that a
// sheet shows the same arc as the screen: the centre of a quarter-circle
// arc and the sweep and fineness of an arc inside a region.
#include "core/Document.h"

namespace korvane {

// The centre of a quarter-circle arc (G74) from `from` to `to`: the one of
// the four centres the offsets' sizes allow that turns the arc the right
// way. In the drawing's frame (board Y negated); the signs of i and j are
// ignored, as the format says.
Point quarterCircleCentre(Point from, Point to, double i, double j, bool clockwise);

// The signed sweep in radians (counter-clockwise positive, board frame) of
// an arc from angle a0 to a1. Multi-quadrant (G75): a start on the end is a
// full circle. Quarter-circle (G74): at most 90 degrees, and nothing when
// the start is the end or no such sweep reaches the end.
double arcSweep(double a0, double a1, bool startIsEnd, bool clockwise, bool multiQuadrant);

// How many straight pieces keep an arc of this radius and sweep within
// `tolerance` of the curve: at least one, at most `maxPieces`.
int arcPieces(double radius, double sweep, double tolerance, int maxPieces);

}  // namespace korvane
