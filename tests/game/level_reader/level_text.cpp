/*
 * Builds the INI text of a test level in two phases. The chained calls only append entries to
 * m_entries, in call order, and Build then replays them through the INI built-ins and returns the
 * text those give back. A pair of numbers k and g is worked into section or key names by PairName,
 * while items of a list are told apart by their index as the key. Walls filters its records
 * through ReaderTakesWallType before handing them to AnyWalls. Nothing is checked for duplicates.
 */
#include "level_text.h"

#include "core/builtin_registry.h"
#include "core/value_string.h"
#include "io/ini_builtins.h"
#include "game/game_child.h"
#include "script/builtin_call.h"

namespace level_kit {

namespace {

// Looks the built-in up by name and runs it with no self or other instance. The arguments are
// consumed: callers pass fresh values and do not release them, but the returned value belongs to
// the caller, who must release it.
ScriptValue Call(const char* name, std::vector<ScriptValue> arguments)
{
    int32_t id = -1;
    Code_Function_IdFromName(name, id);
    std::vector<ScriptValue*> pointers;
    // The addresses stay valid because the argument vector is not resized after this point.
    for (ScriptValue& argument : arguments)
        pointers.push_back(&argument);
    ScriptValue result = ScriptValue::MakeUndefined();
    Builtin_CallById(nullptr, nullptr, &result, static_cast<int32_t>(pointers.size()), id, pointers.data());
    for (ScriptValue& argument : arguments)
        argument.Release();
    return result;
}

ScriptValue StringValue(const std::string& text)
{
    ScriptValue value = ScriptValue::MakeUndefined();
    ScriptValue_SetString(value, text.c_str());
    return value;
}

const char* CountPrefix(Direction direction)
{
    switch (direction) {
    case Direction::Up: return "max tri up ";
    case Direction::Down: return "max tri down ";
    case Direction::Left: return "max tri left ";
    case Direction::Right: return "max tri right ";
    }
    return "";
}

const char* Name(Direction direction)
{
    switch (direction) {
    case Direction::Up: return "up ";
    case Direction::Down: return "down ";
    case Direction::Left: return "left ";
    case Direction::Right: return "right ";
    }
    return "";
}

bool IsVertical(Direction direction) { return direction == Direction::Up || direction == Direction::Down; }

}  // namespace

// For example -1 and 2.5 are taken as full walls, 3 and 4.9 are not, 5.9 counts as 5, 18.9 counts
// as 18, and 19 is refused.
bool ReaderTakesWallType(double type)
{
    // Below 3 every type is a full wall (0 the square, others the circles); above, the reader
    // acts on the whole numbers 5 to 18.
    if (type < 3.0) return true;
    // The upper bound is tested first, so the cast sees only values from 3 up to just below 19,
    // which fit an int; a NaN fails here as well.
    return type < 19.0 && static_cast<int>(type) >= 5;
}

// The prefix must bring its own trailing space: "x wall " with 2 and 0 gives "x wall 2,0".
std::string PairName(const char* prefix, int k, int g)
{
    return prefix + std::to_string(k) + "," + std::to_string(g);
}

// Counts matches of the word with its trailing space rather than line breaks, so the result equals
// the number of lines as long as a message holds the word once. A text without a match gives 0.
int CutLines(const std::string& console)
{
    int lines = 0;
    for (size_t at = console.find("only "); at != std::string::npos; at = console.find("only ", at + 1)) ++lines;
    return lines;
}

LevelText& LevelText::Real(const std::string& section, const std::string& key, double value)
{
    m_entries.push_back({section, key, {}, value, false});
    return *this;
}

LevelText& LevelText::Text(const std::string& section, const std::string& key, const std::string& value)
{
    m_entries.push_back({section, key, value, 0.0, true});
    return *this;
}

LevelText& LevelText::RoomType(int k, double type) { return Real("room type " + std::to_string(k), "0", type); }

// Refused records are dropped before numbering, so the count and the keys stay consecutive. Of the
// types 33 and 0 only the second is kept: the count is 1 and that wall gets key "0".
LevelText& LevelText::Walls(int k, int g, const std::vector<Item>& walls)
{
    std::vector<Item> taken;
    for (const Item& wall : walls) {
        // A record without a type passes whatever its type field holds, since no type key will be
        // written for it.
        if (!wall.hasType || ReaderTakesWallType(wall.type)) {
            taken.push_back(wall);
            continue;
        }
        game_test::ReportFixtureFault("a wall record of type " + std::to_string(wall.type) + " at (" +
                                      std::to_string(wall.x) + ", " + std::to_string(wall.y) +
                                      ") places nothing: the level reader ignores that type");
    }
    return AnyWalls(k, g, taken);
}

// The count goes to the shared section "max wall" under a key that names the pair, whereas
// positions and types go to sections that name the pair, keyed by index. An empty vector still
// writes a count of 0.
LevelText& LevelText::AnyWalls(int k, int g, const std::vector<Item>& walls)
{
    Real("max wall", PairName("max wall ", k, g), static_cast<double>(walls.size()));
    for (size_t i = 0; i < walls.size(); ++i) {
        const std::string key = std::to_string(i);
        Real(PairName("x wall ", k, g), key, walls[i].x);
        Real(PairName("y wall ", k, g), key, walls[i].y);
        // Leaving the key out, rather than writing a 0, is what lets a test reach the reader's
        // default type.
        if (walls[i].hasType) Real(PairName("wall type ", k, g), key, walls[i].type);
    }
    return *this;
}

LevelText& LevelText::Group(int k, int g, const GroupSettings& settings)
{
    Real(PairName("subgroup ", k, g), "0", settings.subgroup);
    Real(PairName("subgroup master ", k, g), "0", settings.master);
    Real(PairName("wall animation type ", k, g), "0", settings.animationType);
    Real(PairName("wall delay ", k, g), "0", settings.delay);
    Real(PairName("wall delay sound ", k, g), "0", settings.delaySound);
    Real(PairName("wall delay leadup ", k, g), "0", settings.leadup);
    return Real(PairName("wall delay leadup sound ", k, g), "0", settings.leadupSound);
}

// Laid out like the walls, but no type is refused here.
LevelText& LevelText::Enemies(int k, int g, const std::vector<Item>& enemies)
{
    Real("max enemy", PairName("max enemy ", k, g), static_cast<double>(enemies.size()));
    for (size_t i = 0; i < enemies.size(); ++i) {
        const std::string key = std::to_string(i);
        Real(PairName("x enemy ", k, g), key, enemies[i].x);
        Real(PairName("y enemy ", k, g), key, enemies[i].y);
        if (enemies[i].hasType) Real(PairName("enemy type ", k, g), key, enemies[i].type);
    }
    return *this;
}

// The direction picks both the count's section and the words in the names. Left with 1 and 0
// counts under "max triangle hor", key "max tri left 1,0", and puts positions in "x tri left 1,0"
// and "y tri left 1,0".
LevelText& LevelText::Triangles(Direction direction, int k, int g, const std::vector<std::pair<double, double>>& points)
{
    Real(IsVertical(direction) ? "max triangle vert" : "max triangle hor", PairName(CountPrefix(direction), k, g),
         static_cast<double>(points.size()));
    for (size_t i = 0; i < points.size(); ++i) {
        const std::string key = std::to_string(i);
        // The temporary string lives until the whole statement ends, so its c_str() is valid while
        // PairName reads it.
        Real(PairName((std::string("x tri ") + Name(direction)).c_str(), k, g), key, points[i].first);
        Real(PairName((std::string("y tri ") + Name(direction)).c_str(), k, g), key, points[i].second);
    }
    return *this;
}

// Up and Down share one pair of sections, as do Left and Right, so calls for both directions of a
// pair with the same k and g queue the same keys twice.
LevelText& LevelText::TriangleGroup(Direction direction, int k, int g, double subgroup, double master)
{
    const std::string prefix = IsVertical(direction) ? "tri subgroup " : "tri90 subgroup ";
    Real(PairName(prefix.c_str(), k, g), "0", subgroup);
    return Real(PairName((prefix + "master ").c_str(), k, g), "0", master);
}

// The count is written as given, yet only the record under key "0" follows, so a count above 1
// leaves the later paths without keys.
LevelText& LevelText::Path(int k, int g, double count, double x, double y, double type, double subgroup,
                           double master)
{
    Real("max path", PairName("max path ", k, g), count);
    Real(PairName("x path ", k, g), "0", x);
    Real(PairName("y path ", k, g), "0", y);
    Real(PairName("path type ", k, g), "0", type);
    Real(PairName("path subgroup ", k, g), "0", subgroup);
    return Real(PairName("path subgroup master ", k, g), "0", master);
}

// Leaves m_entries untouched, so the same object can be built again or extended and rebuilt.
std::string LevelText::Build() const
{
    Call("ini_open_from_string", {StringValue("")}).Release();
    for (const Entry& entry : m_entries) {
        if (entry.isText)
            Call("ini_write_string", {StringValue(entry.section), StringValue(entry.key), StringValue(entry.text)}).Release();
        else
            ini_write_real_typed(entry.section.c_str(), entry.key.c_str(), entry.real);
    }
    ScriptValue closed = Call("ini_close", {});
    const char* text = ScriptValue_GetText(closed);
    // The text is copied before the value it came from is released; a null pointer becomes an
    // empty string.
    std::string result = text ? text : "";
    closed.Release();
    return result;
}

}  // namespace level_kit
