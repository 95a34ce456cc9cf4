// Lookups in an object's named list by a name whose hash (and length) are known: a node answers
// only for its exact text, whatever other nodes share its hash. Nodes are given the looked-for
// hash by hand, so every case reaches the text comparison.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/counted_string.h"
#include "core/crc_hash.h"
#include "core/variable_list.h"
#include "script/object/internal_names.h"

namespace {

// A node keyed `text` that claims `hash`, so it lands in the same bucket as the looked-for name.
VariableListNode* NodeWithHash(const char* text, int32_t hash, double value)
{
    VariableListNode* node = VariableListNode_CreateByName(text);
    node->hash = hash;
    node->value = ScriptValue::MakeReal(value);
    return node;
}

HashedName Measured(const char* text)
{
    return {text, static_cast<int32_t>(CRC_HashString(text)), static_cast<int32_t>(std::strlen(text))};
}

HashedName Unmeasured(const char* text) { return {text, static_cast<int32_t>(CRC_HashString(text))}; }

TEST(ObjectNamedLookup, OnlyTheExactTextAnswersAmongNodesOfTheSameHash)
{
    struct Case {
        const char* what;
        HashedName name;
        std::vector<const char*> others;   // added first: the exact node is the oldest in its bucket
    };
    const std::vector<Case> cases = {
        {"an internal name", InternalName::Scope, {"[[Scope]]x", "[[Scope", "[[Scopf]]", "a[Scope]]", "[[Scope]"}},
        {"a long internal name", InternalName::GetOwnProperty,
         {"[[GetOwnProperty]]]", "[[GetOwnPropertx]]", "[[GetOwnProperty", "x[GetOwnProperty]]"}},
        {"a name of eight bytes", Measured("abcdefgh"), {"abcdefgX", "Xbcdefgh", "abcdefg", "abcdefghi"}},
        {"a short name", Measured("ab"), {"a", "abc", "ac", "b", ""}},
        {"the empty name", Measured(""), {"a", " "}},
        {"a name whose length is not known", Unmeasured("[[Scope]]"), {"[[Scope]]x", "[[Scope", "[[Scopf]]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CVariableList list;
        EXPECT_EQ(list.FindByName(c.name), nullptr);
        list.Add(NodeWithHash(c.name.text, c.name.hash, 1));
        double value = 2;
        for (const char* other : c.others) list.Add(NodeWithHash(other, c.name.hash, value++));
        const VariableListNode* found = list.FindByName(c.name);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->value.real, 1.0);
        EXPECT_STREQ(found->key.str->text, c.name.text);
        // Each of the others is found as itself.
        value = 2;
        for (const char* other : c.others) {
            const HashedName otherName{other, c.name.hash, static_cast<int32_t>(std::strlen(other))};
            const VariableListNode* node = list.FindByName(otherName);
            ASSERT_NE(node, nullptr) << other;
            EXPECT_EQ(node->value.real, value++) << other;
        }
    }
}

}  // namespace
