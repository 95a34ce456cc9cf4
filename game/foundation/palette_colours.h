#pragma once
// The 30 palette colours every drawing of the game reads, in their fixed order, with the first
// value the set-up object gives each. A colour is red + 256 x green + 65536 x blue. Each colour
// lives three times: the global (global_slot::first_colour + position) and the set-up object's
// target and starting copies (instance_slot::first_target_colour / first_start_colour + position).
#include <cstdint>

namespace palette {

struct Colour {
    const char* name;
    int32_t red;
    int32_t green;
    int32_t blue;
    // Given as a number rather than built with make_colour_rgb.
    bool number = false;
};

// seeker_color2 and seeker_color3 take the values railColor and player1Color have at that moment.
constexpr Colour kColours[] = {
    {"player1Color", 255, 234, 98},      {"player3Color", 0, 167, 253},        {"player2Color", 255, 0, 100},
    {"player1Color_sub", 55, 28, 80},    {"player2Color_sub", 181, 154, 206},  {"wallColor", 158, 0, 109},
    {"wallPaintedColor", 234, 233, 45},  {"turtleShellColor", 158, 0, 109},    {"turretColor", 197, 60, 61},
    {"bgObjectColor", 160, 0, 119},      {"railColor", 160, 0, 119},           {"shadowColor", 128, 0, 0},
    {"bulletColor", 255, 127, 255},      {"bgColor", 28, 1, 53},               {"enemyColor", 234, 233, 45},
    {"bulletTrailColor", 0, 0, 255, true},     {"ropeColor", 255, 139, 0},           {"safeWorldBg", 255, 180, 0},
    {"safeWorldObj", 255, 239, 0},       {"turretBaseColor", 68, 1, 56},       {"bullet_merge_color_1", 0, 0, 255},
    {"bullet_merge_color_2", 255, 127, 255}, {"circle_burst_color", 222, 0, 85}, {"dots_lines_color", 255, 255, 255},
    {"dots_lines_bgColor", 0, 0, 0},     {"text_color", 255, 255, 255, true},        {"seeker_color1", 255, 0, 0, true},
    {"seeker_color2", 160, 0, 119},      {"seeker_color3", 255, 234, 98},      {"seeker_color4", 0, 128, 128, true},
};
constexpr int32_t kColourCount = int32_t(sizeof kColours / sizeof kColours[0]);
static_assert(kColourCount == 30);

// Positions the game code names.
enum Position : int32_t {
    player1Color = 0, player3Color, player2Color, player1Color_sub, player2Color_sub, wallColor, wallPaintedColor,
    turtleShellColor, turretColor, bgObjectColor, railColor, shadowColor, bulletColor, bgColor, enemyColor,
    bulletTrailColor, ropeColor, safeWorldBg, safeWorldObj, turretBaseColor, bullet_merge_color_1,
    bullet_merge_color_2, circle_burst_color, dots_lines_color, dots_lines_bgColor, text_color, seeker_color1,
    seeker_color2, seeker_color3, seeker_color4,
};

constexpr int32_t Value(const Colour& colour) { return colour.red + 256 * colour.green + 65536 * colour.blue; }

}  // namespace palette
