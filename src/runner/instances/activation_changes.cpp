#include "runner/instances/activation_changes.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/instance.h"
#include "core/instance_id_map.h"
#include "runner/instances/instances_state.h"

namespace {

ActivationChangedList& List() { return InstancesState_Get().activationChanged; }

// Where each held instance sits in the entries, so that switching every instance of a large room
// stays linear: an open-addressed table of entry indexes (-1 free), a power of two at least twice
// the entries in size. It only grows, so a warm list allocates nothing.
class EntryIndex {
public:
    explicit EntryIndex(ActivationChangedList& list) : m_list(list) {}

    // The entry holding the instance, or -1.
    int32_t Find(const CInstance* instance) const
    {
        if (Slots().empty())
            return -1;
        for (size_t slot = SlotOf(instance);; slot = (slot + 1) & Mask()) {
            const int32_t entry = Slots()[slot];
            if (entry < 0 || m_list.entries[static_cast<size_t>(entry)].instance == instance)
                return entry;
        }
    }
    // Records the last entry, which holds an instance not held before.
    void AddLast()
    {
        const size_t count = m_list.entries.size();
        if (count * 2 > Slots().size())
            Grow(count);
        else
            Place(static_cast<int32_t>(count - 1));
    }
    void Clear()
    {
        if (m_list.indexUsed)
            std::fill(Slots().begin(), Slots().end(), -1);
        m_list.indexUsed = false;
    }

private:
    static constexpr size_t kFirstSlots = 128;

    std::vector<int32_t>& Slots() const { return m_list.indexSlots; }
    size_t Mask() const { return Slots().size() - 1; }
    size_t SlotOf(const CInstance* instance) const
    {
        // The address multiplied by the golden ratio, its high half folded onto the low bits that
        // the mask keeps (the low bits of a product see only the low bits of the address).
        uint64_t hash = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(instance)) * 0x9E3779B97F4A7C15ull;
        hash ^= hash >> 32;
        return static_cast<size_t>(hash) & Mask();
    }
    void Place(int32_t entry)
    {
        size_t slot = SlotOf(m_list.entries[static_cast<size_t>(entry)].instance);
        while (Slots()[slot] >= 0)
            slot = (slot + 1) & Mask();
        Slots()[slot] = entry;
        m_list.indexUsed = true;
    }
    void Grow(size_t count)
    {
        size_t size = Slots().empty() ? kFirstSlots : Slots().size();
        while (count * 2 > size)
            size *= 2;
        Slots().assign(size, -1);
        for (size_t entry = 0; entry < count; ++entry)
            Place(static_cast<int32_t>(entry));
    }

    ActivationChangedList& m_list;
};

bool StillExists(const ActivationChangedEntry& entry) { return Instance_FindById(entry.id) == entry.instance; }

}  // namespace

int32_t ActivationChanged_Add(CInstance* instance)
{
    ActivationChangedList& list = List();
    EntryIndex index(list);
    const int32_t held = index.Find(instance);
    if (held >= 0) {
        list.entries[static_cast<size_t>(held)].id = instance->id;
        return held;
    }
    list.entries.push_back({instance, instance->id});
    index.AddLast();
    return static_cast<int32_t>(list.entries.size() - 1);
}

void ActivationChanged_ForEach(void (*visit)(void* context, CInstance* instance), void* context)
{
    for (const ActivationChangedEntry& entry : List().entries)
        if (StillExists(entry))
            visit(context, entry.instance);
}

int32_t ActivationChanged_Count() { return static_cast<int32_t>(List().entries.size()); }

bool ActivationChanged_Contains(const CInstance* instance)
{
    ActivationChangedList& list = List();
    const int32_t held = EntryIndex(list).Find(instance);
    return held >= 0 && StillExists(list.entries[static_cast<size_t>(held)]);
}

void ActivationChanged_Clear()
{
    ActivationChangedList& list = List();
    list.entries.clear();
    EntryIndex(list).Clear();
}

void ActivationChanged_Connect()
{
    ActivationChanged_Clear();
}
