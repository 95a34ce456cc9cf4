/*
 * Maps variable names to ids and slots and back, over tables held in CoreProcess. Below format
 * version 15 an id is a position in one interned name list; from 15 on it is a slot in a global,
 * instance or per-code local table, so the scope matters when naming it. Code_Variable_InitNames
 * must size the global and instance tables before Code_Variable_SetName can fill them. Built-in
 * variables keep their own ids, below kGameVariableIdBase. Tables own copies of their names, and
 * changes to them raise the named-list epoch.
 */
#include "core/variable_names.h"

#include <cstring>

#include "core/builtin_variables.h"
#include "core/core_process.h"
#include "core/crc_hash.h"
#include "core/global_variables.h"
#include "core/memory_manager.h"
#include "core/core_settings.h"
#include "core/variable_list.h"

namespace {

constexpr HashedName kUnknownVariable = HashedName::Of("<unknown variable>");
constexpr int32_t kPerScopeTablesVersion = 15;

// Tables longer than this find a slot by its name through the index.
constexpr int32_t kLongestScannedTable = 8;

// Fetched from the process state on each call, so no reference outlives a change of that state.
VariableNamesState& Names() { return CoreProcess_Get().variableNames; }

char* CopyName(const char* name)
{
    // The length plus one takes in the closing zero byte. The caller owns the copy and frees it
    // with MemFree.
    const size_t length = std::strlen(name);
    char* copy = static_cast<char*>(MemAlloc(length + 1));
    std::memcpy(copy, name, length + 1);
    return copy;
}

void FreeTable(NameTable& table)
{
    NamedList_Changed();
    for (int32_t i = 0; i < table.count; ++i)
        MemFree(table.names[i]);
    MemFree(table.names);
    MemFree(table.hashes);
    MemFree(table.index);
    // Resetting the table drops the freed pointers and the count, so the same table can be freed
    // or made again.
    table = NameTable{};
}

void MakeTable(NameTable& table, int32_t count)
{
    FreeTable(table);
    if (count <= 0)
        return;
    // Cleared memory matters: a null name marks a slot as unnamed, and the searches and
    // EntryOrUnknown test for it.
    table.names = static_cast<char**>(MemAllocClear(sizeof(char*) * static_cast<size_t>(count)));
    table.hashes = static_cast<int32_t*>(MemAlloc(sizeof(int32_t) * static_cast<size_t>(count)));
    for (int32_t i = 0; i < count; ++i)
        table.hashes[i] = static_cast<int32_t>(CRC_HashString(""));
    table.count = count;
}

void NameSlot(NameTable& table, int32_t slot, const char* name)
{
    // A slot outside the table is ignored, so a table has to be sized before it is filled.
    if (slot < 0 || slot >= table.count)
        return;
    NamedList_Changed();
    MemFree(table.names[slot]);
    table.names[slot] = CopyName(name);
    table.hashes[slot] = static_cast<int32_t>(CRC_HashString(name));
    // The index is not patched here but rebuilt by the next search that needs it, so naming many
    // slots in a row costs one rebuild.
    table.indexStale = true;
}

// A new slot at the table's end named `name`; the slots before it keep their numbers.
int32_t AppendSlot(NameTable& table, const char* name)
{
    const int32_t slot = table.count;
    const size_t count = static_cast<size_t>(slot) + 1;
    // Only the arrays of pointers and hashes may move. The name texts stay where they are, so
    // pointers to them remain good.
    MemoryManager::ResizeBlockRef(table.names, sizeof(char*) * count, __FILE__, __LINE__);
    MemoryManager::ResizeBlockRef(table.hashes, sizeof(int32_t) * count, __FILE__, __LINE__);
    // NameSlot frees the slot's old name and refuses slots at or past the count. The new cell must
    // therefore be null and the count raised before the call.
    table.names[slot] = nullptr;
    table.count = slot + 1;
    NameSlot(table, slot, name);
    return slot;
}

bool SlotHasName(const NameTable& table, int32_t slot, int32_t hash, const char* name)
{
    // A name handed out by this table is its own text: no compare.
    return table.names[slot] != nullptr && table.hashes[slot] == hash &&
           (table.names[slot] == name || std::strcmp(table.names[slot], name) == 0);
}

void BuildIndex(NameTable& table)
{
    // The capacity is a power of two, at least 16 and at least twice the slot count. For 20 slots
    // it goes 16, 32, 64. At most half the cells are filled, so a probe always meets an empty cell
    // and ends.
    uint32_t capacity = 16;
    while (capacity < 2u * static_cast<uint32_t>(table.count)) capacity *= 2;
    // The old block is reused while the capacity is unchanged; only its contents are written anew.
    if (table.indexMask + 1 != capacity) {
        MemFree(table.index);
        table.index = static_cast<int32_t*>(MemAlloc(sizeof(int32_t) * capacity));
        table.indexMask = capacity - 1;
    }
    // -1 marks an empty cell, since 0 is a real slot.
    for (uint32_t i = 0; i < capacity; ++i) table.index[i] = -1;
    for (int32_t slot = 0; slot < table.count; ++slot) {
        if (table.names[slot] == nullptr)
            continue;
        const int32_t hash = table.hashes[slot];
        // The search starts at the hash's low bits and steps to the next cell, wrapping at the
        // end. FirstSlotNamed must probe in the same way to find what is stored here.
        uint32_t at = static_cast<uint32_t>(hash) & table.indexMask;
        // A name met again keeps its first slot.
        while (table.index[at] >= 0 && !SlotHasName(table, table.index[at], hash, table.names[slot]))
            at = (at + 1) & table.indexMask;
        // The loop stopped either at an empty cell or at an equal name. Slots are visited in
        // rising order, so leaving the second case alone keeps the lowest slot.
        if (table.index[at] < 0)
            table.index[at] = slot;
    }
    table.indexStale = false;
}

int32_t FirstSlotNamed(NameTable& table, const HashedName& name)
{
    if (name.text == nullptr)
        return -1;
    // Up to 8 slots are scanned in order and need no index. Both paths answer the lowest slot with
    // the name.
    if (table.count <= kLongestScannedTable) {
        for (int32_t i = 0; i < table.count; ++i) {
            if (SlotHasName(table, i, name.hash, name.text))
                return i;
        }
        return -1;
    }
    if (table.indexStale)
        BuildIndex(table);
    // The first empty cell proves the name absent, because cells are never emptied one at a time:
    // a change leads to a full rebuild.
    for (uint32_t at = static_cast<uint32_t>(name.hash) & table.indexMask; table.index[at] >= 0;
         at = (at + 1) & table.indexMask) {
        if (SlotHasName(table, table.index[at], name.hash, name.text))
            return table.index[at];
    }
    return -1;
}

int32_t FirstSlotNamed(NameTable& table, const char* name)
{
    return name == nullptr ? -1 : FirstSlotNamed(table, HashedName{name, static_cast<int32_t>(CRC_HashString(name))});
}

HashedName EntryOrUnknown(const NameTable& table, int64_t k)
{
    // k is 64 bits wide, so callers can subtract the id base from any 32-bit id without overflow.
    // The text returned still belongs to the table and lasts until its slot is renamed or the
    // table is freed.
    if (k < 0 || k >= table.count || table.names[k] == nullptr)
        return kUnknownVariable;
    return {table.names[k], table.hashes[k]};
}


void FreeLocalTables(LocalNameTable*& tables, int32_t& count)
{
    // count is the number of tables to free and may be smaller than the array, which lets a
    // half-built load be undone. Both arguments are reset for the caller.
    for (int32_t i = 0; i < count; ++i) {
        MemFree(tables[i].codeName);
        FreeTable(tables[i].locals);
    }
    MemFree(tables);
    tables = nullptr;
    count = 0;
}

bool IsInstanceScope(int32_t scope)
{
    // Scope values above kGameVariableIdBase are named through the instance table too.
    return scope == kScopeSelf || scope == kScopeStacktop || scope == kScopeArgument || scope > kGameVariableIdBase;
}

// Little-endian reads inside the container; every read is checked against its end.
class ContainerReader {
public:
    ContainerReader(const uint8_t* data, size_t size, size_t position) : m_data(data), m_size(size), m_position(position) {}

