// chapter3_next_level: after a level of chapter 3 is finished, goes on to the next level of the
// chapter not yet beaten, to the rooster level when leaving room_big_what without a death, or back
// to the chapter 3 select. The candidate is the index after the level just finished (the level
// flow has already counted it and moved current_level on).
//
// Every read stays inside the table of ten levels and every search ends within its length: a
// candidate outside the table, or a search that finds no unbeaten level (only possible on data
// whose count of beaten levels disagrees with its flags), goes back to the chapter 3 select.
#include "core/value.h"
#include "game/chapter_select/chapter_code.h"
#include "game/chapter_select/chapter_assets.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;

constexpr int32_t kLevelRooms[] = {chapter_asset::room_prayinghands, chapter_asset::room_foldinghands,
                                   chapter_asset::room_beautifulmusic, chapter_asset::room_6layers,
                                   chapter_asset::room_gleamofbrillianttwilight, chapter_asset::room_wayoflife,
                                   chapter_asset::room_newrose, chapter_asset::room_cross_sadness,
                                   chapter_asset::room_big_what, game_room::rooster};
constexpr int kTableLength = int(std::size(kLevelRooms));

bool InTable(double index) { return index >= 0 && index < kTableLength; }

// The beaten flag of chapter 3's level at the index; outside the table, or missing from the save,
// a level reads as not beaten.
double BeatenFlag(double index) { return InTable(index) ? chapter_code::BeatenFlag(3, index) : 0.0; }

class NextLevel {
public:
    explicit NextLevel(GameCode& code) : m_code(code) {}

    void Run()
    {
        Line(1);
        for (int index = 0; index < kTableLength; ++index) Cell_SetElement(m_code.Var(slot::level), Element(index), double(kLevelRooms[index]));
        Line(2);
        m_code.Set(slot::levels_completed, Global_Cell(global::softgame_chapter3_levels_complete));
        m_code.Set(slot::max_levels, Global_Cell(global::chap3_max_levels));
        m_code.Set(slot::next_level, Global_Cell(global::current_level));
        ReadFlag();
        Line(3);
        if (Real_IsZero(Global_Real(global::dmg)) && InRoom(chapter_asset::room_big_what)) {
            m_code.Call(fn::room_goto, game_room::rooster);
            Cell_Set(Global_Cell(global::current_level), m_code.Var(slot::next_level));
            return;
        }
        if (!InTable(Next())) return BackToSelect();
        const double completed = m_code.Real(slot::levels_completed);
        const double last = m_code.Real(slot::max_levels) - 1.0;
        const bool fewBeaten = !Real_Above(completed, last - 1.0);
        if (Real_Equal(m_code.Real(slot::level_beaten_bool), 1.0)) {
            Line(4);
            if (fewBeaten) {
                if (!Real_Equal(Next(), last)) return SearchForward(last);
                return SearchFromStart(last, false);
            }
            if (Real_Above(completed, last)) return GoTo();
            if (InRoom(chapter_asset::room_big_what)) return BackToSelect();
            return GoTo();
        }
        Line(5);
        if (fewBeaten) {
            if (!Real_Equal(Next(), last)) return GoTo();
            return SearchFromStart(last, true);
        }
        if (InRoom(chapter_asset::room_big_what)) return BackToSelect();
        GoTo();
    }

private:
    void Line(int32_t line) { m_code.Line(line); }
    double Next() { return m_code.Real(slot::next_level); }
    void ReadFlag() { m_code.Set(slot::level_beaten_bool, BeatenFlag(Next())); }
    bool InRoom(int32_t room) { return Real_Equal(m_code.BuiltinReal(var::room), room); }

    void Step(double last, bool wraps)
    {
        m_code.Set(slot::next_level, Next() + 1.0);
        if (wraps && !Real_Less(Next(), last)) m_code.Set(slot::next_level, 0.0);
    }

    // From the candidate on: the first step is taken without the wrap, the later ones wrap at the
    // last index (so the rooster level is reached only as the first step from room_big_what).
    void SearchForward(double last)
    {
        Step(last, false);
        ReadFlag();
        for (int steps = 0; Real_Equal(m_code.Real(slot::level_beaten_bool), 1.0); ++steps) {
            if (steps >= kTableLength) return BackToSelect();
            Step(last, true);
            ReadFlag();
        }
        GoTo();
    }

    void SearchFromStart(double last, bool wraps)
    {
        m_code.Set(slot::next_level, 0.0);
        ReadFlag();
        for (int steps = 0; Real_Equal(m_code.Real(slot::level_beaten_bool), 1.0); ++steps) {
            if (steps >= kTableLength) return BackToSelect();
            Step(last, wraps);
            ReadFlag();
        }
        GoTo();
    }

    void GoTo()
    {
        if (!InTable(Next())) return BackToSelect();
        m_code.Call(fn::room_goto, Cell_Element(m_code.Var(slot::level), Element(Next())));
        Cell_Set(Global_Cell(global::current_level), m_code.Var(slot::next_level));
    }

    // current_level is left as it was.
    void BackToSelect() { m_code.Call(fn::room_goto, game_room::room_softgame_chapter3); }

    GameCode& m_code;
};

}  // namespace

void ksl_Script_chapter3_next_level(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_chapter3_next_level");
    NextLevel(code).Run();
}
