#pragma once
// The automatic player's way with the seekers of the hard game: a seeker is a lethal circle that
// chases the hard body, and the head must stay inside it. The hard body waits just beyond the
// circle's rim on the side of the head's next wall, so that the circle, coming after it, carries
// the head there.
#include <functional>
#include <optional>

#include "autoplayer_kit.h"
#include "game/game_child.h"

class CInstance;

namespace seeker_lead {

// The seekers' objects, by name.
extern const char* const kSeekerNames[3];

bool SeekersPresent(game_test::GameChild& game);

// Moves the hard body for one frame when a seeker is there (true), or does nothing (false).
// `headGoal` is where the head is going; `glide` takes a body one safe step towards a point.
bool LeadSeekers(game_test::GameChild& game, CInstance* hardBody, std::optional<autoplayer_kit::Point> headGoal,
                 const std::function<bool(CInstance*, autoplayer_kit::Point)>& glide);

}  // namespace seeker_lead
