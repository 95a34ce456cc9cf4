#include "core/constants.h"
#include "platform/ascii_case.h"
#include "platform/service_slot.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/constants_state.h"
#include "core/constants_table.h"
#include "core/memory_manager.h"
#include "core/text_routines.h"
#include "platform/message_box.h"

namespace {

NullConstantService g_nullService;

// The storage doubles when full, so defining n constants copies the table about twice, not n times.
constexpr int32_t kFirstConstantCapacity = 512;

bool EqualIgnoringCase(const char* a, const char* b)
{
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (Ascii_Lower(*a) != Ascii_Lower(*b))
            return false;
    }
    return *a == *b;
}

bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace

constinit ServiceSlot<ConstantService> Constants{"Constants", g_nullService};
const ServiceListing g_serviceListed{Constants};

void NullConstantService::ShowMessage(const char* text) { Platform_ShowMessageBox("", text, MessageBoxKind::Information); }

void Code_Constant_Init()
{
    for (int32_t i = 0; i < kBuiltinConstantCount; ++i)
        Code_Constant_DefineReal(kBuiltinConstants[i].name, kBuiltinConstants[i].value);
    Constants().RegisterServiceConstants();
}

void Code_Constant_Define(const char* name, const ScriptValue& value)
{
    ConstantTable& table = ConstantTable_Get();
    if (name == nullptr)
        name = "";
    const size_t count = static_cast<size_t>(table.count) + 1;
    if (table.count == table.capacity) {
        const int32_t capacity = std::max(kFirstConstantCapacity, 2 * table.capacity);
        MemoryManager::ResizeBlockRef(table.names, sizeof(char*) * size_t(capacity), __FILE__, __LINE__);
        MemoryManager::ResizeBlockRef(table.values, sizeof(ScriptValue) * size_t(capacity), __FILE__, __LINE__);
        table.capacity = capacity;
    }
    table.names[table.count] = table.nameTexts.Store(name);
    // The table's cells move when it grows, so a copied array is held by count, never as its owner.
    table.values[table.count] = value.RetainedCopy();
    table.count = static_cast<int32_t>(count);
}

void Code_Constant_DefineReal(const char* name, double value) { Code_Constant_Define(name, ScriptValue::MakeReal(value)); }

bool Code_Constant_IsIdentifier(const char* text)
{
    if (text == nullptr || !IsLetter(static_cast<unsigned char>(text[0])))
        return false;
    for (const char* p = text + 1; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (!IsLetter(c) && !IsDigit(c))
            return false;
    }
    return true;
}

bool Code_Constant_Add(const char* name, const char* /*valueText*/)
{
    char* trimmed = nullptr;
    String_SetTrimmed(&trimmed, name != nullptr ? name : "");
    if (!Code_Constant_IsIdentifier(trimmed)) {
        char message[1024];
        std::snprintf(message, sizeof(message), "Constant name %s  is not valid.", trimmed != nullptr ? trimmed : "");
        Constants().ShowMessage(message);
        MemFree(trimmed);
        return false;
    }
    Code_Constant_DefineReal(trimmed, 0.0);
    MemFree(trimmed);
    return true;
}

bool Code_Constant_Prepare()
{
    const GameConstantText* list = nullptr;
    const int32_t count = Constants().GameConstants(list);
    for (int32_t i = 0; list != nullptr && i < count; ++i) {
        if (!Code_Constant_Add(list[i].name, list[i].value))
            return false;
    }
    return true;
}

const ScriptValue* Code_Constant_Find(const char* name)
{
    ConstantTable& table = ConstantTable_Get();
    if (name == nullptr)
        return nullptr;
    for (int32_t i = table.count - 1; i >= 0; --i) {
        if (EqualIgnoringCase(table.names[i], name))
            return &table.values[i];
    }
    return nullptr;
}

bool Code_Constant_ResolveName(const char* name, ScriptValue* out)
{
    ConstantTable& table = ConstantTable_Get();
    out->SetReal(-1.0);
    if (name == nullptr)
        return false;
    for (int32_t kind = 0; kind < static_cast<int32_t>(ConstantAssetKind::Count); ++kind) {
        const int32_t index = Constants().FindAsset(static_cast<ConstantAssetKind>(kind), name);
        if (index >= 0) {
            out->SetReal(index);
            return true;
        }
    }
    for (int32_t i = table.count - 1; i >= 0; --i) {
        if (std::strcmp(table.names[i], name) == 0) {
            out->Assign(table.values[i]);
            return true;
        }
    }
    return false;
}

void Code_Constant_FreeAll()
{
    ConstantTable& table = ConstantTable_Get();
    for (int32_t i = 0; i < table.count; ++i) table.values[i].Release();
    table.nameTexts.Clear();
    MemFree(table.names);
    MemFree(table.values);
    table = ConstantTable{};
}

int32_t Code_Constant_Count() { return ConstantTable_Get().count; }

const char* Code_Constant_NameAt(int32_t index)
{
    const ConstantTable& table = ConstantTable_Get();
    return index >= 0 && index < table.count ? table.names[index] : nullptr;
}

const ScriptValue* Code_Constant_ValueAt(int32_t index)
{
    const ConstantTable& table = ConstantTable_Get();
    return index >= 0 && index < table.count ? &table.values[index] : nullptr;
}
