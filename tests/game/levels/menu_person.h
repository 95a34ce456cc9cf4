#pragma once
// A person at the game's screens: they look until what they wait for is drawn, react a reaction
// time later and press a key for as long as a press lasts, through the game's own key messages,
// every frame at the room's pace. The menus, selects and the editor are walked this way.
#include <cstdint>
#include <functional>
#include <string>

#include "game/game_child.h"
#include "game/levels/level_autoplayer.h"

namespace menu_person {

// A key pressed and let go again: an eighth of a second down.
constexpr double kPressSeconds = 0.125;
// How long a person looks for what a screen is to show before they give up.
constexpr double kLookSeconds = 10.0;

class Person {
public:
    explicit Person(game_test::GameChild& game, double reactionSeconds = level_play::kNewPlayersReactionSeconds)
        : m_game(game), m_reactionSeconds(reactionSeconds)
    {
    }

    // Runs frames until `drawn` holds, then the reaction time; false, with a failure naming
    // `what`, when it does not hold within `seconds`.
    bool See(const std::function<bool()>& drawn, const std::string& what, double seconds = kLookSeconds);
    // The key down for a press's length, then up.
    void Press(int32_t key);
    // Presses the key until the drawn highlight `highlighted` shows `wanted`, looking after each
    // press until the highlight has moved; false, with a failure, when it does not get there
    // within `mostPresses` presses.
    bool MoveHighlight(int32_t key, const std::function<double()>& highlighted, double wanted, const std::string& what,
                       int mostPresses = 12);
    // Holds the key down until `seen` has held for a reaction time (or `seconds` have run), then
    // lets it go; whether `seen` held.
    bool HoldUntil(int32_t key, const std::function<bool()>& seen, double seconds = kLookSeconds);
    // Runs the frames of that many seconds at the current room's pace.
    void Wait(double seconds);
    int Frames(double seconds) const;

    game_test::GameChild& Game() { return m_game; }

private:
    bool Fail(const std::string& what);
    game_test::GameChild& m_game;
    double m_reactionSeconds;
};

}  // namespace menu_person
