/*
 * Turns the text of a level source into a Level, one line at a time. Outside a map a line is split
 * into words and Directive picks the method for its first word; inside a map each line is a row of
 * symbols looked up in the legend. Walls, enemies, triangles and mapped path points from either
 * form end in the same Place overload, which adds them to the group chosen by the latest layer and
 * group directives. The room has to be set first, because places are checked against its size.
 * Faults are collected and reading goes on, except that a first directive which sets no room ends
 * it. Checks that need the complete level, and the sorting, wait until the text has been read.
 */
#include "level_writer/level_source.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

namespace level_writer {

namespace {

enum class Kind { None, Wall, Enemy, Triangle, PathPoint };

// What one character or directive places. `value` is the type of a wall, an enemy or a path, and
// `direction` counts for triangles alone; a default Symbol places nothing.
struct Symbol {
    Kind kind = Kind::None;
    double value = 0.0;
    Direction direction = Direction::Up;
};

// Wall types that make something: walls, the bodies, the power-up, the camera, the lethal circle.
bool KnownWallType(double type)
{
    // Types are read as doubles, so the floor test is what turns away a value such as 2.5.
    return type >= 0 && type <= 18 && type != 3 && type != 4 && type == std::floor(type);
}

bool KnownEnemyType(double type)
{
    return type == std::floor(type) && ((type >= 0 && type <= 20) || (type >= 100 && type <= 115));
}

bool KnownPathType(double type) { return type == std::floor(type) && type >= 0 && type <= 8; }

// A wall kind proper (not a body, power-up, camera or lethal circle).
bool IsWallKind(double type) { return type < 3 || type == 8 || type == 9 || (type >= 11 && type <= 14) || type == 16 || type == 18; }

// The symbols a source can use without a legend directive. They cover each wall type KnownWallType
// accepts and the four triangle directions; enemies and path points have no default symbol, so a
// map can show them only after a legend line.
std::map<char, Symbol> DefaultLegend()
{
    std::map<char, Symbol> legend;
    legend['.'] = {};
    legend[' '] = {};
    const std::pair<char, double> walls[] = {{'#', 0},  {'1', 1},  {'2', 2},  {'P', 5},  {'H', 6},  {'h', 17},
                                             {'G', 7},  {'C', 10}, {'L', 15}, {'8', 8},  {'9', 9},  {'a', 11},
                                             {'b', 12}, {'c', 13}, {'d', 14}, {'e', 16}, {'f', 18}};
    for (const auto& [symbol, type] : walls) legend[symbol] = {Kind::Wall, type};
    const std::pair<char, Direction> triangles[] = {
        {'^', Direction::Up}, {'v', Direction::Down}, {'<', Direction::Left}, {'>', Direction::Right}};
    for (const auto& [symbol, direction] : triangles) legend[symbol] = {Kind::Triangle, 0.0, direction};
    return legend;
}

// Accepts the text only if the whole of it is one finite number. `value` may already be
// overwritten when this returns false, as with "12x", so callers must go by the result.
bool ParseNumber(const std::string& text, double& value)
{
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const std::from_chars_result read = std::from_chars(text.data(), end, value);
    // The end test rejects trailing characters, and isfinite rejects "inf" and "nan", which
    // from_chars itself reads as numbers.
    return read.ec == std::errc() && read.ptr == end && std::isfinite(value);
}

bool ParseDirection(const std::string& text, Direction& direction)
{
    static const std::map<std::string, Direction> kNames = {
        {"up", Direction::Up}, {"down", Direction::Down}, {"left", Direction::Left}, {"right", Direction::Right}};
    const auto found = kNames.find(text);
    if (found == kNames.end()) return false;
    direction = found->second;
    return true;
}

// A group of animation type 1 draws its unpainted walls with an alpha that starts at 0 and rises
// only once the group's delay has run out; the delay is counted in whole steps, and one that comes
// to no step never runs out. One step at 60 steps a second is the shortest delay that shows them.
constexpr double kFadeInAnimation = 1.0;
// In milliseconds: a step lasts 1000 / 60 = 16.67, and 17 is the first whole number that reaches
// it.
constexpr double kShortestFadeInDelay = 17.0;

bool NeverFadesIn(const Group& group)
{
    // The animation is truncated before the comparison, so 1.5 counts as 1 too. A group without
    // settings has animation 0 and is never caught here.
    return std::trunc(group.settings[kAnimation]) == kFadeInAnimation && group.settings[kDelay] < kShortestFadeInDelay;
}

// Holds the reading position for one source: the current line, layer, group and, inside a map,
// row. The file name, sizes, level and errors are references, so the caller's objects must outlive
// the parser.
class Parser {
public:
    Parser(const std::string& fileName, const RoomSizes& sizes, Level& level, std::vector<std::string>& errors)
        : m_file(fileName), m_sizes(sizes), m_level(level), m_errors(errors), m_legend(DefaultLegend())
    {
    }

