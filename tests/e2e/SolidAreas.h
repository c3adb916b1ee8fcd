#pragma once
// Where a picture of a window shows solid blocks of one colour: the keys and buttons of a dialog
// whose layout the test does not know, found as the operator finds them, by their look.

#include <QImage>
#include <QRect>
#include <vector>

// The bounding boxes of the connected areas of exactly this colour (0xRRGGBB) at least
// minWidth × minHeight, whose colour fills at least half of their box (a thin frame does not),
// top to bottom, and left to right within a row of boxes that overlap vertically.
std::vector<QRect> SolidAreas(const QImage& picture, unsigned colour, int minWidth, int minHeight);

// The boxes grouped into rows (boxes whose vertical centres lie within another's height), top
// to bottom, each row left to right.
std::vector<std::vector<QRect>> RowsOf(const std::vector<QRect>& boxes);
