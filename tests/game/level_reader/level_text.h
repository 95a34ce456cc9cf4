#pragma once
// Level texts for tests, written as the level editor writes them: every value goes through the
// INI built-ins (ini_open_from_string of an empty text, ini_write_real or ini_write_string, then
// ini_close), so the text has the editor's layout and its numbers read "160.000000". The INI
// built-ins must be registered.
#include <string>
#include <utility>
#include <vector>

namespace level_kit {

// A wall or an enemy: its position and, unless `hasType` is false, its type.
struct Item {
    double x = 0.0;
    double y = 0.0;
    double type = 0.0;
    bool hasType = true;
};

// The seven settings of a group, each under key "0" of its own section.
struct GroupSettings {
    double subgroup = 0.0;
    double master = 0.0;
    double animationType = 0.0;
    double delay = 0.0;
    double delaySound = 0.0;
    double leadup = 0.0;
    double leadupSound = 0.0;
};

enum class Direction { Up, Down, Left, Right };

class LevelText {
public:
    // One value as a number (six decimals) or as the exact text given.
    LevelText& Real(const std::string& section, const std::string& key, double value);
    LevelText& Text(const std::string& section, const std::string& key, const std::string& value);

    LevelText& RoomType(int k, double type);
    // A wall record whose type the level reader ignores (3, 4 and from 19 up: a stored code such as
    // 33 is not a record type) is refused: left out, and reported as a failure of the test.
    LevelText& Walls(int k, int g, const std::vector<Item>& walls);
    // The records as given, whatever their types: for the reader's own tests of the types it ignores.
    LevelText& AnyWalls(int k, int g, const std::vector<Item>& walls);
    LevelText& Group(int k, int g, const GroupSettings& settings);
    LevelText& Enemies(int k, int g, const std::vector<Item>& enemies);
    // Up to `count` is written as the count; the positions follow.
    LevelText& Triangles(Direction direction, int k, int g, const std::vector<std::pair<double, double>>& points);
    // The triangle group flags of a direction's pair ("tri subgroup " or "tri90 subgroup ").
    LevelText& TriangleGroup(Direction direction, int k, int g, double subgroup, double master);
    LevelText& Path(int k, int g, double count, double x, double y, double type, double subgroup, double master);

    // The text as ini_close gives it back.
    std::string Build() const;

private:
    struct Entry {
        std::string section;
        std::string key;
        std::string text;
        double real;
        bool isText;
    };
    std::vector<Entry> m_entries;
};

// Whether the level reader places something for a wall record of this type.
bool ReaderTakesWallType(double type);

// "prefix" + k + "," + g.
std::string PairName(const char* prefix, int k, int g);

// The lines of the counts cut by the level reader or a path's spawn in a console text (each says
// how many "only" are read).
int CutLines(const std::string& console);

}  // namespace level_kit
