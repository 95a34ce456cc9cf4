#pragma once
// The room area a wall record of a wall controller covers, as the controller draws it: a square from
// its corner, a circle about its centre, a triangle from its apex to the two corners its type turns
// it to. Records of the kinds the controller does not draw stand for their cell.
namespace wall_areas {

enum WallKind : int { kSmallCircle = 1, kLargeCircle = 2, kFirstTriangle = 3, kLastTriangle = 6, kSquare = 33 };

// Whether the wall controller draws records of this type.
bool DrawnByTheController(int type);

struct Area {
    double left, top, right, bottom;
};

Area AreaOf(int type, double x, double y);

}  // namespace wall_areas
