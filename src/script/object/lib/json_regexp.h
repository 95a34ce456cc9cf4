#pragma once
// The JSON object (parse with json-c's tokener into script objects, stringify of one level of a
// script object's enumerable properties) and the RegExp constructor and prototype, which exist by
// name only. The value converters are the ones json_encode and json_decode use: they live with
// the data structures above this layer and reach it through JSJsonConverters.
#include <cstdint>
#include <string>

#include "platform/service_slot.h"

struct json_object;
struct ScriptValue;

class JSJsonConverters {
public:
    virtual ~JSJsonConverters() = default;
    // A new json-c value (owned by the caller; null is JSON null) for a script value.
    virtual json_object* ValueToObject(const ScriptValue& value) = 0;
    // out := the script value of a JSON boolean (real 1 or 0), number (real) or string.
    virtual void ScalarToValue(const json_object* json, ScriptValue& out) = 0;
    // The runner's JSON text of a json-c value.
    virtual std::string Text(const json_object* json) = 0;
};

// Without the data structures: assertion in test builds, then JSON null for every value, the
// value left as it is, and the text of an empty object.
class JSJsonConvertersAbsent final : public JSJsonConverters {
public:
    json_object* ValueToObject(const ScriptValue& value) override;
    void ScalarToValue(const json_object* json, ScriptValue& out) override;
    std::string Text(const json_object* json) override;
};

// Installing null puts back the absent converters.
extern constinit ServiceSlot<JSJsonConverters> JS_JsonConverters;
