// Builds a game-data container from a manifest: container_writer MANIFEST OUTPUT.
#include <cstdio>

#include "container_writer/commands.h"

int main(int argc, char** argv) { return container_writer::RunContainerWriter(argc, argv, stdout, stderr); }
