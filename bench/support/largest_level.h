// The largest level the editor can write: every kind's grid full in all 16 layers and 16 groups
// (walls and enemies 40 x 23 cells of 32 pixels, upright triangles 32 x 18 cells of 40, turned ones
// 39 x 18 of 32) and a path in every group, written section by section as one file holds them.
// Header-only.
#pragma once

#include <map>
#include <string>

namespace bench {

struct LargestLevelKinds {
    double wallType = 0.0;   // the walls' type (0: squares)
    double enemyType = 0.0;  // the enemies' type (0: the first kind)
    int pathPoints = 1;      // the points of each group's path
    double pathType = -1.0;  // its "path type" (below 0: none written, the reader's default)
};

inline std::string LargestEditorLevel(const LargestLevelKinds& kinds = {})
{
    constexpr int kLayers = 16;
    std::map<std::string, std::string> sections;
    const auto key = [&](const std::string& section, const std::string& name, double value) {
        std::string& body = sections[section];
        body += name + "=\"" + std::to_string(value) + "\"\n";
    };
    const auto pair = [](const char* prefix, int k, int g) { return prefix + std::to_string(k) + "," + std::to_string(g); };
    const auto grid = [&](const char* countSection, const char* count, const char* xs, const char* ys, const char* types,
                          double type, int k, int g, int columns, int rows, double cell) {
        key(countSection, pair(count, k, g), columns * rows);
        for (int i = 0; i < columns * rows; ++i) {
            key(pair(xs, k, g), std::to_string(i), cell * (i % columns));
            key(pair(ys, k, g), std::to_string(i), cell * (i / columns));
            if (types != nullptr) key(pair(types, k, g), std::to_string(i), type);
        }
    };
    for (int k = 0; k < kLayers; ++k) {
        key("room type " + std::to_string(k), "0", k % 4);
        for (int g = 0; g < kLayers; ++g) {
            grid("max wall", "max wall ", "x wall ", "y wall ", "wall type ", kinds.wallType, k, g, 40, 23, 32);
            grid("max enemy", "max enemy ", "x enemy ", "y enemy ", "enemy type ", kinds.enemyType, k, g, 40, 23, 32);
            grid("max triangle vert", "max tri up ", "x tri up ", "y tri up ", nullptr, 0, k, g, 32, 18, 40);
            grid("max triangle vert", "max tri down ", "x tri down ", "y tri down ", nullptr, 0, k, g, 32, 18, 40);
            grid("max triangle hor", "max tri left ", "x tri left ", "y tri left ", nullptr, 0, k, g, 39, 18, 32);
            grid("max triangle hor", "max tri right ", "x tri right ", "y tri right ", nullptr, 0, k, g, 39, 18, 32);
            key("max path", pair("max path ", k, g), kinds.pathPoints);
            if (kinds.pathType >= 0.0) key(pair("path type ", k, g), "0", kinds.pathType);
            for (int n = 0; n < kinds.pathPoints; ++n) {
                key(pair("x path ", k, g), std::to_string(n), 64.0 + (n * 7) % 1152);
                key(pair("y path ", k, g), std::to_string(n), 64.0 + (n * 3) % 576);
            }
        }
    }
    std::string text;
    for (const auto& [name, body] : sections) text += "[" + name + "]\n" + body;
    return text;
}

}  // namespace bench
