// Turns level sources into level files: see tools/level_writer/level_commands.h.
#include <cstdio>

#include "level_writer/level_commands.h"

int main(int argc, char** argv) { return level_writer::RunLevelWriter(argc, argv, GS_DEFAULT_MANIFEST, stdout, stderr); }
