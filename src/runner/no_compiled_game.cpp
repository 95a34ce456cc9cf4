#include "runner/game_link_record.h"

// Always answers null, so callers must handle having no link record.
const GameLinkRecord* CompiledGame_LinkRecord() { return nullptr; }
