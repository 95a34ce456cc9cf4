/*
 * Gives named built-ins replacement handlers that report to a live spy. A handler is a bare
 * function with no word of which name or spy it serves, so each pair of spy slot and name place
 * has one of its own. The constructor claims a slot in g_spies and swaps in that slot's handlers;
 * a call then goes through the slot to Record. Nested spies must end innermost first, since the
 * inner one has saved the outer one's handlers.
 */
#include "builtin_spy.h"

#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "core/builtin_registry.h"
#include "core/value.h"
#include "game/foundation/game_calls.h"
#include "game/game_child.h"

namespace world_kit {

namespace {

constexpr size_t kSlots = 16;
constexpr size_t kDepths = 6;
BuiltinSpy* g_spies[kDepths] = {};

// One handler for each place in each live spy's names.
template <size_t Depth, size_t N>
void Spied(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    // The zero stands as the result when the slot is empty; otherwise Record overwrites it.
    result.SetReal(0.0);
    if (g_spies[Depth]) g_spies[Depth]->Record(N, result, count, arguments);
}

template <size_t Depth, size_t... N>
constexpr std::array<BuiltinHandler, kSlots> HandlersAt(std::index_sequence<N...>)
{
    return {Spied<Depth, N>...};
}

template <size_t... Depth>
constexpr std::array<std::array<BuiltinHandler, kSlots>, kDepths> AllHandlers(std::index_sequence<Depth...>)
{
    return {HandlersAt<Depth>(std::make_index_sequence<kSlots>())...};
}

// For example, kHandlers[2][5] reports to the spy in slot 2 a call of the name at place 5.
constexpr std::array<std::array<BuiltinHandler, kSlots>, kDepths> kHandlers = AllHandlers(std::make_index_sequence<kDepths>());

}  // namespace

// An m_depth of kDepths means no slot is held. Without a given record m_record points at this
// spy's own calls; a given one must outlive the spy.
BuiltinSpy::BuiltinSpy(const std::vector<std::string>& names, Answer answer, std::vector<BuiltinCall>* record)
    : answer(std::move(answer)), m_record(record ? record : &calls), m_names(names), m_depth(kDepths)
{
    for (size_t depth = 0; depth < kDepths && m_depth == kDepths; ++depth)
        if (!g_spies[depth]) m_depth = depth;
    if (m_depth == kDepths) {
        game_test::ReportFixtureFault("more than " + std::to_string(kDepths) + " built-in spies at once");
        m_names.clear();
        return;
    }
    g_spies[m_depth] = this;
    if (m_names.size() > kSlots) {
        game_test::ReportFixtureFault("more than " + std::to_string(kSlots) + " built-ins in one spy");
        m_names.resize(kSlots);
    }
    for (size_t n = 0; n < m_names.size(); ++n) {
        int32_t id = -1;
        const BuiltinFunction* row = nullptr;
        BuiltinHandler handler = nullptr;
        int32_t count = 0;
        if (Code_Function_IdFromName(m_names[n].c_str(), id)) Code_Function_GetInfo(id, row, handler, count);
        // Only a built-in whose own handler is known is replaced, so that the spy always leaves it as it found it.
        if (!row || m_names[n] != row->name) handler = nullptr;
        // Nulls are pushed too, which keeps m_saved[n] in step with m_names[n]; the destructor
        // skips them.
        m_saved.push_back(handler);
        if (handler) Code_Function_ReplaceHandler(m_names[n].c_str(), kHandlers[m_depth][n]);
    }
}

BuiltinSpy::~BuiltinSpy()
{
    if (m_depth == kDepths) return;
    for (size_t n = 0; n < m_saved.size(); ++n)
        if (m_saved[n]) Code_Function_ReplaceHandler(m_names[n].c_str(), m_saved[n]);
    g_spies[m_depth] = nullptr;
}

void BuiltinSpy::Record(size_t index, ScriptValue& result, int32_t count, ScriptValue* arguments)
{
    BuiltinCall call{m_names[index], {}};
    for (int32_t n = 0; n < count; ++n)
        call.arguments.push_back(arguments[n].Is(ValueKind::Real) || arguments[n].Is(ValueKind::Bool) ? Cell_Real(arguments[n])
                                                                                                       : std::nan(""));
    // The answer runs before the call is filed, so a spied built-in called from inside it is
    // recorded ahead of this one.
    result.SetReal(answer ? answer(call.function, call.arguments) : 0.0);
    m_record->push_back(std::move(call));
}

std::vector<BuiltinCall> BuiltinSpy::CallsTo(const std::string& function) const
{
    std::vector<BuiltinCall> found;
    for (const BuiltinCall& call : *m_record)
        if (call.function == function) found.push_back(call);
    return found;
}

}  // namespace world_kit
