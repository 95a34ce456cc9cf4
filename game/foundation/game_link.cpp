#include "runner/load/game_link_record.h"

// The compiled game's link record. The container and the compiled entries join it as the
// game's data and code are built; until then the program runs as the engine does without them.
static const GameLinkRecord s_gameLinkRecord{};

const GameLinkRecord* CompiledGame_LinkRecord() { return &s_gameLinkRecord; }
