#pragma once
// What the layers below the script-object runtime ask of it: the number and the text an object
// value reads as, the white space of number texts, whether an object may gain properties, and the
// function object a global read of a built-in function's name gives, and the deletion of the script
// objects still alive when a pass of the restart loop ends. The runtime installs itself here; until
// it does (this runner builds none yet), ObjectRuntimeAbsent answers: objects read as NaN and print
// nothing, white space is the basic set, every object is extensible, a function's name read as a
// global is unset, and there are no runtime objects left to delete.
#include <cstddef>
#include <cstdint>

#include "core/current_builtin.h"
#include "platform/service_slot.h"

struct ScriptValue;
class QMObjectBase;

class ObjectRuntimeService {
public:
    virtual ~ObjectRuntimeService() = default;
    // The number an object reads as through its primitive value (NaN when it has none).
    virtual double ToNumber(const ScriptValue& object) = 0;
    // Appends the text of the object's "toString" to a growable text buffer (see TextBuffer_Append).
    // Called once per walk and object; the visit-stamp check is the runtime's.
    virtual void AppendText(char*& cursor, char*& buffer, size_t& capacity, const ScriptValue& object) = 0;
    // The white-space test for number texts.
    virtual bool IsWhiteSpace(uint32_t codePoint) = 0;
    // The object's "[[Extensible]]" property along its prototype chain: false only when it exists
    // and is 0.
    virtual bool IsExtensible(const QMObjectBase& object) = 0;
    // out := a new script object whose "[[Call_Cpp]]" property (flags 0) is the handler; false
    // when no object can be made.
    virtual bool MakeFunctionObject(BuiltinHandler handler, ScriptValue* out) = 0;
    // Deletes every script object still on the runtime's object list (the end of a pass).
    virtual void DeleteRemainingObjects() = 0;
};

// The answers without a script-object runtime; a test's stand-in derives from it to change one.
class ObjectRuntimeAbsent : public ObjectRuntimeService {
public:
    double ToNumber(const ScriptValue& object) override;
    void AppendText(char*& cursor, char*& buffer, size_t& capacity, const ScriptValue& object) override;
    bool IsWhiteSpace(uint32_t codePoint) override;
    bool IsExtensible(const QMObjectBase& object) override;
    bool MakeFunctionObject(BuiltinHandler handler, ScriptValue* out) override;
    void DeleteRemainingObjects() override;
};

// The installed runtime, or the absent one.
// Installing null puts back the absent one.
extern constinit ServiceSlot<ObjectRuntimeService> ObjectRuntime;
