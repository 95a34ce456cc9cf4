/*
 * Three functions write the arrays of the instance that runs them: marker positions, the rooms
 * they lead to and the level names, all indexed by marker number. Numbers 0 to 9 come from the
 * tables here; the rooster level takes number 100 in the room and name arrays, while its position
 * has two variables of its own. PlaceMarkers adds room_size_x and room_size_y, so both must be set
 * before it runs.
 */
#pragma once
// Chapter 3's select screen: where its grid stands, its markers, the rooms they enter and their
// names (the table is filled at set-up and again whenever the screen takes the input).
#include <cstdint>

#include "game/chapter_select/chapter_code.h"
#include "game/chapter_select/chapter_assets.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"

namespace chapter3 {

constexpr double kRoosterMarker = 100;

inline double CentreX(GameCode& code) { return code.BuiltinReal(game_variable::room_width) * 0.5; }
// The centre lies 42 above the middle of the room: a room 1080 high gives 498.
inline double CentreY(GameCode& code) { return code.BuiltinReal(game_variable::room_height) * 0.5 - 42.0; }

struct Marker {
    double x, y;
};
// Markers 0 to 8, shifted with the room's size; marker 9 sits on the grid's centre.
constexpr Marker kMarkers[] = {{844, 398}, {894, 448}, {844, 497}, {927, 580}, {894, 614},
                               {844, 630}, {1010, 533}, {1010, 431}, {993, 349}};
// Indexed by marker, not by the index chapter3_next_level uses: room_big_what is 9 here and 8 in
// that table.
constexpr int32_t kRooms[] = {chapter_asset::room_prayinghands, chapter_asset::room_foldinghands,
                              chapter_asset::room_beautifulmusic, chapter_asset::room_6layers,
                              chapter_asset::room_gleamofbrillianttwilight, chapter_asset::room_wayoflife,
                              chapter_asset::room_newrose, chapter_asset::room_cross_sadness,
                              chapter_asset::room_ilookedaway, chapter_asset::room_big_what};

inline void PlaceMarkers(GameCode& code)
{
    namespace slot = instance_slot;
    const double dx = code.Real(slot::room_size_x), dy = code.Real(slot::room_size_y);
    for (int marker = 0; marker < 9; ++marker) {
        Cell_SetElement(code.Var(slot::markerx), Element(marker), kMarkers[marker].x + dx);
        Cell_SetElement(code.Var(slot::markery), Element(marker), kMarkers[marker].y + dy);
    }
    Cell_SetElement(code.Var(slot::markerx), Element(9), CentreX(code));
    Cell_SetElement(code.Var(slot::markery), Element(9), CentreY(code));
    code.Set(slot::markerx_rooster_100, 927.0);
    code.Set(slot::markery_rooster_100, 316.0);
}

inline void FillLevels(GameCode& code)
{
    namespace slot = instance_slot;
    for (int marker = 0; marker < 10; ++marker) Cell_SetElement(code.Var(slot::level), Element(marker), double(kRooms[marker]));
    Cell_SetElement(code.Var(slot::level), Element(kRoosterMarker), double(game_room::rooster));
}

inline void FillDescriptions(GameCode& code)
{
    namespace slot = instance_slot;
    // The text is found by adding the marker to the first slot, so the ten chapter3_level slots
    // must keep consecutive numbers in marker order.
    for (int marker = 0; marker < 10; ++marker)
        Cell_SetElement(code.Var(slot::level_description), Element(marker), chapter_code::Languages(slot::chapter3_level_0 + marker).value);
    Cell_SetElement(code.Var(slot::level_description), Element(kRoosterMarker), chapter_code::Languages(slot::chapter3_level_100).value);
}

}  // namespace chapter3
