#include "runner/game_link_record.h"
#include "runner/runner_main.h"

int main(int argc, char** argv) { return Runner_Main(argc, argv, CompiledGame_LinkRecord()); }
