#pragma once
// Stands in for named built-ins while it lives: each call is recorded (its name and its arguments as
// reals, NaN for a non-number), in `calls` or in the record it is given (a world's own, shared with
// the world's other recorded calls), and answers `answer`(name, arguments), 0 without one; the
// handlers it found come back when it goes. For the drawing calls of a Draw event, and for the
// built-ins whose answers a check chooses (random numbers, pad buttons, place_meeting). A spy may
// live inside another's life (at most six at once), the inner one taking the names they share.
#include <functional>
#include <string>
#include <vector>

#include "core/current_builtin.h"

namespace world_kit {

// One call of a recorded built-in: its name and its arguments as reals (NaN for a non-number).
struct BuiltinCall {
    std::string function;
    std::vector<double> arguments;
};

class BuiltinSpy {
public:
    using Answer = std::function<double(const std::string&, const std::vector<double>&)>;
    // At most sixteen names; a name with no registered handler is left alone.
    explicit BuiltinSpy(const std::vector<std::string>& names, Answer answer = {}, std::vector<BuiltinCall>* record = nullptr);
    ~BuiltinSpy();
    BuiltinSpy(const BuiltinSpy&) = delete;
    BuiltinSpy& operator=(const BuiltinSpy&) = delete;

    // The recorded calls of one function.
    std::vector<BuiltinCall> CallsTo(const std::string& function) const;
    // The call of name `index` (a place in the names given), answered.
    void Record(size_t index, ScriptValue& result, int32_t count, ScriptValue* arguments);

    std::vector<BuiltinCall> calls;
    Answer answer;

private:
    std::vector<BuiltinCall>* m_record;
    std::vector<std::string> m_names;
    std::vector<BuiltinHandler> m_saved;
    size_t m_depth;
};

}  // namespace world_kit
