#include "core/instance_list.h"

#include "core/instance.h"

void InstanceList::InsertByDepth(CInstance* instance)
{
    ++count;
    CInstance* after = last;
    while (after && after->sortDepth > instance->depth)
        after = after->previous;
    if (after) {
        instance->previous = after;
        instance->next = after->next;
        if (after->next)
            after->next->previous = instance;
        else
            last = instance;
        after->next = instance;
    } else {
        instance->previous = nullptr;
        instance->next = first;
        if (first)
            first->previous = instance;
        else
            last = instance;
        first = instance;
    }
    instance->sortDepth = instance->depth;
}

void InstanceList::Append(CInstance* instance)
{
    instance->previous = last;
    instance->next = nullptr;
    (last ? last->next : first) = instance;
    last = instance;
    ++count;
}

void InstanceList::Remove(CInstance* instance)
{
    // An instance that is not linked here (never inserted, or removed before) keeps its stale
    // links; unlinking through them would cut this list, so it is left alone.
    const bool linkedHere = instance->previous ? instance->previous->next == instance : first == instance;
    if (!linkedHere)
        return;
    if (instance->previous)
        instance->previous->next = instance->next;
    else
        first = instance->next;
    if (instance->next)
        instance->next->previous = instance->previous;
    else
        last = instance->previous;
    --count;
}
