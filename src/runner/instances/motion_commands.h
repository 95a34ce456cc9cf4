#pragma once
// Moving instances: snapping to a grid, wrapping around the room, heading for a point, stepping
// until contact or until free, and bouncing. "Free" is place_empty (no instance at all) when
// `all` is set, else place_free (no solid instance).
class CInstance;

// move_snap: each coordinate to the nearest multiple (halves to even) of a positive snap.
void Command_Snap(CInstance& instance, double hsnap, double vsnap);
// action_wrap: an instance moving out over an edge of the room comes back over the other edge.
void Command_Wrap(CInstance& instance, bool horizontal, bool vertical);
// move_towards_point: heads for (x, y) at the given speed.
void Command_MoveTowardsPoint(CInstance& instance, float x, float y, float speed);
// move_contact_all, move_contact_solid: steps of one pixel in the direction (degrees) while the
// next position is free, at most round(maximum) steps, or 1000 when maximum <= 0; nothing when
// the instance is not free where it stands.
void Command_MoveContact(CInstance& instance, float direction, float maximum, bool all);
// move_outside_all, move_outside_solid: steps of one pixel while the position is not free, at most
// as many as move_contact takes; whether it ends free.
bool Command_MoveOutside(CInstance& instance, float direction, float maximum, bool all);
// move_bounce_all, move_bounce_solid, action_bounce.
void Command_MoveBounce(CInstance& instance, bool precise, bool all);
