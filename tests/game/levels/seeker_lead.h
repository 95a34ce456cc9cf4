#pragma once
// The automatic player's way with the seekers of the hard game: a seeker is a lethal circle that
// chases the hard body, and the head must stay inside it. The hard body waits just beyond the
// circle's rim on the side of the head's next wall, so that the circle, coming after it, carries
// the head there.
#include <optional>

#include "autoplayer_kit.h"
#include "body_moves.h"
#include "game/game_child.h"

class CInstance;

namespace seeker_lead {

// The seekers' objects, by name.
extern const char* const kSeekerNames[3];

bool SeekersPresent(game_test::GameChild& game);

// Moves the hard body for one frame when a seeker is there (true), or does nothing (false).
// `headGoal` is where the head is going.
bool LeadSeekers(game_test::GameChild& game, CInstance* hardBody, std::optional<autoplayer_kit::Point> headGoal,
                 const level_play::BodyMoves& moves);

}  // namespace seeker_lead