    // Expects an empty level: a room name already present would make the room directive fail as a
    // repeat.
    void Run(const std::string& text)
    {
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            ++m_line;
            // getline leaves the carriage return of a CRLF line in place. Unless it is dropped, a
            // map row would hold an unknown symbol and "end" would not match.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // This test comes before the word split and the comment test, because in a map blanks
            // take up columns, an empty line is a row and '#' is a symbol.
            if (m_inMap) {
                MapLine(line);
                continue;
            }
            std::istringstream stream(line);
            std::vector<std::string> words;
            for (std::string word; stream >> word;) words.push_back(word);
            // A comment takes a whole line. A '#' after a directive is just another word, so
            // "layer 2 # top" fails the word count.
            if (words.empty() || words[0][0] == '#') continue;
            Directive(words);
            // Every placement needs the room's size: nothing more is read without it.
            if (m_level.room.empty()) return;
        }
        if (m_inMap) Error(m_mapLine, "map without end");
        // Reached without a room only when the text holds nothing but blank lines and comments,
        // since a directive that fails to set the room has already returned above.
        if (m_level.room.empty()) return Error(m_line, "no room directive");
        Finish();
    }

private:
    void Error(int line, const std::string& message)
    {
        m_errors.push_back(m_file + ":" + std::to_string(line) + ": " + message);
    }
    void Error(const std::string& message) { Error(m_line, message); }

    // m_layer and m_group start at 0 and change only through Index, which keeps them below kLayers
    // and kGroups, so the array lookups stay in range.
    Group& CurrentGroup() { return m_level.layers[size_t(m_layer)].groups[size_t(m_group)]; }

    bool Number(const std::string& text, double& value, const char* what)
    {
        if (ParseNumber(text, value)) return true;
        Error(std::string("not a number for ") + what + ": " + text);
        return false;
    }

    // Writes `value` only on success, so a rejected layer or group directive leaves the previous
    // choice in force. With a limit of 16, "15" passes, while "16", "-1" and "1.5" are reported.
    bool Index(const std::string& text, int limit, int& value, const char* what)
    {
        double number = 0.0;
        if (!Number(text, number, what)) return false;
        if (number != std::floor(number) || number < 0 || number >= limit) {
            Error(std::string(what) + " must be a whole number from 0 to " + std::to_string(limit - 1) + ": " + text);
            return false;
        }
        value = int(number);
        return true;
    }

    bool CellPoint(int column, int row, Point& point)
    {
        // Rounds up, so a strip narrower than a cell at the right or bottom edge still counts as
        // one. A width of 800 gives 831 / 32 = 25 columns and a width of 810 gives 841 / 32 = 26.
        const int columns = (m_level.size.width + kCell - 1) / kCell, rows = (m_level.size.height + kCell - 1) / kCell;
        if (column < 0 || row < 0 || column >= columns || row >= rows) {
            Error("cell off the room: column " + std::to_string(column) + ", row " + std::to_string(row) + " (the room has " +
                  std::to_string(columns) + " x " + std::to_string(rows) + " cells)");
            return false;
        }
        point = {double(column * kCell), double(row * kCell)};
        return true;
    }

