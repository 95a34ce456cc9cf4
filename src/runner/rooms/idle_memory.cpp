/*
 * Trims the heap, then drops file-backed pages and the game data's read pages.
 */
#include "runner/rooms/idle_memory.h"

#include <malloc.h>

#include "platform/file_pages.h"
#include "runner/load/game_data.h"

void Runner_GiveBackIdlePages()
{
    malloc_trim(0);
    Platform_GiveBackReadOnlyFilePages();
    GameData_ReleaseReadPages();
}
