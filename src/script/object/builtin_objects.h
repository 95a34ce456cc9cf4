#pragma once
// The built-in objects this runtime makes while the game's header is read: the Object and
// Function prototypes and the prototypes of the seven error kinds, each with its "[[Class]]" and
// chain (their methods come with the built-in families), and the global object's chain; then,
// once the game data is loaded, the "resource" object.
#include <cstdint>

namespace JSAssetKind {
// The order in which the "resource" object lists the asset tables.
constexpr int32_t Object = 0;
constexpr int32_t Sprite = 1;
constexpr int32_t LegacySound = 2;
constexpr int32_t Audio = 3;
constexpr int32_t Background = 4;
constexpr int32_t Path = 5;
constexpr int32_t Font = 6;
constexpr int32_t Timeline = 7;
constexpr int32_t Script = 8;
constexpr int32_t Room = 9;
constexpr int32_t Shader = 10;
constexpr int32_t Count = 11;
}  // namespace JSAssetKind

// The asset tables as the "resource" object reads them.
class JSAssetNames {
public:
    virtual ~JSAssetNames() = default;
    virtual int32_t Count(int32_t kind) = 0;
    // The name of an existing asset, null for an index whose asset does not exist.
    virtual const char* Name(int32_t kind, int32_t index) = 0;
};

// Makes the prototypes (the runtime's roots) and gives the global object the Object prototype.
void JS_InitBuiltinObjects();
// Makes the "resource" object: per table in JSAssetKind order, each existing asset's name holds
// its index (a real, enumerable); the global object's "resource" holds the object.
void JS_CreateResourceObject(JSAssetNames& assets);
// Registers the compiler-called built-ins this runtime defines ("@@NewObject@@",
// "@@NewProperty@@", "@@new@@", "@@script_ref@@", the try and throw rows and the error reporters).
void JS_RegisterBuiltins();