    bool PixelPoint(double x, double y, Point& point)
    {
        // The far edges are outside: in a room 800 wide, x may be 799.5 but not 800. Only the
        // record's own corner is tested, so a record may reach past the edge.
        if (x < 0 || y < 0 || x >= m_level.size.width || y >= m_level.size.height) {
            std::ostringstream message;
            message << "place off the room: " << x << ", " << y << " (the room is " << m_level.size.width << " x "
                    << m_level.size.height << ")";
            Error(message.str());
            return false;
        }
        point = {x, y};
        return true;
    }

    // Reads "<col> <row>" or "px <x> <y>" at words[at]; `at` moves past what was read.
    bool Place(const std::vector<std::string>& words, size_t& at, Point& point)
    {
        if (at < words.size() && words[at] == "px") {
            double x = 0.0, y = 0.0;
            // Error returns nothing, so the comma expression reports the fault and then yields
            // false. With "wall 0 px 40 64", `at` is 2 and the last word is index 4, so the test
            // passes and `at` ends at 5, the word count.
            if (at + 2 >= words.size()) return Error("px needs an x and a y"), false;
            if (!Number(words[at + 1], x, "x") || !Number(words[at + 2], y, "y")) return false;
            at += 3;
            return PixelPoint(x, y, point);
        }
        double column = 0.0, row = 0.0;
        if (at + 1 >= words.size()) return Error("a column and a row are needed"), false;
        if (!Number(words[at], column, "column") || !Number(words[at + 1], row, "row")) return false;
        // Tested before the conversion to int, which would otherwise quietly turn column 2.5 into
        // 2.
        if (column != std::floor(column) || row != std::floor(row)) return Error("a cell is whole numbers; use px for pixels"), false;
        at += 2;
        return CellPoint(int(column), int(row), point);
    }

    bool NeedRoom()
    {
        if (!m_level.room.empty()) return true;
        Error("the first directive must be room");
        return false;
    }

    bool Expect(const std::vector<std::string>& words, size_t count, const char* usage)
    {
        if (words.size() == count) return true;
        Error(std::string("usage: ") + usage);
        return false;
    }

    // Carries out one line outside a map. The room directive is handled ahead of NeedRoom because
    // it alone may come while no room is set.
    void Directive(const std::vector<std::string>& words)
    {
        const std::string& name = words[0];
        if (name == "room") return RoomDirective(words);
        if (!NeedRoom()) return;
        if (name == "layer") {
            // A new layer goes back to group 0, so a group directive has to follow its layer
            // directive and does not carry over to the next one.
            if (Expect(words, 2, "layer <0..15>") && Index(words[1], kLayers, m_layer, "layer")) m_group = 0;
        } else if (name == "group") {
            if (Expect(words, 2, "group <0..15>")) Index(words[1], kGroups, m_group, "group");
        } else if (name == "room_type") {
            if (Expect(words, 2, "room_type <value>")) Number(words[1], m_level.layers[size_t(m_layer)].roomType, "room_type");
        } else if (name == "settings") {
            SettingsDirective(words);
        } else if (name == "tri_settings" || name == "tri90_settings") {
            TriangleSettings(words, name == "tri90_settings");
        } else if (name == "legend") {
            LegendDirective(words);
        } else if (name == "map") {
            if (Expect(words, 1, "map")) {
                m_inMap = true;
                // The opening line is kept so that a map without its end is reported where it
                // began and not at the end of the text.
                m_mapLine = m_line;
                m_mapRow = 0;
            }
        } else if (name == "enemy") {
            RecordDirective(words, false);
        } else if (name == "wall") {
            RecordDirective(words, true);
        } else if (name == "tri") {
            TriangleDirective(words);
        } else if (name == "path") {
            PathDirective(words);
        } else if (name == "point") {
            PointDirective(words);
        } else {
            Error("unknown directive: " + name);
        }
    }

