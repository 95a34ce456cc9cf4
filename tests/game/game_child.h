#pragma once
// Runs test code in a child process in which the game's own container is started as the program
// starts it: the subsystems set up, no display (the graphics device renders offscreen) and not
// headless, sound on OpenAL's loopback device, then the game's start-up. The child prints what
// failed on its standard error and ends with the number of failures, so the parent's expectation
// shows every failure. The pass is not torn down: the child leaves as a stopped program does.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "core/builtin_registry.h"
#include "core/value.h"
#include "game/foundation/game_calls.h"

class CInstance;
class LoopbackAudioDevice;

namespace game_test {

class GameChild {
public:
    // Runs `frames` frames of the main loop.
    void RunFrames(int frames);
    // Asks for a room change and runs frames until it is made (at most 10): the room asked is the
    // current room, entered afresh (the room it is in starts again).
    bool EnterRoom(int32_t room);
    int32_t CurrentRoom() const;

    // The first instance of an object in the current room, or null.
    CInstance* Find(int32_t object) const;
    int CountOf(int32_t object) const;

    // Records a failure (printed at once) when `ok` is false.
    void Check(bool ok, const std::string& what);
    template <typename A, typename B>
    void CheckEqual(const A& actual, const B& expected, const std::string& what)
    {
        Check(actual == expected, what + ": got " + Text(actual) + ", expected " + Text(expected));
    }
    void CheckNear(double actual, double expected, double tolerance, const std::string& what);

    // The loopback device the game's sound plays on.
    LoopbackAudioDevice& Audio();
    // Mixes the next `frames` sample frames of what plays and answers their root-mean-square level.
    double MixLevel(size_t frames);

    int failures = 0;

private:
    static std::string Text(double value);
    static std::string Text(const std::string& value) { return "\"" + value + "\""; }
    static std::string Text(const char* value) { return value ? Text(std::string(value)) : "null"; }
};

// Enters room_intro from the first room and answers the set-up object there (null, with a failure,
// when it is missing). The first room's save object would give the game its window size after its
// load; entered at once, this gives game_window_width and game_window_height 1920 and 1080.
CInstance* EnterIntro(GameChild& game);

// How a child runs its frames. Frames never wait for the frame clock (a room at 60 steps per
// second runs as fast as the machine allows). Without drawsFrames a frame skips the room's whole
// draw pass: no Pre-Draw, Draw, Draw GUI or Post-Draw event runs in it, so what the game does in
// those events does not happen (a flash growing and ending, a dot removing itself, a fade, a
// surface made again, a room change asked for there); a test that reads what one draw event draws
// runs that event itself into a surface of its own. A test that needs the frames' draw events, or
// reads what a frame drew, sets drawsFrames, and every frame of its child is then rendered.
struct ChildOptions {
    bool drawsFrames = false;
};

// Starts the game in a child process, runs body on it there and expects the child to end
// without a failure.
void ExpectInGameChild(const std::function<void(GameChild&)>& body, ChildOptions options = {});

// A fault in a test's own fixture (a level text asking for what the game ignores, for one): a
// failure of the running game child, or of the current test outside one.
void ReportFixtureFault(const std::string& what);

// Runs the built-in function of that name with self as self and other; the tests use it for the
// built-ins the game itself never calls (reading pixels of a surface, for one).
template <typename... Arguments>
HeldValue CallNamed(CInstance* self, const char* name, const Arguments&... arguments)
{
    GameLinkName row{name, -1};
    Code_Function_IdFromName(name, row.id);
    return Game_Call(self, self, row, arguments...);
}

// A value's text for messages: strings quoted, numbers in shortest form.
std::string ValueText(const ScriptValue& value);

}  // namespace game_test
