#pragma once
// Whether a level is fair to a person: nothing that can hurt the head may reach it within a
// person's reaction time of appearing, with the head where it stood when the threat appeared. The
// watch runs beside a level's play, frame after frame, and asks for each threat as it appears
// (an enemy, a turret, a lethal line or orb that a layer or a spawn brings) whether it would have
// reached a head that stayed where it was:
// - a threat that moves on its own way (a line that turns, an orb, a path enemy) reaches it when its
//   shape comes within the head's box of that place;
// - a threat that chases the head (a hunter, a tracker) reaches it when the way it travels in that
//   time is as long as its gap to that place;
// - a shooter reaches it with a shot fired in that time: a shot of the pool taken as aimed at that
//   place at its top speed, a homing shot of its own (a hunter's) when the way it flies is as long
//   as its gap to that place;
// - a seeker (a circle the head must stay inside, chasing the hard body) reaches it when, growing
//   and then fleeing the head at its top speed, its rim passes that place, or when, coming straight
//   at a hard body that stays where it was, it takes that body into its disc;
// - a circle that grows on the head reaches a hard body that stays where it was when its disc,
//   grown in that time, comes over that body;
// - the circle midway between the bodies reaches them when they stand too far apart for it to hold.
// The hard body, where it stood when the threat appeared, is watched the same way against what can
// pop it: the lines and the orbs by their shape, the threats that chase it by the way they travel,
// and every threat's shots (the hunters, turtles and trackers of the head are its prey, not its
// harm). An electric fence fires only once a body has touched it: one that comes where a body
// already touches what sets it off (or that comes warming up) fires within the time, and reaches
// every body standing where its discharge comes.
// The rings that hold the bodies by where they stand, a seeker's spoke and the turning crosses are
// watched by the ring watch (threat_watch_rings.h).
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "autoplayer_kit.h"
#include "game/game_child.h"
#include "threat_watch_rings.h"

namespace level_play {

// What a person needs to see a new threat and get out of its way.
constexpr double kSecondsToReactToAThreat = 1.5;

// How a threat hurts the head: its shape (a line, an orb), its body as it chases the head, its
// middle (a turtle), only by its shots (a turret, which pushes the head out of its box), or by
// leaving the head outside its circle (a seeker, which also pops a hard body it takes into it), or
// by popping the hard body its disc takes in (a circle that grows on the head), or by leaving
// either body outside it (the circle midway between them).
enum class Harm { Shape, Chases, TurtleMiddle, ShotsOnly, HoldsTheHead, KeepsOutTheHardBody, HoldsBothBodies };

// How a threat pops the hard body: not at all (or no hard body was there), by its shape, by its
// body or what it lays as it chases the hard body, or only by its shots.
enum class HardBodyHarm { None, Shape, Chases, ShotsOnly };

class ThreatWatch {
public:
    explicit ThreatWatch(game_test::GameChild& game) : m_game(game), m_rings(game) {}

    // After each frame of play.
    void Frame();

    // One line for each threat that reached the place it found the head at, within the time.
    const std::vector<std::string>& Unfair() const { return m_unfair; }
    // The layer running when the first threat appeared (-1 while none has).
    int FirstThreatLayer() const { return m_firstThreatLayer; }
    // One line for each threat seen: where and in which layer it appeared, and the head's place.
    const std::vector<std::string>& Seen() const { return m_seen; }

private:
    struct Watched {
        std::string name;
        int seenAt;          // the frame it appeared
        autoplayer_kit::Point head;  // the head's place then
        autoplayer_kit::Point start;  // the threat's place then
        autoplayer_kit::Point last;   // its place in the frame before
        double travelled = 0;
        double radius = 0;   // the largest half size its box has had
        Harm harm = Harm::Shape;
        bool poolShots = true;  // the pool's shots near it are its
        bool isShot = false;    // a shot of its own (an instance), watched for its shooter's time
        bool ended = false;
        autoplayer_kit::Point hardBody{};  // the hard body's place when it appeared
        HardBodyHarm hardBodyHarm = HardBodyHarm::None;
    };

    void SeeNewThreats(CInstance* head);
    void FollowThreats(int frames);
    void SeeNewShots(int frames);
    void SeeNewShotInstances();
    // The watched threat nearest a shot that has just been fired, or null.
    Watched* ShooterOf(autoplayer_kit::Point shot, bool fromThePool);
    void Report(Watched& threat, const std::string& how);
    CInstance* HardBody() const;
    std::string SeekerHarm(CInstance* seeker, autoplayer_kit::Point head, double topSpeed, int frames) const;
    std::string GrowingCircleHarm(double full, autoplayer_kit::Point head, int frames) const;
    std::string MidwayCircleHarm(autoplayer_kit::Point head) const;
    static bool Touches(CInstance* any, CInstance* instance, const Watched& threat);
    // The hard body's side (threat_watch_hard.cpp).
    void SeeTheHardBody(CInstance* any, CInstance* instance, Watched& threat);
    void FollowOnTheHardBody(CInstance* any, CInstance* instance, Watched& threat);
    void SeeShotOnTheHardBody(Watched& shooter, autoplayer_kit::Point shot, int type, double size, double perFrame, int framesLeft);
    // The electric fences (threat_watch_fences.cpp).
    void SeeNewFences(CInstance* head);
    std::string FenceHarm(CInstance* any, CInstance* fence, CInstance* head) const;

    game_test::GameChild& m_game;
    RingWatch m_rings;
    int m_frame = 0;
    int m_firstThreatLayer = -1;
    std::map<int32_t, Watched> m_threats;   // by instance id
    std::set<int32_t> m_fences;             // the fences seen, by instance id
    std::vector<bool> m_shotsActive;        // the pool's entries active in the frame before
    std::vector<std::string> m_unfair;
    std::vector<std::string> m_seen;
};

}  // namespace level_play