    // Sets the name and the size together, and only after the name has matched both the file name
    // and the manifest. Run takes a non-empty name as the sign that the size is usable.
    void RoomDirective(const std::vector<std::string>& words)
    {
        if (!m_level.room.empty()) return Error("room given twice");
        if (!Expect(words, 2, "room <room_name>")) return;
        const std::string expected = LevelSource_RoomOfFile(m_file);
        if (words[1] != expected) return Error("room " + words[1] + " in a file named for " + expected);
        const auto found = m_sizes.find(words[1]);
        if (found == m_sizes.end()) return Error("unknown room: " + words[1]);
        m_level.room = words[1];
        m_level.size = found->second;
    }

    // key=value words from words[from]; every key must be one of `keys`.
    bool KeyValues(const std::vector<std::string>& words, size_t from, const std::vector<std::string>& keys,
                   std::vector<std::pair<size_t, double>>& values)
    {
        bool good = true;
        // Goes on after a bad word so that one pass reports each fault on the line. The callers
        // apply no value when the result is false.
        for (size_t n = from; n < words.size(); ++n) {
            const size_t equals = words[n].find('=');
            // Without a '=' the position is npos and the key is the whole word. The npos test
            // below therefore has to catch a bare "delay" before the text after the '=' is taken.
            const std::string key = words[n].substr(0, equals);
            const auto known = std::find(keys.begin(), keys.end(), key);
            if (equals == std::string::npos || known == keys.end()) {
                Error("unknown setting: " + words[n]);
                good = false;
                continue;
            }
            double value = 0.0;
            if (!Number(words[n].substr(equals + 1), value, key.c_str())) {
                good = false;
                continue;
            }
            // Stores the key's position in `keys`, not its name. A repeated key gives two entries,
            // and as callers apply them in order the last one wins.
            values.emplace_back(size_t(known - keys.begin()), value);
        }
        return good;
    }

    void SettingsDirective(const std::vector<std::string>& words)
    {
        // The order must match the Setting enum, because a key's position here is used directly as
        // the index into Group::settings: "delay" is at 3, which is kDelay.
        static const std::vector<std::string> kKeys = {"subgroup", "master",    "animation",   "delay",
                                                       "delay_sound", "leadup", "leadup_sound"};
        std::vector<std::pair<size_t, double>> values;
        if (!KeyValues(words, 1, kKeys, values)) return;
        Group& group = CurrentGroup();
        // Only the keys given are overwritten, so several settings lines for a group add up.
        // "delay=20" followed by a line with "animation=1" leaves both set.
        for (const auto& [setting, value] : values) group.settings[setting] = value;
        group.settingsGiven = true;
        group.settingsLine = m_line;
    }

    void TriangleSettings(const std::vector<std::string>& words, bool rotated)
    {
        std::vector<std::pair<size_t, double>> values;
        if (!KeyValues(words, 1, {"subgroup", "master"}, values)) return;
        Group& group = CurrentGroup();
        for (const auto& [setting, value] : values) {
            // Index 0 is subgroup and 1 is master, after the key list passed above; `rotated`
            // chooses the tri90 pair.
            double& target = setting == 0 ? (rotated ? group.tri90Subgroup : group.triSubgroup)
                                          : (rotated ? group.tri90Master : group.triMaster);
            target = value;
        }
    }

