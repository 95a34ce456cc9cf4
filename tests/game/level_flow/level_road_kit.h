#pragma once
// What the level road's whole-game checks share: fixture levels written into the save area,
// reading and writing the variables of the level controller and its wall controllers, and a
// record of the script calls made while a check runs.
#include <cstdint>
#include <string>
#include <vector>

#include "core/builtin_variables.h"
#include "core/instance.h"
#include "game/foundation/game_calls.h"
#include "game/game_child.h"

namespace level_road {

// A level of `layers` wall layers, layer k with room type roomTypes[k] and one square wall that
// no body reaches; no player record.
std::string FixtureLevel(const std::vector<double>& roomTypes);
// A one-layer level of room type 0 whose head starts at (x, y), with a square wall at (squareX,
// squareY) that nobody paints.
std::string LevelWithHeadAt(double x, double y, double squareX, double squareY);
// Writes the text into the save area as `name` (or removes the file when text is null).
void WriteSaveFile(const std::string& name, const std::string* text);
// The text as the INI built-ins give it back after reading it (quoted, as ValueText shows it).
std::string AsIniCloseGivesIt(CInstance* any, const std::string& text);
// Whether the save area holds the game's save file (inside the game child).
bool SaveFileWritten();
void RemoveSaveFile();
// The save file's text (without the terminating zeros of the save buffer); "" when there is none.
std::string SaveFileText();
// The value of `key` in `section` of an INI text, as written ("" when absent).
std::string IniValue(const std::string& text, const std::string& section, const std::string& key);

inline double Var(CInstance* self, int32_t slot) { return Cell_Real(Self_Cell(self, slot)); }
inline std::string Text(CInstance* self, int32_t slot) { return game_test::ValueText(Self_Cell(self, slot)); }
inline std::string Quoted(const char* text) { return std::string("\"") + text + "\""; }
inline void SetVar(CInstance* self, int32_t slot, double value) { Cell_Set(Self_Cell(self, slot), value); }
double Alarm(CInstance* self, int alarm);
double GlobalReal(int32_t slot);
void SetGlobal(int32_t slot, double value);
std::string GlobalText(int32_t slot);

// The wall controller of layer k (current_wall[k] of the level controller), or null.
CInstance* LayerController(CInstance* level, int layer);

// The script calls made while it lives.
class ScriptCallLog {
public:
    ScriptCallLog() { GameScriptCalls_Record(&calls); }
    ~ScriptCallLog() { GameScriptCalls_Record(nullptr); }
    ScriptCallLog(const ScriptCallLog&) = delete;
    ScriptCallLog& operator=(const ScriptCallLog&) = delete;

    // "name(arg, ...)" of each call to one of these scripts, in order.
    std::vector<std::string> Of(std::initializer_list<std::pair<GameScriptEntry, const char*>> scripts) const;
    void Clear() { calls.clear(); }
    // How many calls of the script it holds.
    int CountOf(GameScriptEntry script) const;

    std::vector<GameScriptCall> calls;
};

// While it lives, os_type answers `os` instead of the desktop's 0, so that the branches the game
// keeps for its consoles (14 and 12) can run here.
class PlatformAs {
public:
    explicit PlatformAs(double os);
    ~PlatformAs();
    PlatformAs(const PlatformAs&) = delete;
    PlatformAs& operator=(const PlatformAs&) = delete;

private:
    int32_t m_row;
    BuiltinVariableGetter m_getter;
};

// While it lives, the code takes itself to be in `room` (the current room's index); the index it
// found comes back when it goes.
class PretendRoom {
public:
    explicit PretendRoom(int32_t room);
    ~PretendRoom();
    PretendRoom(const PretendRoom&) = delete;
    PretendRoom& operator=(const PretendRoom&) = delete;

private:
    int32_t m_room;
};

// The lines joined with "; ".
std::string Joined(const std::vector<std::string>& lines);
// The instance of the object that `caller` makes at (x, y) with instance_create, as the room's
// list holds it (null when it is not there).
CInstance* Made(game_test::GameChild& game, CInstance* caller, double x, double y, int32_t object);
// Instances of the object at (x, y) in the current room.
int CountAt(int32_t object, double x, double y);
// Runs a script entry on self.
void RunScript(GameScriptEntry script, CInstance* self);

}  // namespace level_road
