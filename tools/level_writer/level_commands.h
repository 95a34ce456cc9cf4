#pragma once
// The level_writer command, as a function so that tests can run it with their own streams.
//   level_writer [--manifest MANIFEST] SOURCE.level OUTPUT.ini
//       checks one level source and writes its level file (for designers, by hand)
//   level_writer [--manifest MANIFEST] --out-dir DIR SOURCE.level...
//       writes DIR/<room>.ini for every source (the build)
//     with --previews FILE --preview-rooms ROOM,ROOM,... [--preview-fallback OLD]
//       also writes the level select's previews file of those rooms' levels, in that order (a
//       room without a source keeps its level's cells from OLD)
// MANIFEST (the game's asset manifest, for the rooms' sizes) defaults to the one the tool was
// built with. Answers 0 on success, 1 when a source or file fails (every message on `err`, as
// "<file>:<line>: <message>"), 2 for a wrong command line.
#include <cstdio>
#include <string>

namespace level_writer {

int RunLevelWriter(int argc, const char* const* argv, const std::string& defaultManifest, std::FILE* out, std::FILE* err);

}  // namespace level_writer