    // Adds a symbol or replaces a default one for the maps that follow, in whichever layer or
    // group they are. A blank cannot be redefined, since the words are split at blanks.
    void LegendDirective(const std::vector<std::string>& words)
    {
        if (words.size() < 3 || words[1].size() != 1) return Error("usage: legend <char> <kind> [value]");
        const char symbol = words[1][0];
        const std::string& kind = words[2];
        Symbol made;
        if (kind == "none") {
            if (!Expect(words, 3, "legend <char> none")) return;
        } else if (kind == "tri") {
            if (!Expect(words, 4, "legend <char> tri <up|down|left|right>")) return;
            if (!ParseDirection(words[3], made.direction)) return Error("unknown triangle direction: " + words[3]);
            made.kind = Kind::Triangle;
        } else if (kind == "wall" || kind == "enemy" || kind == "path") {
            if (!Expect(words, 4, "legend <char> wall|enemy|path <type>")) return;
            if (!Number(words[3], made.value, kind.c_str())) return;
            made.kind = kind == "wall" ? Kind::Wall : kind == "enemy" ? Kind::Enemy : Kind::PathPoint;
            // Needs made.kind to be set already, because the kind decides which range of types
            // applies. A bad type is reported here once instead of at each use in a map.
            if (!TypeKnown(made.kind, made.value)) return;
        } else {
            return Error("unknown legend kind: " + kind);
        }
        // Reached only by a complete definition, so a faulty line leaves the symbol's earlier
        // meaning in place.
        m_legend[symbol] = made;
    }

    bool TypeKnown(Kind kind, double type)
    {
        if (kind == Kind::Wall && !KnownWallType(type)) return Error("unknown wall type: " + Text(type)), false;
        if (kind == Kind::Enemy && !KnownEnemyType(type)) return Error("unknown enemy type: " + Text(type)), false;
        if (kind == Kind::PathPoint && !KnownPathType(type)) return Error("unknown path type: " + Text(type)), false;
        return true;
    }

    // Formats through a stream because std::to_string would print the double 17 as "17.000000" in
    // a message.
    static std::string Text(double value)
    {
        std::ostringstream text;
        text << value;
        return text.str();
    }

    void MapLine(const std::string& line)
    {
        // The line must be exactly "end"; with a blank before or after it, it is read as another
        // row.
        if (line == "end") {
            m_inMap = false;
            return;
        }
        const int columns = (m_level.size.width + kCell - 1) / kCell;
        // Reports the long row once and still places the cells that fit, since the loop below
        // stops at the last column.
        if (int(line.size()) > columns)
            Error("map row too long: " + std::to_string(line.size()) + " cells, the room has " + std::to_string(columns));
        // Each line counts as a row, even an empty or short one, whose missing cells place
        // nothing. Rows start again at 0 with each map, so a second map lies over the first.
        const int row = m_mapRow++;
        for (size_t column = 0; column < line.size() && int(column) < columns; ++column) {
            const auto found = m_legend.find(line[column]);
            if (found == m_legend.end()) {
                Error("unknown symbol '" + std::string(1, line[column]) + "' at column " + std::to_string(column));
                continue;
            }
            const Symbol& symbol = found->second;
            if (symbol.kind == Kind::None) continue;
            Point point;
            // The column is already within the room, so a failure means the row is below it.
            // Leaving the loop gives one error for that row instead of one per symbol; a row of
            // empty cells down there is not reported.
            if (!CellPoint(int(column), row, point)) return;
            Place(symbol, point);
        }
    }

    // Adds an already checked point to the current group, stamped with the current line for later
    // messages. Both map symbols and single directives come through here.
    void Place(const Symbol& symbol, const Point& point)
    {
        Group& group = CurrentGroup();
        switch (symbol.kind) {
        case Kind::Wall: group.walls.push_back({point, symbol.value, m_line}); break;
        case Kind::Enemy: group.enemies.push_back({point, symbol.value, m_line}); break;
        case Kind::Triangle: group.triangles.push_back({point, symbol.direction, m_line}); break;
        case Kind::PathPoint:
            // Path symbols join the group's existing path, whether a map or a path directive began
            // it, but only with the same type. In a map the points follow reading order, left to
            // right and top to bottom, so a path that runs otherwise needs a path directive or
            // point lines.
            if (group.path && group.path->type != symbol.value)
                return Error("a group has one path; it is of type " + Text(group.path->type));
            if (!group.path) group.path = Path{symbol.value, {}, 0.0, 0.0, m_line};
            group.path->points.push_back(point);
            break;
        case Kind::None: break;
        }
    }

