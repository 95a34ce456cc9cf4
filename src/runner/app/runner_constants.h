#pragma once
// The runner's sources for the constants table: the game's constants from its options, and the
// asset indices by name from the tables the runner has loaded (objects, timelines, scripts, rooms).
// The kinds of asset whose tables are not part of the runner yet (sprites, sounds, backgrounds,
// paths, fonts, shaders) know no name.
class ConstantService;

ConstantService& Runner_Constants();
