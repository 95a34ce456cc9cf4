#pragma once
// The outcome of a read or write of a variable or of an array element. It goes back to the caller
// as the return value, never through a process-wide flag: a read nested inside another (a getter
// or setter that runs game code) can neither clear nor invent the outer access's error.
#include <cstdint>

#include "core/counted_array.h"

enum class AccessFault : uint8_t {
    None,
    Failed,           // refused: no such variable, a read-only one, no instance to use
    MissingTarget,    // the target reached no instance
    IndexOutOfRange,  // an element index addressed no element; AccessResult::index says which
};

struct AccessResult {
    AccessFault fault = AccessFault::None;
    ArrayIndexFault index;  // filled for IndexOutOfRange

    static AccessResult Done() { return {}; }
    static AccessResult Failed() { return {AccessFault::Failed, {}}; }
    static AccessResult Of(bool done) { return done ? Done() : Failed(); }
    static AccessResult MissingTarget() { return {AccessFault::MissingTarget, {}}; }
    static AccessResult OutOfRange(const ArrayIndexFault& index) { return {AccessFault::IndexOutOfRange, index}; }

    bool Ok() const { return fault == AccessFault::None; }
    explicit operator bool() const { return Ok(); }
    bool Is(AccessFault f) const { return fault == f; }
};