    // Handles both wall and enemy lines. Walls take pixel places only, while enemies may also use
    // a column and a row.
    void RecordDirective(const std::vector<std::string>& words, bool wall)
    {
        const char* usage = wall ? "wall <type> px <x> <y>" : "enemy <type> <col> <row> | enemy <type> px <x> <y>";
        if (words.size() < 4) return Error(std::string("usage: ") + usage);
        Symbol symbol{wall ? Kind::Wall : Kind::Enemy};
        if (!Number(words[1], symbol.value, "type") || !TypeKnown(symbol.kind, symbol.value)) return;
        if (wall && words[2] != "px") return Error(std::string("usage: ") + usage);
        size_t at = 2;
        Point point;
        if (!Place(words, at, point)) return;
        // Place moves `at` past the words it used, so a leftover word shows up as a difference
        // from the count.
        if (at != words.size()) return Error(std::string("usage: ") + usage);
        Place(symbol, point);
    }

    void TriangleDirective(const std::vector<std::string>& words)
    {
        Symbol symbol{Kind::Triangle};
        if (words.size() < 4) return Error("usage: tri <up|down|left|right> <col> <row> | tri <dir> px <x> <y>");
        if (!ParseDirection(words[1], symbol.direction)) return Error("unknown triangle direction: " + words[1]);
        size_t at = 2;
        Point point;
        if (!Place(words, at, point)) return;
        if (at != words.size()) return Error("usage: tri <up|down|left|right> <col> <row> | tri <dir> px <x> <y>");
        Place(symbol, point);
    }

    // path <type> <place> [<place> ...] [subgroup=.. master=..]; a place is "<col> <row>" or "px <x> <y>".
    void PathDirective(const std::vector<std::string>& words)
    {
        if (words.size() < 4) return Error("usage: path <type> <col> <row> [<col> <row> ...] [subgroup=.. master=..]");
        Path path;
        path.line = m_line;
        if (!Number(words[1], path.type, "path type") || !TypeKnown(Kind::PathPoint, path.type)) return;
        size_t at = 2;
        // The first word with a '=' ends the places, and from there on KeyValues rejects words
        // that are not settings. "path 0 1 1 5 1 master=2" gives the points 32, 32 and 160, 32,
        // then master 2.
        while (at < words.size() && words[at].find('=') == std::string::npos) {
            Point point;
            if (!Place(words, at, point)) return;
            path.points.push_back(point);
        }
        std::vector<std::pair<size_t, double>> values;
        if (!KeyValues(words, at, {"subgroup", "master"}, values)) return;
        for (const auto& [setting, value] : values) (setting == 0 ? path.subgroup : path.master) = value;
        Group& group = CurrentGroup();
        if (group.path) return Error("a group has one path; this group's is on line " + std::to_string(group.path->line));
        group.path = path;
    }

    // Appends to the path of the current group, so the order of the point lines is the order of
    // the path.
    void PointDirective(const std::vector<std::string>& words)
    {
        Group& group = CurrentGroup();
        if (!group.path) return Error("point before the group's path");
        size_t at = 1;
        Point point;
        if (!Place(words, at, point)) return;
        if (at != words.size()) return Error("usage: point <col> <row> | point px <x> <y>");
        group.path->points.push_back(point);
    }

