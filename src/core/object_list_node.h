#pragma once
// A node of an object's instance list (runner/objects/game_object.h). An instance carries the nodes
// of the first lists it joins (instance.h), so that joining and leaving them reaches the lines of
// the instance and its list neighbours and no table; the nodes of further lists are allocated.
class CInstance;

struct ObjectListNode {
    ObjectListNode* previous;
    ObjectListNode* next;
    CInstance* instance;
    // The list the node is linked in; null while a carried node is free.
    const void* list;
};

// A node in list order and the instance it holds, read once when the order was taken: a list's
// array of them lets a walk read the instances without following the links.
struct ObjectListPlace {
    ObjectListNode* node;
    CInstance* instance;
};