    bool ReadWord(uint32_t& value)
    {
        // The position is compared with the size first, because the unsigned subtraction would
        // wrap for a position past the end.
        if (m_data == nullptr || m_position > m_size || m_size - m_position < 4)
            return false;
        const uint8_t* p = m_data + m_position;
        // Built byte by byte, so neither alignment nor the machine's byte order matters: bytes 1,
        // 2, 0, 0 give 513.
        value = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
                static_cast<uint32_t>(p[3]) << 24;
        m_position += 4;
        return true;
    }
    // A name offset: 0 gives null; otherwise the text must end inside the container.
    bool ReadName(const char*& name)
    {
        uint32_t offset = 0;
        if (!ReadWord(offset))
            return false;
        name = nullptr;
        if (offset == 0)
            return true;
        // The offset counts from the container's start, not from the read position. The range test
        // comes first so that m_size - offset cannot wrap.
        if (offset >= m_size || std::memchr(m_data + offset, 0, m_size - offset) == nullptr)
            return false;
        // Points into the container itself, so a name that must outlive the container has to be
        // copied.
        name = reinterpret_cast<const char*>(m_data + offset);
        return true;
    }
    size_t Remaining() const { return m_position <= m_size ? m_size - m_position : 0; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position;
};

char* CopyNameOrNull(const char* name) { return name != nullptr ? CopyName(name) : nullptr; }

}  // namespace

int32_t Code_Variable_Intern(const char* name)
{
    // Built-in names come first, so a game variable of the same name does not get an id of its own
    // here.
    const int32_t row = BuiltinVariable_Find(name);
    return row >= 0 ? row : Code_Variable_InternName(name);
}

int32_t Code_Variable_InternName(const char* name)
{
    // Null is interned as the empty name, so it gets an ordinary id.
    if (name == nullptr)
        name = "";
    const int32_t found = Code_Variable_FindName(name);
    if (found >= 0)
        return found;
    // Names are only appended, so an id stays valid until the list is freed. With 5 names present,
    // a new one gets kGameVariableIdBase + 5.
    const int32_t position = Names().nameList.count;
    MemoryManager::ResizeBlockRef(Names().nameList.names, sizeof(char*) * static_cast<size_t>(position + 1), __FILE__, __LINE__);
    MemoryManager::ResizeBlockRef(Names().nameList.hashes, sizeof(int32_t) * static_cast<size_t>(position + 1), __FILE__, __LINE__);
    Names().nameList.names[position] = CopyName(name);
    Names().nameList.hashes[position] = static_cast<int32_t>(CRC_HashString(name));
    // The count is raised last, when both the name and its hash are in place.
    Names().nameList.count = position + 1;
    return kGameVariableIdBase + position;
}

int32_t Code_Variable_FindName(const char* name)
{
    if (name == nullptr)
        return -1;
    for (int32_t i = 0; i < Names().nameList.count; ++i) {
        // No null test is needed: Code_Variable_InternName stores a copied text in each position
        // it adds.
        if (std::strcmp(Names().nameList.names[i], name) == 0)
            return kGameVariableIdBase + i;
    }
    return -1;
}

void VariableNames_Free()
{
    // Frees the scope tables first and then the interned list, after which ids given out earlier
    // name nothing.
    Code_Variable_FreeNameTables();
    FreeTable(Names().nameList);
}

int32_t Code_Variable_NameCount() { return Names().nameList.count; }

void Code_Variable_SetFormatVersion(int32_t version)
{
    // The version decides which table an id is looked up in, so changing it can change the name an
    // id gives even though no table changed.
    NamedList_Changed();
    Names().formatVersion = version;
}

void Code_Variable_InitNames(int32_t globalCount, int32_t instanceCount)
{
    // Names already in either table are dropped. The sized mark is set even for counts of 0, and
    // from then on format version 15 uses the scope tables.
    MakeTable(Names().globalNames, globalCount);
    MakeTable(Names().instanceNames, instanceCount);
    Names().scopeTablesSized = true;
}

void Code_Variable_FreeNameTables()
{
    FreeTable(Names().globalNames);
    FreeTable(Names().instanceNames);
    FreeLocalTables(Names().localTables, Names().localTableCount);
    Names().scopeTablesSized = false;
    // Version 0 sends id lookups back to the interned list, which is left alone here.
    Code_Variable_SetFormatVersion(0);
}

int32_t Code_Variable_SetName(const char* name, int32_t scope, int32_t slot)
{
    // Built-in variables have fixed rows, so nothing is stored and slot is ignored.
    if (scope == kScopeBuiltin)
        return name != nullptr ? BuiltinVariable_Find(name) : -1;
    if (name != nullptr && scope == kScopeGlobal)
        NameSlot(Names().globalNames, slot, name);
    else if (name != nullptr && scope == kScopeSelf)
        NameSlot(Names().instanceNames, slot, name);
    // The id depends on the slot alone: slot 3 gives kGameVariableIdBase + 3 even when no name was
    // stored, as for a null name or another scope.
    return kGameVariableIdBase + slot;
}

bool Code_Variable_LoadLocalNames(const uint8_t* container, size_t containerSize, size_t listOffset)
{
    // The list is a count, then per entry a local count and a code name offset, followed by two
    // words per local. New tables are built aside and replace the current ones only after the
    // whole list has been read, so a bad list changes none of them.
    ContainerReader reader(container, containerSize, listOffset);
    uint32_t entryCount = 0;
    // Each entry takes at least two words.
    if (!reader.ReadWord(entryCount) || entryCount > reader.Remaining() / 8)
        return false;

    // Zeroed because MakeTable frees a table's old contents first, and these tables have none.
    LocalNameTable* tables = static_cast<LocalNameTable*>(MemAllocClear(sizeof(LocalNameTable) * entryCount));
    int32_t built = 0;
    bool ok = true;
    for (uint32_t e = 0; ok && e < entryCount; ++e) {
        uint32_t localCount = 0;
        const char* codeName = nullptr;
        // Each local takes two words.
        ok = reader.ReadWord(localCount) && reader.ReadName(codeName) && localCount <= reader.Remaining() / 8;
        if (!ok)
            break;
        // Counted as built before it is filled, so the cleanup below also frees a table whose
        // locals were cut short.
        LocalNameTable& table = tables[built++];
        // A null code name is allowed, but such a table is passed over when locals are named.
        table.codeName = CopyNameOrNull(codeName);
        MakeTable(table.locals, static_cast<int32_t>(localCount));
        for (uint32_t i = 0; ok && i < localCount; ++i) {
            uint32_t skipped = 0;
            const char* localName = nullptr;
            // The first word is read only to step over it. A local's slot is its place in the
            // list.
            ok = reader.ReadWord(skipped) && reader.ReadName(localName);
            if (ok && localName != nullptr)
                NameSlot(table.locals, static_cast<int32_t>(i), localName);
        }
    }
    if (!ok) {
        FreeLocalTables(tables, built);
        return false;
    }
    // Every entry has been read by now, so the old tables can go and the new array changes owner.
    FreeLocalTables(Names().localTables, Names().localTableCount);
    Names().localTables = tables;
    Names().localTableCount = built;
    return true;
}

int32_t Code_Variable_GlobalSlotOf(const char* name) { return FirstSlotNamed(Names().globalNames, name); }

int32_t Code_Variable_InstanceSlotOf(const char* name) { return FirstSlotNamed(Names().instanceNames, name); }

int32_t Code_Variable_LookupSlot(const QMObjectBase& object, const char* name)
{
    // In object model mode the global object is searched like an instance, through the instance
    // table.
    if (&object == GlobalVar_Object() && !CoreSettings_Get().objectModelMode)
        return Code_Variable_GlobalSlotOf(name);
    return Code_Variable_InstanceSlotOf(name);
}

int32_t Code_Variable_LookupSlot(const QMObjectBase& object, const HashedName& name)
{
    // The same choice of table as the overload above, with the hash already known.
    if (&object == GlobalVar_Object() && !CoreSettings_Get().objectModelMode)
        return FirstSlotNamed(Names().globalNames, name);
    return FirstSlotNamed(Names().instanceNames, name);
}

int32_t Code_Variable_IdOfNameOn(const QMObjectBase& holder, const char* name)
{
    const int32_t row = name != nullptr ? BuiltinVariable_Find(name) : -1;
    if (row >= 0)
        return row;
    // Without sized tables or below version 15, an unknown name is interned and gets a new id;
    // with them, the lookup adds nothing and an unknown name gives -1.
    if (!Names().scopeTablesSized || Names().formatVersion < kPerScopeTablesVersion)
        return Code_Variable_InternName(name);
    // The code reaches globals by their global slots in the object model too (push.g, pop global).
    const int32_t slot = name == nullptr              ? -1
                         : &holder == GlobalVar_Object() ? Code_Variable_GlobalSlotOf(name)
                                                         : Code_Variable_InstanceSlotOf(name);
    return slot >= 0 ? kGameVariableIdBase + slot : -1;
}

int32_t Code_Variable_InternInstanceName(const char* name)
{
    if (name == nullptr)
        return -1;
    const int32_t row = BuiltinVariable_Find(name);
    if (row >= 0)
        return row;
    if (!Names().scopeTablesSized || Names().formatVersion < kPerScopeTablesVersion)
        return Code_Variable_InternName(name);
    const int32_t slot = Code_Variable_InstanceSlotOf(name);
    // Unlike Code_Variable_IdOfNameOn, a missing name gets a new slot at the end: in a table of 12
    // slots it takes slot 12 and the id kGameVariableIdBase + 12.
    return kGameVariableIdBase + (slot >= 0 ? slot : AppendSlot(Names().instanceNames, name));
}

const char* Code_Variable_NameOf(const char* codeName, int32_t scope, int32_t id)
{
    // Ids below the base are built-in rows and need neither scope nor code name.
    if (id < kGameVariableIdBase)
        return BuiltinVariable_NameOf(id);
    return Code_Variable_NameOfId(codeName, scope, id);
}

const char* Code_Variable_NameOfId(const char* codeName, int32_t scope, int32_t id)
{
    return Code_Variable_HashedNameOfId(codeName, scope, id).text;
}

HashedName Code_Variable_HashedNameOf(const char* codeName, int32_t scope, int32_t id)
{
    // The object model's properties: instance slots named through the per-scope table.
    const NameTable& instances = Names().instanceNames;
    // A shortcut for instance names with the same answer the longer path would give; the hash
    // comes from the table instead of being computed.
    const int64_t k = static_cast<int64_t>(id) - kGameVariableIdBase;
    if (scope == kScopeSelf && k >= 0 && k < instances.count && instances.names[k] != nullptr &&
        Names().formatVersion >= kPerScopeTablesVersion)
        return {instances.names[k], instances.hashes[k]};
    if (id < kGameVariableIdBase) {
        const char* name = BuiltinVariable_NameOf(id);
        // Built-in names have no stored hash here, so it is computed on each call.
        return {name, static_cast<int32_t>(CRC_HashString(name))};
    }
    return Code_Variable_HashedNameOfId(codeName, scope, id);
}

HashedName Code_Variable_HashedNameOfId(const char* codeName, int32_t scope, int32_t id)
{
    const int64_t k = static_cast<int64_t>(id) - kGameVariableIdBase;
    // In the older format the scope and code name are ignored, as a single list names every game
    // variable.
    if (Names().formatVersion < kPerScopeTablesVersion)
        return EntryOrUnknown(Names().nameList, k);
    if (k < 0)
        return kUnknownVariable;
    if (scope == kScopeGlobal)
        return EntryOrUnknown(Names().globalNames, k);
    if (IsInstanceScope(scope))
        return EntryOrUnknown(Names().instanceNames, k);
    // Local slots mean something only within one piece of code, so without its name the answer is
    // unknown.
    if ((scope == kScopeLocal || scope == kScopeStatic) && codeName != nullptr) {
        for (int32_t i = 0; i < Names().localTableCount; ++i) {
            const LocalNameTable& table = Names().localTables[i];
            // The first table with this code name decides, even when its slot is unnamed or out of
            // range.
            if (table.codeName != nullptr && std::strcmp(table.codeName, codeName) == 0)
                return EntryOrUnknown(table.locals, k);
        }
    }
    return kUnknownVariable;
}
