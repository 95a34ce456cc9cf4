// Lists a game-data container's chunks and records: container_inspect CONTAINER.
#include <cstdio>

#include "container_writer/commands.h"

int main(int argc, char** argv) { return container_writer::RunContainerInspect(argc, argv, stdout, stderr); }
