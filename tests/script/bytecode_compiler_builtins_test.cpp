// The compiler-called built-ins and the for-in iterator.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bytecode_vm_test_support.h"
#include "core/builtin_registry.h"
#include "core/counted_array.h"
#include "core/script_object.h"
#include "core/value_string.h"
#include "core/variable_list.h"
#include "script/bytecode/compiler_builtins.h"
#include "script/bytecode/for_in_iterator.h"
#include "script/object/lib/global_object.h"

using namespace vm_test;

namespace {

// Looks built-ins up by name and runs their handlers directly, without the call path's padding or
// clearing. Objects made through Object belong to the fixture, which frees them in TearDown.
class CompilerBuiltinsTest : public VMFixture {
protected:
    void SetUp() override
    {
        VMFixture::SetUp();
        // Registers only when the lookup fails, so a table that already has these rows does not
        // get them twice.
        if (Id("@@typeof@@") < 0)
            JS_RegisterBuiltins();
    }
    void TearDown() override
    {
        for (QMObjectBase* object : m_objects) {
            // The list is deleted and the pointer cleared first, so that QMObjectBase_Free finds
            // no list on the object. All this comes before the base TearDown.
            delete object->m_variables;
            object->m_variables = nullptr;
            QMObjectBase_Free(object);
        }
        VMFixture::TearDown();
    }

    static int32_t Id(const char* name)
    {
        // Stays -1 when the name is not found, which is what the check in SetUp relies on.
        int32_t id = -1;
        Code_Function_IdFromName(name, id);
        return id;
    }

    // Calls a built-in by name on the given values, as the interpreter does.
    ScriptValue Call(const char* name, std::vector<ScriptValue> arguments)
    {
        const BuiltinFunction* row = Code_Function_Row(Id(name));
        EXPECT_NE(row, nullptr) << name;
        // Starts as a real, so a handler that sets undefined can be told from one that writes
        // nothing.
        ScriptValue result = ScriptValue::MakeReal(0);
        row->handler(result, self, other, static_cast<int32_t>(arguments.size()), arguments.data());
        // Call takes over the values it is given and releases them here, so a caller must not use
        // a string again after passing it in.
        for (ScriptValue& value : arguments) value.Release();
        return result;
    }

    // An ordinary object with a named list holding the properties (name, value, enumerable).
    QMObjectBase* Object(const std::vector<std::pair<std::string, double>>& properties, QMObjectBase* prototype = nullptr,
                         bool enumerable = true)
    {
        QMObjectBase* object = QMObjectBase_Alloc(0, ValueKind::Unset, false);
        // Named properties need a list, and one is created only if the allocation did not bring
        // its own.
        if (!object->m_variables)
            object->m_variables = new CVariableList();
        for (const auto& [name, value] : properties) Add(object, name, ScriptValue::MakeReal(value), enumerable);
        if (prototype) {
            // The prototype is an ordinary list entry named [[Prototype]], marked as not
            // enumerable.
            ScriptValue link = ScriptValue::MakeUndefined();
            link.SetObject(prototype);
            Add(object, "[[Prototype]]", link, false);
        }
        m_objects.push_back(object);
        return object;
    }
    static void Add(QMObjectBase* object, const std::string& name, const ScriptValue& value, bool enumerable)
    {
        VariableListNode* node = VariableListNode_CreateByName(name.c_str());
        node->value = value;
        // Set after the value, because the assignment above also copies the value's own flags.
        node->value.flags = enumerable ? (ValueFlag::Enumerable | ValueFlag::Writable) : 0;
        // Nothing here looks for an existing entry of that name, so adding a name twice leaves two
        // nodes.
        object->m_variables->Add(node);
    }

    static std::vector<std::string> Names(ForInIterator& iterator)
    {
        std::vector<std::string> names;
        ScriptValue name = ScriptValue::MakeUndefined();
        while (iterator.Next(name)) names.push_back(ScriptValue_GetText(name));
        // The same value receives each name in turn, and the last one is released once the
        // iterator reports its end.
        name.Release();
        return names;
    }

