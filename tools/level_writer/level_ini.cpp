/*
 * Turns a level into its INI text by making the writes of the wall, enemy, triangle and path
 * editors, in order, into one IniText. That order is part of the result: the first write of a
 * section or key fixes its place in the text, and later writes change only the value. Moving a
 * write can therefore reorder the file even if every value stays the same. Each writer goes
 * through the layers and, within them, the groups, and Pair puts both numbers into the names.
 */
#include "level_writer/level_ini.h"

#include "level_writer/ini_text.h"

namespace level_writer {

namespace {

// The prefix brings its own space at the end: "width wall ", 2, 1 and " active" give "width wall
// 2,1 active".
std::string Pair(const char* prefix, int k, int g, const char* suffix = "")
{
    return prefix + std::to_string(k) + "," + std::to_string(g) + suffix;
}

std::string Key(size_t index) { return std::to_string(index); }

void WriteWalls(IniText& ini, const Level& level)
{
    // The group settings in the order the wall editor writes them after every wall.
    static const std::pair<const char*, Setting> kSettings[] = {
        {"subgroup ", kSubgroup},       {"subgroup master ", kMaster},           {"wall delay ", kDelay},
        {"wall delay sound ", kDelaySound}, {"wall delay leadup ", kLeadup}, {"wall delay leadup sound ", kLeadupSound},
        {"wall animation type ", kAnimation}};
    // The loops run to kLayers and kGroups, so a level must hold at least that many layers and
    // groups in each.
    for (int k = 0; k < kLayers; ++k) {
        const Layer& layer = level.layers[size_t(k)];
        const std::string roomType = "room type " + std::to_string(k);
        for (int g = 0; g < kGroups; ++g) {
            const Group& group = layer.groups[size_t(g)];
            // Written before the walls and for empty groups too, so a layer without walls still
            // has its room type. In the layer's first group this also places the section ahead of
            // the layer's wall sections.
            ini.WriteReal(roomType, "0", layer.roomType);
            size_t wall = 0;
            for (const Record& record : group.walls) {
                const std::string key = Key(wall);
                // The position in cells is not rounded, so a wall off the grid keeps its fraction
                // to six decimals.
                ini.WriteReal(Pair("width wall ", k, g, " active"), key, record.at.x / kCell);
                ini.WriteReal(Pair("height wall ", k, g, " active"), key, record.at.y / kCell);
                ini.WriteReal(Pair("x wall ", k, g), key, record.at.x);
                ini.WriteReal(Pair("y wall ", k, g), key, record.at.y);
                ini.WriteReal(Pair("wall type ", k, g), key, record.type);
                ++wall;
                // The count is written after each wall and overwritten by the next: three walls
                // have the keys 0 to 2 and leave a count of 3. A group without walls gets no
                // count. The section is shared by all groups, so the key carries layer and group.
                ini.WriteReal("max wall", Pair("max wall ", k, g), double(wall));
                // These are values of the group, not of the wall, hence the fixed key "0". They
                // first appear after the group's first wall and its count, which fixes their place
                // in the text.
                for (const auto& [prefix, setting] : kSettings) ini.WriteReal(Pair(prefix, k, g), "0", group.settings[setting]);
                ini.WriteReal(roomType, "0", layer.roomType);
            }
            // Settings given to a group without walls still reach its triangles' subgroup flag.
            if (group.walls.empty() && group.settingsGiven)
                for (const auto& [prefix, setting] : kSettings) ini.WriteReal(Pair(prefix, k, g), "0", group.settings[setting]);
        }
    }
}

void WriteEnemies(IniText& ini, const Level& level)
{
    for (int k = 0; k < kLayers; ++k) {
        for (int g = 0; g < kGroups; ++g) {
            // Numbering starts again in each group, as the section names already tell the groups
            // apart.
            size_t number = 0;
            for (const Record& enemy : level.layers[size_t(k)].groups[size_t(g)].enemies) {
                const std::string key = Key(number);
                ini.WriteReal(Pair("width enemy ", k, g, " active"), key, enemy.at.x / kCell);
                ini.WriteReal(Pair("height enemy ", k, g, " active"), key, enemy.at.y / kCell);
                ini.WriteReal(Pair("x enemy ", k, g), key, enemy.at.x);
                ini.WriteReal(Pair("y enemy ", k, g), key, enemy.at.y);
                // The enemy editor's catalogue row: 0 for the mobile enemies, 1 for the turrets.
                ini.WriteReal(Pair("enemy draw image ", k, g), key, enemy.type >= 100 ? 1.0 : 0.0);
                ini.WriteReal(Pair("enemy type ", k, g), key, enemy.type);
                ++number;
                // As with the walls, the last write leaves the number of enemies, and a group
                // without enemies has no key here.
                ini.WriteReal("max enemy", Pair("max enemy ", k, g), double(number));
            }
        }
    }
}

// Ties a direction to the word that stands for it in the section names and count keys.
struct TriangleKind {
    Direction direction;
    const char* name;  // "up", "down", "left", "right"
};

// One triangle editor: up and down share "max triangle vert" and the "tri" settings; left and
// right share "max triangle hor" and the "tri90" settings and write their count last.
void WriteTriangles(IniText& ini, const Level& level, bool rotated)
{
    // Which kind is first decides only the counter it uses. The order of the writes follows the
    // group's own list of triangles.
    const TriangleKind first = rotated ? TriangleKind{Direction::Right, "right"} : TriangleKind{Direction::Up, "up"};
    const TriangleKind second = rotated ? TriangleKind{Direction::Left, "left"} : TriangleKind{Direction::Down, "down"};
    const char* countSection = rotated ? "max triangle hor" : "max triangle vert";
    const char* subgroupPrefix = rotated ? "tri90 subgroup " : "tri subgroup ";
    const char* masterPrefix = rotated ? "tri90 subgroup master " : "tri subgroup master ";
    for (int k = 0; k < kLayers; ++k) {
        for (int g = 0; g < kGroups; ++g) {
            const Group& group = level.layers[size_t(k)].groups[size_t(g)];
            // Each direction is numbered by itself: up, down, up gives the keys up 0, down 0 and
            // up 1.
            size_t counts[2] = {0, 0};
            for (const Triangle& triangle : group.triangles) {
                const TriangleKind* kind = triangle.direction == first.direction    ? &first
                                           : triangle.direction == second.direction ? &second
                                                                                     : nullptr;
                // Triangles of the other pair of directions are passed over here and written by
                // the other call of this method.
                if (!kind) continue;
                size_t& count = counts[kind == &first ? 0 : 1];
                const std::string key = Key(count);
                const std::string name = std::string(kind->name) + " ";
                // For an up triangle in layer 0 and group 1 the section is "width tri up active
                // 0,1".
                ini.WriteReal(Pair(("width tri " + name + "active ").c_str(), k, g), key, triangle.at.x / kCell);
                ini.WriteReal(Pair(("height tri " + name + "active ").c_str(), k, g), key, triangle.at.y / kCell);
                ini.WriteReal(Pair(("x tri " + name).c_str(), k, g), key, triangle.at.x);
                ini.WriteReal(Pair(("y tri " + name).c_str(), k, g), key, triangle.at.y);
                ++count;
                const std::string countKey = Pair(("max tri " + name).c_str(), k, g);
                // The count stands before the settings for up and down but after them for left and
                // right. This matters at the first triangle, when the sections are added, so the
                // two lines cannot be merged into one.
                if (!rotated) ini.WriteReal(countSection, countKey, double(count));
                // The setting belongs to the group and is written again with each triangle of this
                // pair; a group without such a triangle gets none.
                ini.WriteReal(Pair(subgroupPrefix, k, g), "0", rotated ? group.tri90Subgroup : group.triSubgroup);
                ini.WriteReal(Pair(masterPrefix, k, g), "0", rotated ? group.tri90Master : group.triMaster);
                if (rotated) ini.WriteReal(countSection, countKey, double(count));
            }
        }
    }
}

void WritePaths(IniText& ini, const Level& level)
{
    for (int k = 0; k < kLayers; ++k) {
        for (int g = 0; g < kGroups; ++g) {
            const std::optional<Path>& path = level.layers[size_t(k)].groups[size_t(g)].path;
            // A group without a path leaves no trace in the text, while a path without points
            // still writes a count of 0 and its settings.
            if (!path) continue;
            // The key is the point's place along the path. It alone carries the order, because the
            // text lists the keys from last to first.
            for (size_t n = 0; n < path->points.size(); ++n) {
                ini.WriteReal(Pair("x path ", k, g), Key(n), path->points[n].x);
                ini.WriteReal(Pair("y path ", k, g), Key(n), path->points[n].y);
            }
            ini.WriteReal("max path", Pair("max path ", k, g), double(path->points.size()));
            ini.WriteReal(Pair("path subgroup ", k, g), "0", path->subgroup);
            ini.WriteReal(Pair("path subgroup master ", k, g), "0", path->master);
            ini.WriteReal(Pair("path type ", k, g), "0", path->type);
        }
    }
}

}  // namespace

std::string LevelIni_Text(const Level& level)
{
    IniText ini;
    // Since the text runs from the last section added to the first, the walls end up at the bottom
    // and the paths at the top. The up and down triangles go in before the left and right ones for
    // the same reason.
    WriteWalls(ini, level);
    WriteEnemies(ini, level);
    WriteTriangles(ini, level, false);
    WriteTriangles(ini, level, true);
    WritePaths(ini, level);
    return ini.Text();
}

}  // namespace level_writer
