/*
 * Swaps the handlers of chosen built-ins for recording ones and puts the saved ones back on
 * destruction. A handler's parameters don't say which built-in was called, so each replacement
 * carries a compile-time index and reaches the live spy and its names through two file-level
 * pointers. These hold one spy at a time, so spies must not overlap.
 */
#include "builtin_spy.h"

#include <cmath>

#include "core/builtin_registry.h"
#include "core/value.h"

namespace obstacle_test {

namespace {

BuiltinSpy* g_spy = nullptr;

// One handler per spied name: the name is found from the builtin being run.
template <size_t N>
void Spied(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments);

std::vector<std::string>* g_names = nullptr;

void Record(size_t index, ScriptValue& result, int32_t count, ScriptValue* arguments)
{
    SpiedCall call{(*g_names)[index], {}};
    for (int32_t k = 0; k < count; ++k)
        call.arguments.push_back(arguments[k].Is(ValueKind::Real) ? arguments[k].real : std::nan(""));
    // Runs before the call is stored, so a callback that reads `calls` sees earlier calls only.
    const double answer = g_spy->answer ? g_spy->answer(call.function, call.arguments) : 0.0;
    g_spy->calls.push_back(std::move(call));
    result.SetReal(answer);
}

template <size_t N>
void Spied(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    Record(N, result, count, arguments);
}

// Entry k serves name k: a call to the second name runs Spied<1> and is recorded as names[1].
// Names past the eighth keep their own handlers.
constexpr BuiltinHandler kHandlers[] = {Spied<0>, Spied<1>, Spied<2>, Spied<3>, Spied<4>, Spied<5>, Spied<6>, Spied<7>};

BuiltinHandler HandlerOf(const std::string& name)
{
    int32_t id = -1;
    if (!Code_Function_IdFromName(name.c_str(), id)) return nullptr;
    const BuiltinFunction* row = nullptr;
    BuiltinHandler handler = nullptr;
    int32_t argumentCount = 0;
    Code_Function_GetInfo(id, row, handler, argumentCount);
    return handler;
}

}  // namespace

BuiltinSpy::BuiltinSpy(std::vector<std::string> names, Answer answer) : answer(std::move(answer)), m_names(std::move(names))
{
    g_spy = this;
    g_names = &m_names;
    for (size_t k = 0; k < m_names.size() && k < std::size(kHandlers); ++k) {
        // Read before the replacement, or the spy's own handler would be saved.
        m_saved.push_back(HandlerOf(m_names[k]));
        Code_Function_ReplaceHandler(m_names[k].c_str(), kHandlers[k]);
    }
}

BuiltinSpy::~BuiltinSpy()
{
    // m_saved has one entry per replaced name, so names beyond the table are not touched.
    for (size_t k = 0; k < m_saved.size(); ++k) Code_Function_ReplaceHandler(m_names[k].c_str(), m_saved[k]);
    g_spy = nullptr;
    g_names = nullptr;
}

std::vector<SpiedCall> BuiltinSpy::CallsTo(const std::string& function) const
{
    std::vector<SpiedCall> found;
    for (const SpiedCall& call : calls)
        if (call.function == function) found.push_back(call);
    return found;
}

}  // namespace obstacle_test