    std::vector<QMObjectBase*> m_objects;
};

TEST_F(CompilerBuiltinsTest, TypeOfNamesEachKind)
{
    QMObjectBase* plain = Object({{"a", 1}});
    QMObjectBase* function = Object({});
    // Having this entry is what makes an object a function; the null pointer inside it does not
    // matter.
    Add(function, "[[Call_Cpp]]", ScriptValue::MakePointer(nullptr), false);
    // Its prototype is a function but it has no call entry of its own, so the expected name is
    // still "object".
    QMObjectBase* inherits = Object({}, function);
    auto object = [](QMObjectBase* o) {
        ScriptValue v = ScriptValue::MakeUndefined();
        v.SetObject(o);
        return v;
    };
    ScriptValue text = ScriptValue::MakeUndefined();
    ScriptValue_SetString(text, "x");
    // The less obvious rows: unset reads as undefined, null reads as object, and a bare pointer
    // has no name of its own.
    const std::vector<std::pair<ScriptValue, std::string>> cases = {
        {ScriptValue::MakeReal(1), "number"},       {ScriptValue::MakeInt64(1), "number"},
        {text, "string"},                            {ScriptValue::MakeUndefined(), "undefined"},
        {ScriptValue::MakeUnset(), "undefined"},     {ScriptValue::MakeBool(true), "boolean"},
        {ScriptValue::MakeNull(), "object"},         {object(plain), "object"},
        {object(function), "function"},              {object(inherits), "object"},
        {ScriptValue::MakePointer(nullptr), "[[unknown]]"},
    };
    for (const auto& [value, expected] : cases) {
        ScriptValue result = Call("@@typeof@@", {value});
        EXPECT_EQ(TextOf(result), expected);
    }
}

TEST_F(CompilerBuiltinsTest, EngineArrayLiteralAndScopes)
{
    ScriptValue array = Call("@@NewKSLArray@@", {ScriptValue::MakeReal(1), ScriptValue::MakeReal(2), ScriptValue::MakeReal(3)});
    ASSERT_TRUE(array.Is(ValueKind::Array));
    // Three values become one row of length 3, while the empty literal below has no rows at all
    // rather than one empty row.
    ASSERT_EQ(array.arr->rowCount, 1);
    ASSERT_EQ(array.arr->rows[0].length, 3);
    EXPECT_EQ(array.arr->rows[0].values[2].real, 3.0);
    array.Release();
    ScriptValue empty = Call("@@NewKSLArray@@", {});
    ASSERT_TRUE(empty.Is(ValueKind::Array));
    EXPECT_EQ(empty.arr->rowCount, 0);
    empty.Release();

    EXPECT_EQ(Call("@@This@@", {}).object, self);
    EXPECT_EQ(Call("@@Other@@", {}).object, other);
    EXPECT_EQ(Call("@@GlobalScope@@", {}).object, GlobalVar_Object());
}

TEST_F(CompilerBuiltinsTest, DeleteReleasesTheOperand)
{
    ScriptValue text = ScriptValue::MakeUndefined();
    ScriptValue_SetString(text, "gone");
    std::vector<ScriptValue> arguments{text};
    // The handler is run directly because Call releases its arguments itself, which would hide
    // whether the built-in had done so.
    const BuiltinFunction* row = Code_Function_Row(Id("@@delete@@"));
    ScriptValue result = ScriptValue::MakeReal(0);
    row->handler(result, self, other, 1, arguments.data());
    EXPECT_TRUE(arguments[0].Is(ValueKind::Undefined));
    EXPECT_TRUE(result.Is(ValueKind::Undefined));
}

TEST_F(CompilerBuiltinsTest, ForInListsNamedPropertiesAndNotInternalOnes)
{
    QMObjectBase* object = Object({{"alpha", 1}, {"beta", 2}});
    // Not enumerable, so it tells the two modes apart: 0 lists it, 1 leaves it out.
    Add(object, "hidden", ScriptValue::MakeReal(3), false);
    ForInIterator all(object, 0);
    std::vector<std::string> names = Names(all);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"alpha", "beta", "hidden"}));
    ForInIterator enumerable(object, 1);
    names = Names(enumerable);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"alpha", "beta"}));
}

TEST_F(CompilerBuiltinsTest, ForInWalksPrototypesWithoutShadowedNames)
{
    // Both objects have "shared". Of the four entries only three names may come out, because the
    // derived object's entry hides the one in the prototype.
    QMObjectBase* base = Object({{"shared", 1}, {"inherited", 2}});
    QMObjectBase* derived = Object({{"shared", 10}, {"own", 3}}, base);
    ForInIterator iterator(derived, 1);
    iterator.walkPrototypes = true;
    std::vector<std::string> names = Names(iterator);
    // Own names first (in list order), then the prototype's names that are not shadowed.
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names.back(), "inherited");
    // Sorts only the first two names, so that the prototype's name keeps the last place just
    // checked.
    std::sort(names.begin(), names.end() - 1);
    EXPECT_EQ(names[0], "own");
    EXPECT_EQ(names[1], "shared");
    ScriptValue name = ScriptValue::MakeUndefined();
    EXPECT_FALSE(iterator.Next(name));   // and stays at the end
}

TEST_F(CompilerBuiltinsTest, SameNameTwiceIsListedTwice)
{
    // Shadowing applies between an object and its prototype, not within one list, so both entries
    // are reported.
    QMObjectBase* object = Object({{"twice", 1}, {"twice", 2}});
    ForInIterator iterator(object, 0);
    EXPECT_EQ(Names(iterator), (std::vector<std::string>{"twice", "twice"}));
}

TEST_F(CompilerBuiltinsTest, IteratorBuiltins)
{
    QMObjectBase* object = Object({{"only", 1}});
    // Allocated on the heap because the delete built-in takes ownership and frees it.
    ForInIterator* iterator = new ForInIterator(object, 1);
    ScriptValue value = ScriptValue::MakePointer(iterator);
    // The value is built as a plain pointer and then marked as an iterator, the kind the iterator
    // built-ins look for.
    value.kindWord = ValueKind::Iterator;
    EXPECT_EQ(TextOf(Call("@@ForInIteratorGetNext@@", {value})), "only");
    // Asked twice, to show that an exhausted iterator keeps answering undefined.
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(Call("@@ForInIteratorGetNext@@", {value}).Is(ValueKind::Undefined));
    Call("@@ForInIteratorDelete@@", {value});   // frees the iterator (ASan checks the rest)
    EXPECT_TRUE(errors.Texts().empty());

    // A value that is no iterator raises the stack error when the next name is asked for, whereas
    // deleting undefined below passes in silence.
    Call("@@ForInIteratorGetNext@@", {ScriptValue::MakeReal(1)});
    EXPECT_TRUE(errors.Has("For-in loop stack inbalance - expecting the iterator to be on top of the stack at this point"));
    errors.Clear();
    Call("@@ForInIteratorDelete@@", {ScriptValue::MakeUndefined()});
    EXPECT_TRUE(errors.Texts().empty());
}

}  // namespace