    // The checks of the whole level: paths of two points or more, no wall inside another.
    void Finish()
    {
        for (Layer& layer : m_level.layers) {
            // Gathered per layer, so walls in different groups of one layer are compared but walls
            // in different layers may share a place. The pointers go into the groups' vectors,
            // which must not grow or be reordered until the comparison is done.
            std::vector<const Record*> walls;
            for (Group& group : layer.groups) {
                if (NeverFadesIn(group))
                    Error(group.settingsLine, "a fade-in group (animation=1) shows its unpainted walls only once its delay has run "
                                              "out, and a delay under " + Text(kShortestFadeInDelay) +
                                              " ms never runs out: give it delay=" + Text(kShortestFadeInDelay) + " or more");
                if (group.path && group.path->points.size() < 2)
                    Error(group.path->line, "a path needs two points or more; this one has " + std::to_string(group.path->points.size()));
                for (const Record& wall : group.walls)
                    if (IsWallKind(wall.type) || wall.type == 5 || wall.type == 6 || wall.type == 17) walls.push_back(&wall);
            }
            for (size_t a = 0; a < walls.size(); ++a) {
                for (size_t b = 0; b < a; ++b) {
                    // Both distances must be under 32. Records at 0, 0 and 32, 0 only touch, while
                    // 16, 0 and 32, 0 are 16 apart and overlap.
                    if (std::fabs(walls[a]->at.x - walls[b]->at.x) < kCell && std::fabs(walls[a]->at.y - walls[b]->at.y) < kCell) {
                        Error(walls[a]->line, "a wall record at " + Text(walls[a]->at.x) + ", " + Text(walls[a]->at.y) +
                                                   " overlaps the one at " + Text(walls[b]->at.x) + ", " + Text(walls[b]->at.y) +
                                                   " (line " + std::to_string(walls[b]->line) + ")");
                        // One message per record is enough: it names the first overlapping record
                        // in group order, which need not be the one on the earlier line.
                        break;
                    }
                }
            }
        }
        // The editor's scan order: rows from the top, columns from the left (stable for equal places).
        const auto scan = [](const auto& a, const auto& b) { return a.at.y != b.at.y ? a.at.y < b.at.y : a.at.x < b.at.x; };
        for (Layer& layer : m_level.layers) {
            for (Group& group : layer.groups) {
                // Stable, so records at the same place keep the order in which the source gave
                // them. Path points are not sorted, since their order is the path itself.
                std::stable_sort(group.walls.begin(), group.walls.end(), scan);
                std::stable_sort(group.enemies.begin(), group.enemies.end(), scan);
                std::stable_sort(group.triangles.begin(), group.triangles.end(), scan);
            }
        }
    }

    const std::string& m_file;
    const RoomSizes& m_sizes;
    Level& m_level;
    std::vector<std::string>& m_errors;
    // Starts as the default legend and keeps its changes until the end of the text.
    std::map<char, Symbol> m_legend;
    // Raised before a line is handled, so the first line is number 1 in messages.
    int m_line = 0;
    int m_layer = 0;
    int m_group = 0;
    bool m_inMap = false;
    int m_mapLine = 0;
    int m_mapRow = 0;
};

}  // namespace

// "levels/rm_a.level" gives "rm_a". Only '/' separates folders, a name without the suffix comes
// back whole, and a file called just ".level" keeps its name, because the base must be longer than
// the suffix.
std::string LevelSource_RoomOfFile(const std::string& fileName)
{
    const size_t slash = fileName.find_last_of('/');
    std::string base = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    const std::string suffix = ".level";
    if (base.size() > suffix.size() && base.compare(base.size() - suffix.size(), suffix.size(), suffix) == 0)
        base.resize(base.size() - suffix.size());
    return base;
}

bool LevelSource_Parse(const std::string& text, const std::string& fileName, const RoomSizes& sizes, Level& level,
                       std::vector<std::string>& errors)
{
    // Clears whatever the caller's level held. After a failure it keeps the parts that were read,
    // so the result has to be checked before it is used.
    level = Level{};
    // `errors` is added to and not cleared, so success is judged by whether this call made it
    // longer. One list can then serve several files.
    const size_t before = errors.size();
    Parser(fileName, sizes, level, errors).Run(text);
    return errors.size() == before;
}

}  // namespace level_writer
