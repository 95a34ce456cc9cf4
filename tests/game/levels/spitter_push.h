#pragma once
// The automatic player's way with the spitters of the hard game: a spitter that has crawled out to
// the end of its spiral is pushed back along it by the colliders the hard body drops behind it
// (one every ninth step), and shoots at the hard body from its nest while it is pushed. The hard
// body drops each collider on the spiral just ahead of the spitter's way home and waits out of
// the shots' way in between.
#include "autoplayer_kit.h"
#include "body_moves.h"
#include "game/game_child.h"

class CInstance;

namespace spitter_push {

// Moves the hard body for one frame when a spitter waits to be pushed home (true), or does nothing
// (false).
bool PushSpittersHome(game_test::GameChild& game, CInstance* hardBody, const level_play::BodyMoves& moves);

// The spitters still alive (they are counted among the level's walls until their death).
bool SpittersLeft(game_test::GameChild& game);

}  // namespace spitter_push
