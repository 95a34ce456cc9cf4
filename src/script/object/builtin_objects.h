#pragma once
// The compiler-called built-ins of object literals, accessor pairs, new and function references,
// and the "resource" object made once the game data is loaded. The built-in objects themselves
// (prototypes, constructors, the global object's properties) are made by lib/global_object.
#include <cstdint>
#include <span>
#include <string>

#include "core/builtin_registry.h"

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
    // The name of an existing asset, null for an index whose asset does not exist. A name the
    // table makes on demand is kept in `made` while the caller reads it.
    virtual const char* Name(int32_t kind, int32_t index, std::string& made) = 0;
};

// Makes the "resource" object: per table in JSAssetKind order, each existing asset's name holds
// its index (a real, enumerable); the global object's "resource" holds the object.
void JS_CreateResourceObject(JSAssetNames& assets);
// The rows of "@@NewObject@@", "@@NewProperty@@", "@@new@@" and "@@script_ref@@" (registered in
// their places by JS_RegisterBuiltins).
std::span<const BuiltinRow> JS_LiteralBuiltinRows();
