#pragma once
// The collision tree as rooms keep it: a new instance is entered, and around a removal pass that
// deletes many instances the whole tree is dropped and built again. The collision module installs
// itself here; without it there is no tree and nothing is kept.
class CInstance;

class RoomCollisionTreeService {
public:
    virtual ~RoomCollisionTreeService() = default;
    virtual void AddInstance(CInstance* instance) = 0;
    virtual void DeleteTree() = 0;
    virtual void RebuildTree() = 0;
};

// The installed collision module, or the one without a tree.
RoomCollisionTreeService& RoomCollisionTree();
// Null puts back the one without a tree.
void RoomCollisionTree_Install(RoomCollisionTreeService* service);
