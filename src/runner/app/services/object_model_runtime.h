#pragma once
// The script-object runtime as the runner uses it in a game of the object model: its built-in
// objects, the "resource" object over the game's asset tables, the built-in variables of each new
// instance as accessor properties, and the collection whose roots are the global object and what
// the current room holds.
class ObjectModelService;
class JSAssetNames;
class GCRoomRoots;

ObjectModelService& ObjectModel_Runtime();
// The asset tables of the loaded game, in the order the "resource" object lists them.
JSAssetNames& ObjectModel_RunnerAssets();
// The current room's instances, the layer-script instance, the camera-script instance and the
// values held in data structures.
GCRoomRoots& ObjectModel_RunnerRoots();
