/*
 * Fixed asset indices, handed to the runtime as plain numbers, so each must match the asset's
 * place in the game's data. chapter_slots.h defines the same names in the same namespace: one
 * source file cannot include both, and a changed number has to be changed in both.
 */
#pragma once
// The assets the chapter select's code names that the shared index list (asset_indices.inc) does
// not carry.
#include <cstdint>

namespace chapter_asset {

constexpr int32_t obj_softgame_chapter1_select = 104;
constexpr int32_t obj_softgame_chapter2_select = 105;
constexpr int32_t obj_softgame_chapter3_gridcollision = 107;
constexpr int32_t obj_softgame_chapter3_gridcollision_rooster = 108;
// 0 is a real index here, not a sign for "no shader".
constexpr int32_t shd_invert = 0;
// The rooms from here to room_big_what run from 54 to 63 without a gap, in the order of chapter
// 3's markers 0 to 9.
constexpr int32_t room_prayinghands = 54;
constexpr int32_t room_foldinghands = 55;
constexpr int32_t room_beautifulmusic = 56;
constexpr int32_t room_6layers = 57;
constexpr int32_t room_gleamofbrillianttwilight = 58;
constexpr int32_t room_wayoflife = 59;
constexpr int32_t room_newrose = 60;
constexpr int32_t room_cross_sadness = 61;
constexpr int32_t room_ilookedaway = 62;
constexpr int32_t room_big_what = 63;
constexpr int32_t room_thunder = 124;
constexpr int32_t spr_chapter3_grid_rooster = 162;
constexpr int32_t spr_chapter3_island = 163;
constexpr int32_t spr_chapter3_levelmarker = 164;
constexpr int32_t spr_chapter3_underlay = 165;
constexpr int32_t snd_heartsound = 81;
constexpr int32_t snd_thunder = 83;
constexpr int32_t snd_rain = 84;
constexpr int32_t spr_levelmarker_played = 110;
constexpr int32_t spr_chapter2_levelmarker = 111;

}  // namespace chapter_asset
