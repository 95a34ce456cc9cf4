/*
 * Turns seconds into frames at the room's current speed and does its waiting, looking and key
 * holding by running them. Keys go in through an instance that is looked up again for the release,
 * because the frames in between can change which one is there. A failed step goes through Fail,
 * which records it and returns false.
 */
#include "menu_person.h"

#include <algorithm>
#include <cmath>

#include "autoplayer_kit.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"

namespace menu_person {

namespace {

// The pace a room without the set-up object is taken to run at.
constexpr double kUsualPace = 60.0;

// The instance the keys are given through: the set-up object, or while the game is paused (which
// deactivates it) the pause control.
CInstance* Any(game_test::GameChild& game)
{
    CInstance* setUp = game.Find(game_object::obj_globalvars);
    return setUp ? setUp : game.Find(game_object::obj_pause_control);
}

}  // namespace

// At 60 frames a second a press of 0.125 s is 7.5 frames, rounded to 8. The result is at least 1,
// so even a wait of zero seconds runs a frame.
int Person::Frames(double seconds) const
{
    CInstance* any = Any(m_game);
    const double pace = any ? Builtin_Real(any, game_variable::room_speed) : kUsualPace;
    return std::max(1, int(std::lround(seconds * pace)));
}

void Person::Wait(double seconds) { m_game.RunFrames(Frames(seconds)); }

bool Person::Fail(const std::string& what)
{
    m_game.Check(false, what);
    return false;
}

// What is drawn already costs no frames but the reaction time.
bool Person::See(const std::function<bool()>& drawn, const std::string& what, double seconds)
{
    const int bound = Frames(seconds);
    int frame = 0;
    for (; frame < bound && !drawn(); ++frame) m_game.RunFrames(1);
    // Asked again because the loop stops at the bound without looking at what its last frame drew.
    if (!drawn()) return Fail(what + " is drawn within " + std::to_string(int(seconds)) + " s");
    Wait(m_reactionSeconds);
    return true;
}

void Person::Press(int32_t key)
{
    CInstance* any = Any(m_game);
    if (!any) return void(Fail("the set-up object or the pause control is there to take a key"));
    autoplayer_kit::Call(any, "keyboard_key_press", key);
    Wait(kPressSeconds);
    // The press may have changed the room; the set-up object persists across rooms.
    if ((any = Any(m_game))) autoplayer_kit::Call(any, "keyboard_key_release", key);
    m_game.RunFrames(1);
}

// The reaction time runs with the key still down. Unlike in See, running out of time records no
// failure: the caller gets false and decides.
bool Person::HoldUntil(int32_t key, const std::function<bool()>& seen, double seconds)
{
    CInstance* any = Any(m_game);
    if (!any) return Fail("the set-up object or the pause control is there to take a key");
    autoplayer_kit::Call(any, "keyboard_key_press", key);
    const int bound = Frames(seconds);
    int frame = 0;
    for (; frame < bound && !seen(); ++frame) m_game.RunFrames(1);
    const bool saw = seen();
    if (saw) Wait(m_reactionSeconds);
    if ((any = Any(m_game))) autoplayer_kit::Call(any, "keyboard_key_release", key);
    m_game.RunFrames(1);
    return saw;
}

bool Person::MoveHighlight(int32_t key, const std::function<double()>& highlighted, double wanted, const std::string& what,
                           int mostPresses)
{
    for (int presses = 0; presses < mostPresses; ++presses) {
        if (highlighted() == wanted) return true;
        const double before = highlighted();
        Press(key);
        // Waiting for the change keeps one press from being counted against a highlight that has
        // yet to move.
        if (!See([&] { return highlighted() != before; }, what + ": the highlight moving off " + std::to_string(int(before))))
            return false;
    }
    // The loop looks only before a press, so the last press is judged here.
    return highlighted() == wanted || Fail(what + ": the highlight reaches " + std::to_string(int(wanted)));
}

}  // namespace menu_person
