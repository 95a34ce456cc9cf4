// What a person hears under the long scenes whose code plays one sound for the whole scene: the
// new-age opening's background sound, risen over its first five seconds, and the hard game's
// ending's race, started as the outline reaches the centre and carried on through
// room_brain_exploration_3. Every second of each stretch is mixed as it plays; the music is stopped
// before each scene, so only the scene's own sounds are heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/openal/loopback_device.h"
#include "game/foundation/asset_indices.h"
#include "game/game_child.h"
#include "game/story/story_assets.h"

namespace {

using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
namespace room = game_room;

constexpr int kStepsPerSecond = 60;
constexpr size_t kSamplesPerStep = LoopbackAudioDevice::kSampleRate / kStepsPerSecond;
// The loudest frame of a second that is heard (a full stand-in tone mixes to about 0.24).
constexpr double kHeard = 0.02;

// A room played for `seconds`, in which every second from `heardFrom` to `heardTo` is heard.
struct Stretch {
    const char* what;
    int32_t room;
    int seconds;
    int heardFrom, heardTo;
};

// The hard game's ending leaves for room_brain_exploration_3 about 114 s in (its draw event fades it
// out; these frames are not drawn, so the room is entered by hand when the fade would end).
constexpr int kHardEndingSeconds = 114;

struct Scene {
    std::vector<Stretch> stretches;
};

const Scene kScenes[] = {
    {{{"the new-age opening's background sound", room::room_newage, 61, 3, 60}}},
    {{{"the hard game's ending: the race from the outline's turn", story_asset::room_hardgame_ending, kHardEndingSeconds, 45,
       kHardEndingSeconds},
      {"room_brain_exploration_3: the race carried on", room::room_brain_exploration_3, 40, 0, 40}}},
};

TEST(SceneSounds, TheLongScenesAreHeardWhileTheirCodePlaysTheirSound)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* any = game_test::EnterIntro(game);
        if (!any) return;
        for (const Scene& scene : kScenes) {
            CallNamed(any, "audio_stop_all");
            for (const Stretch& stretch : scene.stretches) {
                if (!game.EnterRoom(stretch.room)) {
                    game.Check(false, std::string(stretch.what) + ": the room is entered");
                    break;
                }
                std::string silent;
                for (int second = 0; second < stretch.seconds; ++second) {
                    double loudest = 0;
                    for (int step = 0; step < kStepsPerSecond; ++step) {
                        game.RunFrames(1);
                        loudest = std::max(loudest, game.MixLevel(kSamplesPerStep));
                    }
                    if (second >= stretch.heardFrom && second < stretch.heardTo && loudest < kHeard)
                        silent += std::to_string(second) + " ";
                }
                game.Check(silent.empty(), std::string(stretch.what) + ": silent in the seconds " + silent);
            }
        }
    });
}

}  // namespace
