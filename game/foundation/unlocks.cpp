// unlock_everything: every chapter open and every level complete, the notices seen and the
// further unlocks set; no_trophy becomes 1 for good, which turns most achievement grants off.
#include "game/foundation/chapters.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"

// Changes globals only; nothing goes to the save file here. It relies on each chapter's maxGlobal
// being filled already, as save_game_load does.
void ksl_Script_unlock_everything(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    namespace global = global_slot;
    namespace slot = instance_slot;
    GameCode code(self, other, "ksl_Script_unlock_everything");
    code.Line(1);
    Cell_Set(Global_Cell(global::no_trophy), 1.0);
    Cell_Set(Global_Cell(global::total_levels_complete), 70.0);
    code.Line(2);
    int32_t c = 1;
    for (const chapters::Chapter& chapter : chapters::kChapters) {
        if (chapter.unlockedGlobal >= 0) Cell_Set(Global_Cell(chapter.unlockedGlobal), 1.0);
        // The count comes from the global, not from the chapter table. While that global is 0, the
        // chapter gets 0 completed levels and the loop below marks none.
        Cell_Set(Global_Cell(chapter.completeGlobal), Global_Cell(chapter.maxGlobal));
        // chap_room is indexed by chapter from 1 and level from 0. The counter is the instance's
        // own i, not a local: with a maximum of 14 it marks levels 0 to 13 and leaves i at 14.
        for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), Global_Real(chapter.maxGlobal)); code.Set(slot::i, code.Real(slot::i) + 1.0))
            Cell_SetElement(Global_Cell(global::chap_room), Element2(c, code.Real(slot::i)), 1.0);
        ++c;
    }
    code.Line(3);
    for (int32_t flag : {global::unlock_1_notice, global::unlock_2_notice, global::unlock_3_notice, global::unlock_hardgame,
                         global::unlock_timetrail, global::rooster_return})
        Cell_Set(Global_Cell(flag), 1.0);
}

// unlock_steam_achievement(id): on Windows, with Steam's statistics ready, sets the achievement
// unless the account has it already.
void ksl_Script_unlock_steam_achievement(CInstance* self, CInstance* other, ScriptValue&, int32_t argumentCount,
                                         ScriptValue** arguments)
{
    namespace fn = game_function;
    namespace var = game_variable;
    constexpr double kOsWindows = 0.0;
    GameCode code(self, other, "ksl_Script_unlock_steam_achievement");
    const ScriptValue undefined = ScriptValue::MakeUndefined();
    // A call without arguments passes undefined on instead of reading past the argument list.
    const ScriptValue& id = argumentCount > 0 ? *arguments[0] : undefined;
    code.Line(1);
    // Checked before the Steam functions, so none of them is called on another system.
    if (!Real_Equal(code.BuiltinReal(var::os_type), kOsWindows)) return;
    code.Line(2);
    // The second question is asked only after the first answers true, and both must hold before an
    // achievement is read or set.
    if (!code.Call(fn::steam_initialised).True() || !code.Call(fn::steam_stats_ready).True()) return;
    code.Line(3);
    if (!code.Call(fn::steam_get_achievement, id).True()) code.Call(fn::steam_set_achievement, id);
}
