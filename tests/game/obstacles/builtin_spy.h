#pragma once
// Stands in for named built-ins while it lives: each call is recorded (name and arguments as reals,
// NaN for a non-number) and answers `answer`(name, arguments), 0 by default; the real handlers come
// back when it goes. For the drawing calls of a Draw event and the gamepad axes a test sets.
#include <functional>
#include <string>
#include <vector>

#include "core/current_builtin.h"

namespace obstacle_test {

struct SpiedCall {
    std::string function;
    std::vector<double> arguments;
};

class BuiltinSpy {
public:
    using Answer = std::function<double(const std::string&, const std::vector<double>&)>;
    explicit BuiltinSpy(std::vector<std::string> names, Answer answer = {});
    ~BuiltinSpy();
    BuiltinSpy(const BuiltinSpy&) = delete;
    BuiltinSpy& operator=(const BuiltinSpy&) = delete;

    std::vector<SpiedCall> CallsTo(const std::string& function) const;

    std::vector<SpiedCall> calls;
    Answer answer;

private:
    std::vector<std::string> m_names;
    std::vector<BuiltinHandler> m_saved;
};

}  // namespace obstacle_test
