// asset_get_index and asset_get_type: an asset found by its exact name in the asset tables.
#include <cstdint>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/constants.h"
#include "core/value.h"
#include "runner/builtins/resource_rows.h"

namespace {

// The index in the first table (in the constant table's order) that knows the name, else the
// value of the last named constant of exactly that name, else -1.
GS_BUILTIN_HANDLER(asset_get_index) { Code_Constant_ResolveName(Arg_GetString(args, 0), &result); }

struct AssetType {
    ConstantAssetKind kind;
    int32_t type;
};

// The order asset_get_type asks the tables in, with the type each answers.
constexpr AssetType kTypeOrder[] = {
    {ConstantAssetKind::Object, 0},     {ConstantAssetKind::Sprite, 1},   {ConstantAssetKind::LegacySound, 2},
    {ConstantAssetKind::Sound, 2},      {ConstantAssetKind::Background, 4}, {ConstantAssetKind::Path, 5},
    {ConstantAssetKind::Font, 7},       {ConstantAssetKind::Timeline, 8}, {ConstantAssetKind::Script, 6},
    {ConstantAssetKind::Room, 3},       {ConstantAssetKind::Shader, 10},
};

GS_BUILTIN_HANDLER(asset_get_type)
{
    const char* name = Arg_GetString(args, 0);
    result.SetReal(-1.0);
    if (name == nullptr)
        return;
    for (const AssetType& entry : kTypeOrder) {
        if (Constants().FindAsset(entry.kind, name) >= 0) {
            result.SetReal(entry.type);
            return;
        }
    }
}

constexpr BuiltinRow kAssetRows[] = {
    {"asset_get_index", Builtin_asset_get_index, 1},
    {"asset_get_type", Builtin_asset_get_type, 1},
};

}  // namespace

void ResourceAsset_RegisterBuiltins() { Code_Function_RegisterRows(kAssetRows); }
