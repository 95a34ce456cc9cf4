#pragma once
// Four movement keys held as a person's keyboard holds them: each goes down when the player starts
// to hold it and up when the player lets it go, through the game's own key messages, so that the
// game's input handling moves the body as it moves a player's.
#include <cstdint>
#include <optional>

#include "autoplayer_kit.h"
#include "game/game_child.h"
#include "game/player_bodies/input_codes.h"

class CInstance;

namespace held_keys {

// A body's keys for left, up, right and down.
struct KeySet {
    int32_t left, up, right, down;
};
constexpr KeySet kArrows = {player_bodies::vk_left, player_bodies::vk_up, player_bodies::vk_right, player_bodies::vk_down};
constexpr KeySet kWasd = {player_bodies::key_a, player_bodies::key_w, player_bodies::key_d, player_bodies::key_s};

// Which way a body is steered along each axis: -1, 0 or 1 (left/up negative).
struct Way {
    int x = 0, y = 0;
    bool Any() const { return x != 0 || y != 0; }
};

// How far a held key moves the body in a frame, as the game's steps move it.
double Step(CInstance* body);

// The way the keys take a body towards `to`: each axis held while the way along it is more than
// half the body's step.
Way Towards(CInstance* body, autoplayer_kit::Point to, double step);

// Where one frame's step of a held way takes a body whose keys move it `step` pixels: the game moves
// a body held diagonally by the diagonal share of its step along each axis.
autoplayer_kit::Point Landing(CInstance* body, Way way, double step);

class HeldKeys {
public:
    explicit HeldKeys(KeySet keys) : m_keys(keys) {}
    // Holds the keys of `way` (the others up).
    void Hold(game_test::GameChild& game, Way way);
    void Release(game_test::GameChild& game) { Hold(game, {}); }
    Way Held() const { return m_held; }

private:
    void Key(CInstance* any, int32_t key, bool& down, bool wanted);
    KeySet m_keys;
    Way m_held;
    bool m_down[4] = {false, false, false, false};
};

}  // namespace held_keys
