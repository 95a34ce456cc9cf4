#pragma once
// The automatic player's way with the spitters of the hard game: a spitter that has crawled out to
// the end of its spiral is pushed back along it by the colliders the hard body drops behind it
// (one every ninth step), and shoots at the hard body from its nest while it is pushed. The hard
// body drops each collider on the spiral just ahead of the spitter's way home and waits out of
// the shots' way in between.
// A player that knows only the screen goes by where each spitter and its nest (the box drawn round
// its spiral's middle) are drawn, seen a reaction time late, and by the spiral drawn: a spitter it
// has seen come to a stop out along its spiral, or go back along it, waits to be pushed; it is
// pushed from where the spitter has got to since, on the spiral the spitter is drawn on. Such a
// player does not know when the next collider falls: it brings the hard body onto the spiral
// there, holds it there a while, and draws back out of the shots' way.
#include <map>
#include <optional>
#include <vector>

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

// What a person sees of the spitters, frame by frame.
class SpitterSight {
public:
    // `reactionFrames`: how late the person sees.
    explicit SpitterSight(int reactionFrames) : m_late(reactionFrames) {}

    // After each frame: where each spitter is drawn, how far along its spiral that is, and its nest.
    void Look(game_test::GameChild& game);

    struct Seen {
        int32_t id;
        autoplayer_kit::Point nest;
        double along;        // the share of the spiral from its middle, as seen a reaction time ago
        double alongBefore;  // the same a moment before that
        double alongEarlier; // the same a reaction time before that
    };
    // The spitters as seen a reaction time ago (those seen for long enough).
    std::vector<Seen> SeenLate() const;

    // Of those, the first that waits to be pushed home.
    std::optional<Seen> Waiting() const;

    // The point of the drawn spiral of the nest at that share of it.
    autoplayer_kit::Point OnTheSpiral(autoplayer_kit::Point nest, double along) const;

    // The hard body's moves for a spitter seen waiting.
    bool Push(CInstance* hardBody, const level_play::BodyMoves& moves);

private:
    struct Sample {
        autoplayer_kit::Point nest;
        double along;
    };
    int m_late;
    int m_frame = 0;
    std::map<int32_t, std::vector<Sample>> m_samples;  // by id, one a frame
    std::vector<autoplayer_kit::Point> m_spiral;       // the spiral drawn, from its middle outwards
    enum class Phase { Coming, Holding, DrawingBack } m_phase = Phase::Coming;
    int m_phaseFrames = 0;
};

}  // namespace spitter_push
