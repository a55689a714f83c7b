#pragma once
// Which of a text's two position properties the host takes, by alignment code (left 0, center 1, right 2,
// aligned 3, middle 4, fit 5, top-left 6 to bottom-right 14). InsertionPoint positions left, aligned and fit
// texts; for every other alignment the host computes it and ignores a new value. TextAlignmentPoint positions
// every alignment but left; a left text reports it as 0,0,0 and ignores a new value. Aligned and fit texts run
// from one point to the other, so only moving both moves the text without stretching it.
#include "host/automation.h"

namespace qv::host {

constexpr int kAlignmentLeft = 0;
constexpr int kAlignmentAligned = 3;
constexpr int kAlignmentFit = 5;

constexpr bool insertionPointPositions(int alignment) {
    return alignment == kAlignmentLeft || alignment == kAlignmentAligned || alignment == kAlignmentFit;
}

constexpr bool alignmentPointPositions(int alignment) {
    return alignment != kAlignmentLeft;
}

// Aligned and fit texts are stretched between their two points rather than carried by one of them.
constexpr bool spansBothPoints(int alignment) {
    return alignment == kAlignmentAligned || alignment == kAlignmentFit;
}

constexpr int kAlignmentCenter = 1;

// The point that finds a text's cell and places a copy of it: the alignment point of a centred text, the insertion
// point of every other. A left text has no alignment point to read, and the alignment point of a right or middle
// text often lies on the ruling line its text runs up to, in no cell at all, while its insertion point, where the
// text begins, lies inside the cell. An edit can move that start out of the cell; the update says so.
inline Point anchorPoint(Text& text, int alignment) {
    return alignment == kAlignmentCenter ? text.TextAlignmentPoint() : text.InsertionPoint();
}

} // namespace qv::host
