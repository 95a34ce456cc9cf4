#include "runner/instances/activation_changes.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/instance.h"
#include "core/instance_id_map.h"

namespace {

// Each entry keeps the id it was added with: an instance deleted before the list is emptied (a
// room change, a saved game loaded) is recognised by its id no longer leading to it, so the list
// never reads a deleted instance.
struct Entry {
    CInstance* instance;
    int32_t id;
};

std::vector<Entry>& Entries()
{
    static std::vector<Entry> entries = [] {
        std::vector<Entry> list;
        list.reserve(64);
        return list;
    }();
    return entries;
}

// Where each held instance sits in Entries(), so that switching every instance of a large room
// stays linear: an open-addressed table of entry indexes (-1 free), a power of two at least twice
// the entries in size. It only grows, so a warm list allocates nothing.
class EntryIndex {
public:
    // The entry holding the instance, or -1.
    int32_t Find(const CInstance* instance) const
    {
        if (m_slots.empty())
            return -1;
        for (size_t slot = SlotOf(instance);; slot = (slot + 1) & Mask()) {
            const int32_t entry = m_slots[slot];
            if (entry < 0 || Entries()[static_cast<size_t>(entry)].instance == instance)
                return entry;
        }
    }
    // Records the last entry of Entries(), which holds an instance not held before.
    void AddLast()
    {
        const size_t count = Entries().size();
        if (count * 2 > m_slots.size())
            Grow(count);
        else
            Place(static_cast<int32_t>(count - 1));
    }
    void Clear()
    {
        if (m_used)
            std::fill(m_slots.begin(), m_slots.end(), -1);
        m_used = false;
    }

private:
    static constexpr size_t kFirstSlots = 128;

    size_t Mask() const { return m_slots.size() - 1; }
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
        size_t slot = SlotOf(Entries()[static_cast<size_t>(entry)].instance);
        while (m_slots[slot] >= 0)
            slot = (slot + 1) & Mask();
        m_slots[slot] = entry;
        m_used = true;
    }
    void Grow(size_t count)
    {
        size_t size = m_slots.empty() ? kFirstSlots : m_slots.size();
        while (count * 2 > size)
            size *= 2;
        m_slots.assign(size, -1);
        for (size_t entry = 0; entry < count; ++entry)
            Place(static_cast<int32_t>(entry));
    }

    std::vector<int32_t> m_slots;
    bool m_used = false;
};

EntryIndex g_index;

bool StillExists(const Entry& entry) { return Instance_FindById(entry.id) == entry.instance; }

}  // namespace

int32_t ActivationChanged_Add(CInstance* instance)
{
    std::vector<Entry>& entries = Entries();
    const int32_t held = g_index.Find(instance);
    if (held >= 0) {
        entries[static_cast<size_t>(held)].id = instance->id;
        return held;
    }
    entries.push_back({instance, instance->id});
    g_index.AddLast();
    return static_cast<int32_t>(entries.size() - 1);
}

void ActivationChanged_ForEach(void (*visit)(void* context, CInstance* instance), void* context)
{
    for (const Entry& entry : Entries())
        if (StillExists(entry))
            visit(context, entry.instance);
}

int32_t ActivationChanged_Count() { return static_cast<int32_t>(Entries().size()); }

bool ActivationChanged_Contains(const CInstance* instance)
{
    const int32_t held = g_index.Find(instance);
    return held >= 0 && StillExists(Entries()[static_cast<size_t>(held)]);
}

void ActivationChanged_Clear()
{
    Entries().clear();
    g_index.Clear();
}

void ActivationChanged_Connect()
{
    ActivationChanged_Clear();
}
