/*
 * Answers size requests from the shared background table, through one file-level object that holds
 * no state of its own.
 */
#include "runner/rooms/background_table_service.h"

#include "draw/background_table.h"

namespace {

class TableBackgrounds final : public BackgroundService {
public:
    bool Size(int32_t backgroundIndex, int32_t& width, int32_t& height) override
    {
        // The lookup precedes any write, so width and height stay untouched on false.
        const CBackgroundImage* background = Background_Get(backgroundIndex);
        if (!background)
            return false;
        width = background->width;
        height = background->height;
        return true;
    }
};

TableBackgrounds g_table;

}  // namespace

BackgroundService& Backgrounds_Table() { return g_table; }
