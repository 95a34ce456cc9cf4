/*
 * Builds level texts, puts them into the save area, and reads back what the game did with them
 * through slots, instances, the save file and logged script calls. A test typically builds a text,
 * writes it with WriteSaveFile before entering the room, and then looks up instances and values
 * while frames run. PlatformAs and PretendRoom change global runner state for as long as they live
 * and restore it in their destructors, so their scope decides what the game sees. The instance
 * lookups return null when nothing matches.
 */
#include "level_road_kit.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "core/builtin_variables_table.h"
#include "core/instance_list.h"
#include "core/room_instances.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/level_reader/level_text.h"
#include "io/save_area.h"
#include "runner/rooms/rooms_state.h"

namespace level_road {

namespace fs = std::filesystem;

// Each room type becomes one layer with one wall, and neighbouring layers are 32 apart: x is 1152
// for layer 0, 1120 for layer 1 and 1088 for layer 2.
std::string FixtureLevel(const std::vector<double>& roomTypes)
{
    level_kit::LevelText text;
    for (size_t k = 0; k < roomTypes.size(); ++k) {
        // A square wall inside the smallest play room (1280 x 720) but far from its middle, where the
        // player starts, and from its origin (a contact test that finds no player measures from there).
        text.Walls(int(k), 0, {level_kit::Item{1152.0 - 32.0 * double(k), 640.0, 0.0}});
        text.RoomType(int(k), roomTypes[k]);
    }
    return text.Build();
}

// The square is listed before the head, although the parameters name the head's position first.
std::string LevelWithHeadAt(double x, double y, double squareX, double squareY)
{
    constexpr double kHeadType = 5;
    constexpr double kSquareType = 0;
    level_kit::LevelText text;
    text.RoomType(0, 0);
    text.Walls(0, 0, {{squareX, squareY, kSquareType}, {x, y, kHeadType}});
    return text.Build();
}

namespace {

// The getter in the variable table is a plain function pointer and cannot carry a value of its
// own, so the value it reports is kept here.
double g_platform = 0.0;

bool GetPlatform(CInstance*, int32_t, ScriptValue* out)
{
    out->SetReal(g_platform);
    return true;
}

}  // namespace

// If the table has no os_type row, m_row is negative and both constructor and destructor leave the
// table alone. Otherwise the value is set before the getter is swapped in, so the new getter never
// reports an older one.
PlatformAs::PlatformAs(double os) : m_row(BuiltinVariable_Find("os_type")), m_getter(nullptr)
{
    if (m_row < 0) return;
    g_platform = os;
    m_getter = BuiltinVariableTable_Get().rows[m_row].getter;
    BuiltinVariableTable_Get().rows[m_row].getter = &GetPlatform;
}

PlatformAs::~PlatformAs()
{
    if (m_row >= 0) BuiltinVariableTable_Get().rows[m_row].getter = m_getter;
}

// A null text removes the file, while an empty string writes a file of zero length; the two are
// different cases for the game.
void WriteSaveFile(const std::string& name, const std::string* text)
{
    const std::string path = LoadSave_MapSavePath(name.c_str());
    if (!text) {
        std::error_code ignored;
        // With the error code overload a file that is already absent does not throw.
        fs::remove(path, ignored);
        return;
    }
    fs::create_directories(fs::path(path).parent_path());
    // Binary mode keeps line ends as given. The temporary stream closes at the end of this
    // statement, so the file is complete when the function returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << *text;
}

namespace {

// Where the save object's asynchronous save group writes the game's save file.
fs::path SaveFile() { return LoadSave_MapSavePath("asyncsavegroup/gelshapesave.sav"); }

}  // namespace

bool SaveFileWritten() { return fs::exists(SaveFile()); }

void RemoveSaveFile()
{
    std::error_code ignored;
    fs::remove(SaveFile(), ignored);
}

std::string SaveFileText()
{
    std::ifstream in(SaveFile(), std::ios::binary);
    // The parentheses around the first argument keep this from being parsed as a function
    // declaration. A file that cannot be opened gives an empty text.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

// Gives the first match, compared exactly and without trimming. With key "0" the line "0=3" gives
// "3", while "10=3" and "0 =3" do not match. A missing key and an empty value both give "".
std::string IniValue(const std::string& text, const std::string& section, const std::string& key)
{
    std::istringstream lines(text);
    std::string line;
    bool inSection = false;
    while (std::getline(lines, line)) {
        // getline removes only the line feed, and a leftover carriage return would make the
        // section comparison fail.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') {
            inSection = line == "[" + section + "]";
            continue;
        }
        if (inSection && line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
    return "";
}

double Alarm(CInstance* self, int alarm) { return Builtin_Real(self, game_variable::alarm, Element(alarm)); }
double GlobalReal(int32_t slot) { return Global_Real(slot); }
void SetGlobal(int32_t slot, double value) { Cell_Set(Global_Cell(slot), value); }
std::string GlobalText(int32_t slot) { return game_test::ValueText(Global_Cell(slot)); }

// The level keeps its layers' controllers as instance ids in current_wall, so the id is looked up
// among the instances of the current room.
CInstance* LayerController(CInstance* level, int layer)
{
    const double id = Cell_ElementReal(Self_Cell(level, instance_slot::current_wall), Element(layer));
    for (CInstance* instance = RoomInstances_CurrentList()->first; instance; instance = instance->next)
        if (double(instance->id) == id) return instance;
    return nullptr;
}

// Lines follow the order of the calls, not the order of the given scripts, and calls to other
// scripts are skipped. A call without arguments gives "name()".
std::vector<std::string> ScriptCallLog::Of(std::initializer_list<std::pair<GameScriptEntry, const char*>> scripts) const
{
    std::vector<std::string> lines;
    for (const GameScriptCall& call : calls)
        for (const auto& [script, name] : scripts) {
            if (call.script != script) continue;
            std::string line = std::string(name) + "(";
            for (size_t i = 0; i < call.arguments.size(); ++i)
                line += (i ? ", " : "") + game_test::ValueText(call.arguments[i].value);
            lines.push_back(line + ")");
        }
    return lines;
}

// Only the room index changes; no room is entered. The old index is saved in the initialiser,
// which runs before the body overwrites it.
PretendRoom::PretendRoom(int32_t room) : m_room(RoomsState_Get().currentRoomIndex) { RoomsState_Get().currentRoomIndex = room; }
PretendRoom::~PretendRoom() { RoomsState_Get().currentRoomIndex = m_room; }

int ScriptCallLog::CountOf(GameScriptEntry script) const
{
    int count = 0;
    for (const GameScriptCall& call : calls) count += call.script == script ? 1 : 0;
    return count;
}

// Other instances of the same object may exist, so the new one is recognised by the id that
// instance_create returned.
CInstance* Made(game_test::GameChild& game, CInstance* caller, double x, double y, int32_t object)
{
    const double id = game_test::CallNamed(caller, "instance_create", x, y, object).Real();
    for (CInstance* instance = game.Find(object); instance; instance = instance->next)
        if (double(instance->id) == id) return instance;
    return nullptr;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "; ") + line;
    return text;
}

// Opening and closing are paired here, so no INI stays open. The instance only serves as the
// caller.
std::string AsIniCloseGivesIt(CInstance* any, const std::string& text)
{
    game_test::CallNamed(any, "ini_open_from_string", text.c_str());
    return game_test::ValueText(game_test::CallNamed(any, "ini_close").value);
}

// Positions are compared exactly, so this suits coordinates that are stored without rounding, such
// as whole numbers.
int CountAt(int32_t object, double x, double y)
{
    int count = 0;
    for (CInstance* instance = RoomInstances_CurrentList()->first; instance; instance = instance->next)
        count += instance->objectIndex == object && double(instance->x) == x && double(instance->y) == y ? 1 : 0;
    return count;
}

void RunScript(GameScriptEntry script, CInstance* self) { Game_RunScript(script, self, self); }

}  // namespace level_road
