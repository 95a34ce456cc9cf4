/*
 * Answers null for the link record of a compiled game.
 */
#include "runner/load/game_link_record.h"

const GameLinkRecord* CompiledGame_LinkRecord() { return nullptr; }
