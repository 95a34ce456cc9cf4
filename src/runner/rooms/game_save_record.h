#pragma once
// The saved-game record: the runner's game state, the global variables, every kept room (the
// playing copy of the current room and of persistent rooms left) with its backgrounds, views,
// tiles and instances, and the virtual buttons, as record items (core/save_record.h): in a buffer
// each lies at the buffer's alignment, and with alignment 1 they lie back to back (s32 and u32 4
// bytes, f32 4 bytes, f64 8 bytes, a text its bytes and a zero byte), as in a saved-game file. The
// record is read back by this code only.
//
// Reading is done in two steps so that a damaged or foreign record changes nothing: Stage reads
// and checks the whole record into a staged game (rooms and their instances made but filed
// nowhere), and only a record that read whole is applied.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SaveRecordReader;
class SaveRecordWriter;
class CGameRoom;

// The first word of the record and of its virtual-button section.
constexpr int32_t kGameSaveMark = 851;

// Writes the whole record at the writer's position. A kept room with physics reports the aborting
// error "ERROR: game_save unavailable for rooms using physics" and is written all the same.
void GameSave_WriteRecord(SaveRecordWriter& out);

// A record read whole and not yet applied. Destroying it frees what was staged.
struct StagedGame;
struct StagedGameDeleter {
    void operator()(StagedGame* staged) const;
};
using StagedGamePtr = std::unique_ptr<StagedGame, StagedGameDeleter>;

// Reads the record at the reader's place, leaving it past the record. Null, with the reader back
// where the record began and nothing changed in the running game,
// when it is not a record of this game (no mark, another game id, a different number of global
// variables) or it is damaged anywhere (cut short, counts the bytes cannot hold, a room that the
// game does not have, no current room among the saved rooms). The global variables and the
// virtual buttons are taken from the record only when the whole record has read.
StagedGamePtr GameSave_Stage(SaveRecordReader& in);

// Replaces the running game with the staged one: the current room's instances and every kept
// room are deleted, the objects' instance lists and the instance-id map emptied, the staged rooms
// kept, the current room's active instances filed in the id map, their objects' lists and their
// layers, and the game state, id counters and pending room change taken from the record.
void GameSave_Apply(StagedGamePtr staged);
