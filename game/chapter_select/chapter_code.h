#pragma once
// What the chapter select's entries share: running the palettes on the set-up object, writing a
// built-in variable through a target, the languages object's variables and a flag test.
#include <cstdint>

#include "core/counted_array.h"
#include "core/value.h"
#include "core/value_convert.h"
#include "core/variable_access.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/texts/text_kit.h"
#include "script/with_iterator.h"

namespace chapter_code {

// color_palettes run inside obj_globalvars, so that the palette follows global.room_type.
inline void RunPalettes(GameCode& code)
{
    for (WithBlock with(game_object::obj_globalvars, code.self, code.other); with.Active(); with.Next())
        code.Run(ksl_Script_color_palettes);
}

// A built-in variable of every live instance a target reaches, as an assignment through the
// target does it (with the runtime's error when it reaches none).
inline void Target_SetBuiltinReal(double target, const GameLinkName& variable, double value,
                                  int32_t packedIndex = NoArrayIndex)
{
    const ScriptValue real = ScriptValue::MakeReal(value);
    Variable_SetOnTarget(Real_TruncateToInt32(target), variable.id, packedIndex, &real);
}

using text_kit::Languages;

// A variable of the texts holder the select keeps in `text`.
inline HeldValue TextOf(GameCode& code, int32_t variable)
{
    return Target_Get(code.Real(instance_slot::text), variable);
}

// Two flags tested together: each set when its whole part is at least 1.
inline bool Whole(double value) { return Real_TruncateToInt32(value) >= 1; }

// The beaten flag of a level (chap_room[chapter, level]); a flag the save lacks reads as not beaten.
inline double BeatenFlag(double chapter, double level)
{
    const ScriptValue& rooms = Global_Cell(global_slot::chap_room);
    if (!rooms.Is(ValueKind::Array) || level < 0) return 0.0;
    const ScriptValue* flag = CountedArray_Find(rooms.arr, int32_t(chapter), int32_t(level));
    return flag ? Cell_Real(*flag) : 0.0;
}

}  // namespace chapter_code
