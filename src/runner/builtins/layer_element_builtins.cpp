// Background, sprite and tile elements: their makers, deleters, existence tests, and the setters and
// getters of their single fields. A setter changes an element of its family's kind only and answers
// -1; a getter answers its family's value for a missing element.
#include <cstdint>
#include <cstdio>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/current_builtin.h"
#include "core/value.h"
#include "core/value_convert.h"
#include "core/value_elements.h"
#include "runner/builtins/layer_builtin_support.h"
#include "core/game_state.h"
#include "runner/rooms/layer_pools.h"

namespace {

// The settings of the background element of the id argument, or null.
CLayerBackground* BackgroundArg(const ScriptValue* args)
{
    // The settings are a separate CLayerBackground that the element only points to, so null comes
    // back in two cases: no background element has this id, or the element carries no settings.
    // Callers need just one null test for both.
    auto* element = LayerBuiltin_ElementOf<CLayerBackgroundElement>(LayerBuiltin_Room(), args, 0);
    return element != nullptr ? element->background : nullptr;
}
// Gives the drawn part that lies inside the sprite element, not a copy, so a setter's write lands
// in the element itself. The pointer is good only while the element exists; the handlers use it at
// once and keep nothing.
SpriteElement* SpriteArg(const ScriptValue* args)
{
    auto* element = LayerBuiltin_ElementOf<CLayerSpriteElement>(LayerBuiltin_Room(), args, 0);
    return element != nullptr ? &element->drawn : nullptr;
}
// Gives the whole element instead of its drawn part, because imageSpeed lies beside drawn and not
// in it. Only the speed setter and getter need this finder.
CLayerSpriteElement* SpriteRecordArg(const ScriptValue* args)
{
    return LayerBuiltin_ElementOf<CLayerSpriteElement>(LayerBuiltin_Room(), args, 0);
}
// Works as SpriteArg does, for tile elements: a pointer into the element, or null. The region
// handlers call it directly, the single fields through SetField and GetField.
TileElement* TileArg(const ScriptValue* args)
{
    auto* element = LayerBuiltin_ElementOf<CLayerTileElement>(LayerBuiltin_Room(), args, 0);
    return element != nullptr ? &element->drawn : nullptr;
}

// The tile family's other setters and getters name themselves in double quotes.
void QuotedWrongCount()
{
    // The fixed text takes 32 characters, so 63 are left for the name before snprintf cuts the
    // message; it ends the text with a zero in either case.
    char text[96];
    std::snprintf(text, sizeof text, "\"%s\"() - wrong number of arguments", CurrentBuiltin_Name());
    LayerBuiltin_Error(text);
}

// The shared body of the single-field setters. The finder decides which record the field lies in,
// and apply writes it. Apply runs only after the count is right and the record is found, so
// argument 1 is never read from a call that lacks it.
template <typename Find, typename Apply>
void SetField(ScriptValue& result, int32_t argc, const ScriptValue* args, int32_t wanted, bool quoted, Find find,
              Apply apply)
{
    // Nothing below changes this result: a script gets -1 whether the field was written, the
    // element was missing or the count was wrong.
    result.SetReal(-1.0);
    // Both branches are void calls, so the return reports the error and leaves in one step.
    if (argc != wanted) return quoted ? QuotedWrongCount() : LayerBuiltin_WrongCount();
    if (auto* record = find(args)) apply(*record);
}

// The shared body of the single-field getters. It has two fallbacks: -1 for a wrong count and the
// row's own missing value for an id that finds nothing. For example, layer_background_get_xscale
// answers -1 when given two arguments, but 1 for an unknown id.
template <typename Find, typename Read>
void GetField(ScriptValue& result, int32_t argc, const ScriptValue* args, bool quoted, double missing, Find find,
              Read read)
{
    result.SetReal(-1.0);
    if (argc != 1) return quoted ? QuotedWrongCount() : LayerBuiltin_WrongCount();
    // This has to come after the count test, or a wrong count would answer the missing value
    // instead of -1.
    result.SetReal(missing);
    // The reader may return an integer or a float, and the cast brings both to the double a script
    // real holds. A float keeps its rounding: a scale stored as 0.1f reads back as about
    // 0.1000000015.
    if (auto* record = find(args)) result.SetReal(double(read(*record)));
}

// Builds a whole handler from one row. The body is pasted into a lambda where e is the found
// record and args is the handler's own argument list, captured by reference. A comma in the body
// must stand inside parentheses, as in Arg_GetBool(args, 1), or the preprocessor takes it for the
// start of another macro argument.
#define ELEMENT_SETTER(name, find, quoted, body)                                                             \
    GS_BUILTIN_HANDLER(name) { SetField(result, argc, args, 2, quoted, find, [&](auto& e) { body; }); }
// The reading lambda captures nothing, so the expression can use the record e but not args or
// result. The missing value is written as a double, and flags are turned into 1 or 0 in the row.
#define ELEMENT_GETTER(name, find, quoted, missing, expression)                                              \
    GS_BUILTIN_HANDLER(name) { GetField(result, argc, args, quoted, missing, find, [](auto& e) { return expression; }); }

// Backgrounds.
ELEMENT_SETTER(layer_background_visible, BackgroundArg, false, e.drawn.visible = Arg_GetBool(args, 1))
ELEMENT_SETTER(layer_background_change, BackgroundArg, false, e.drawn.spriteIndex = Arg_GetInt32(args, 1))
ELEMENT_SETTER(layer_background_htiled, BackgroundArg, false, e.drawn.tileHorizontally = Arg_GetBool(args, 1))
ELEMENT_SETTER(layer_background_vtiled, BackgroundArg, false, e.drawn.tileVertically = Arg_GetBool(args, 1))
ELEMENT_SETTER(layer_background_xscale, BackgroundArg, false, e.drawn.xscale = Arg_GetFloat(args, 1))
ELEMENT_SETTER(layer_background_yscale, BackgroundArg, false, e.drawn.yscale = Arg_GetFloat(args, 1))
ELEMENT_SETTER(layer_background_blend, BackgroundArg, false, e.drawn.blend = uint32_t(Arg_GetInt32(args, 1)))
ELEMENT_SETTER(layer_background_alpha, BackgroundArg, false, e.drawn.alpha = Arg_GetFloat(args, 1))
ELEMENT_SETTER(layer_background_index, BackgroundArg, false, e.drawn.imageIndex = Arg_GetFloat(args, 1))
ELEMENT_SETTER(layer_background_speed, BackgroundArg, false, e.imageSpeed = Arg_GetFloat(args, 1))
ELEMENT_GETTER(layer_background_get_visible, BackgroundArg, false, 1.0, e.drawn.visible ? 1 : 0)
ELEMENT_GETTER(layer_background_get_sprite, BackgroundArg, false, -1.0, e.drawn.spriteIndex)
ELEMENT_GETTER(layer_background_get_htiled, BackgroundArg, false, 0.0, e.drawn.tileHorizontally ? 1 : 0)
ELEMENT_GETTER(layer_background_get_vtiled, BackgroundArg, false, 0.0, e.drawn.tileVertically ? 1 : 0)
ELEMENT_GETTER(layer_background_get_xscale, BackgroundArg, false, 1.0, e.drawn.xscale)
ELEMENT_GETTER(layer_background_get_yscale, BackgroundArg, false, 1.0, e.drawn.yscale)
ELEMENT_GETTER(layer_background_get_blend, BackgroundArg, false, 0.0, int32_t(e.drawn.blend))
ELEMENT_GETTER(layer_background_get_alpha, BackgroundArg, false, 0.0, e.drawn.alpha)
ELEMENT_GETTER(layer_background_get_index, BackgroundArg, false, -1.0, e.drawn.imageIndex)
ELEMENT_GETTER(layer_background_get_speed, BackgroundArg, false, 0.0, e.imageSpeed)

// Sprites.
ELEMENT_SETTER(layer_sprite_change, SpriteArg, false, e.spriteIndex = Arg_GetInt32(args, 1))
ELEMENT_SETTER(layer_sprite_index, SpriteArg, false, e.imageIndex = Arg_GetFloat(args, 1))
ELEMENT_SETTER(layer_sprite_speed, SpriteRecordArg, false, e.imageSpeed = Arg_GetFloat(args, 1))
ELEMENT_SETTER(layer_sprite_xscale, SpriteArg, false, e.xscale = Arg_GetFloat(args, 1))
ELEMENT_SETTER(layer_sprite_yscale, SpriteArg, false, e.yscale = Arg_GetFloat(args, 1))
ELEMENT_SETTER(layer_sprite_angle, SpriteArg, false, e.angle = Arg_GetFloat(args, 1))
ELEMENT_SETTER(layer_sprite_blend, SpriteArg, false, e.blend = uint32_t(Arg_GetInt32(args, 1)))
ELEMENT_SETTER(layer_sprite_alpha, SpriteArg, false, e.alpha = Arg_GetFloat(args, 1))
ELEMENT_SETTER(layer_sprite_x, SpriteArg, false, e.x = Arg_GetFloat(args, 1))
ELEMENT_SETTER(layer_sprite_y, SpriteArg, false, e.y = Arg_GetFloat(args, 1))
ELEMENT_GETTER(layer_sprite_get_sprite, SpriteArg, false, -1.0, e.spriteIndex)
ELEMENT_GETTER(layer_sprite_get_index, SpriteArg, false, -1.0, e.imageIndex)
ELEMENT_GETTER(layer_sprite_get_speed, SpriteRecordArg, false, 0.0, e.imageSpeed)
ELEMENT_GETTER(layer_sprite_get_xscale, SpriteArg, false, 1.0, e.xscale)
ELEMENT_GETTER(layer_sprite_get_yscale, SpriteArg, false, 1.0, e.yscale)
ELEMENT_GETTER(layer_sprite_get_angle, SpriteArg, false, 0.0, e.angle)
ELEMENT_GETTER(layer_sprite_get_blend, SpriteArg, false, 0.0, e.blend)
ELEMENT_GETTER(layer_sprite_get_alpha, SpriteArg, false, 0.0, e.alpha)
ELEMENT_GETTER(layer_sprite_get_x, SpriteArg, false, 0.0, e.x)
ELEMENT_GETTER(layer_sprite_get_y, SpriteArg, false, 0.0, e.y)

// Tiles. The blend arrives as a real, read as a double (as a float 4294967295 would round to 2^32),
// truncated to 64 bits, of which the low 32 are kept. Any visibility value but 0 shows the tile.
uint32_t BlendFromReal(double value) { return uint32_t(uint64_t(Real_TruncateToInt64(value))); }

// The true in these rows picks the quoted form of the count error. For the blend, a real of -1
// becomes 64 set bits and is stored as 0xFFFFFFFF, while 4294967296 has only bit 32 set and is
// stored as 0. Visibility is compared as a float without rounding, so 0.25 and -1 both show the
// tile.
ELEMENT_SETTER(layer_tile_change, TileArg, true, e.spriteIndex = Arg_GetInt32(args, 1))
ELEMENT_SETTER(layer_tile_xscale, TileArg, true, e.xscale = Arg_GetFloat(args, 1))
ELEMENT_SETTER(layer_tile_yscale, TileArg, true, e.yscale = Arg_GetFloat(args, 1))
ELEMENT_SETTER(layer_tile_blend, TileArg, true, e.blend = BlendFromReal(Arg_GetReal(args, 1)))
ELEMENT_SETTER(layer_tile_alpha, TileArg, true, e.alpha = Arg_GetFloat(args, 1))
ELEMENT_SETTER(layer_tile_x, TileArg, true, e.x = Arg_GetFloat(args, 1))
ELEMENT_SETTER(layer_tile_y, TileArg, true, e.y = Arg_GetFloat(args, 1))
ELEMENT_SETTER(layer_tile_visible, TileArg, true, e.visible = Arg_GetFloat(args, 1) != 0.0f)
ELEMENT_GETTER(layer_tile_get_sprite, TileArg, true, -1.0, e.spriteIndex)
ELEMENT_GETTER(layer_tile_get_xscale, TileArg, true, 1.0, e.xscale)
ELEMENT_GETTER(layer_tile_get_yscale, TileArg, true, 1.0, e.yscale)
ELEMENT_GETTER(layer_tile_get_blend, TileArg, true, 0.0, e.blend)
ELEMENT_GETTER(layer_tile_get_alpha, TileArg, true, 0.0, e.alpha)
ELEMENT_GETTER(layer_tile_get_x, TileArg, true, 0.0, e.x)
ELEMENT_GETTER(layer_tile_get_y, TileArg, true, 0.0, e.y)
ELEMENT_GETTER(layer_tile_get_visible, TileArg, true, 0.0, e.visible ? 1 : 0)

GS_BUILTIN_HANDLER(layer_tile_region)
{
    // Stays -1 after a successful change too, as with the single-field setters.
    result.SetReal(-1.0);
    // The two region handlers report a wrong count through LayerBuiltin_WrongCount, not in the
    // quoted form of the other tile rows.
    if (argc != 5) return LayerBuiltin_WrongCount();
    // The four numbers are stored as they come, with no test against the sprite's size or for
    // negative values. A missing tile changes nothing and prints nothing here.
    if (TileElement* tile = TileArg(args)) {
        tile->left = Arg_GetInt32(args, 1);
        tile->top = Arg_GetInt32(args, 2);
        tile->width = Arg_GetInt32(args, 3);
        tile->height = Arg_GetInt32(args, 4);
    }
}

// The answer has two shapes: an array of four reals for a tile that is found, and the plain number
// -1 for a wrong count or a missing tile. A script has to tell them apart before it indexes the
// result.
GS_BUILTIN_HANDLER(layer_tile_get_region)
{
    result.SetReal(-1.0);
    if (argc != 1) return LayerBuiltin_WrongCount();
    if (const TileElement* tile = TileArg(args)) {
        // The order is the one layer_tile_region takes after its id, so entries 0 to 3 can be
        // passed back as arguments 1 to 4. An int32_t always fits a double exactly.
        const double region[4] = {double(tile->left), double(tile->top), double(tile->width), double(tile->height)};
        ScriptValue_SetRealArray(result, region, 4);
    }
}

// Makers: a new element on the layer of argument 0, set up at once in the current room.
int32_t AddToLayer(CGameRoom* room, CRoomLayer* layer, CLayerElement* element)
{
    // The last argument is true only when the target room is the room now running. An element made
    // for some other target room is added without that flag. The returned number is what the
    // makers hand to the script as their result.
    return Layer_AddNewElement(room, layer, element, room == Room_Current());
}

// Takes the layer and the sprite index. The result stays -1 unless the new element reaches the
// layer.
GS_BUILTIN_HANDLER(layer_background_create)
{
    result.SetReal(-1.0);
    if (argc != 2) return LayerBuiltin_WrongCount();
    CGameRoom* room = LayerBuiltin_Room();
    CRoomLayer* layer = LayerBuiltin_Layer(room, args, 0);
    // The layer is tested before anything is allocated, so leaving here has no settings record or
    // pool element to give back. The other makers keep the same order.
    if (layer == nullptr)
        return LayerBuiltin_Console("layer_background_create() - could not find specified layer in current room\n");
    // A background needs two objects, the settings made here and the element that points to them.
    // Fields not written below keep what LayerBackground_New gave them.
    auto* background = LayerBackground_New(LayerAllocationLine::CreatedBackground);
    background->drawn.spriteIndex = Arg_GetInt32(args, 1);
    background->drawn.blend = 0xFFFFFFFFu;
    background->imageSpeed = 1.0f;
    auto* element = LayerPool_Take<CLayerBackgroundElement>();
    // The settings must be attached before the element is added to the layer; until then
    // BackgroundArg would answer null for it, and any set-up done while adding would meet an
    // element without settings.
    element->background = background;
    result.SetReal(AddToLayer(room, layer, element));
}

// Takes the layer, x, y and the sprite index, in that order, so the sprite comes last here and not
// right after the layer.
GS_BUILTIN_HANDLER(layer_sprite_create)
{
    result.SetReal(-1.0);
    if (argc != 4) return LayerBuiltin_WrongCount();
    CGameRoom* room = LayerBuiltin_Room();
    CRoomLayer* layer = LayerBuiltin_Layer(room, args, 0);
    if (layer == nullptr)
        return LayerBuiltin_Console("layer_sprite_create() - could not find specified layer in current room\n");
    // Only position and sprite are written. Scale, angle, blend, alpha and speed keep the values
    // the element has when it leaves the pool.
    auto* element = LayerPool_Take<CLayerSpriteElement>();
    element->drawn.x = Arg_GetFloat(args, 1);
    element->drawn.y = Arg_GetFloat(args, 2);
    element->drawn.spriteIndex = Arg_GetInt32(args, 3);
    result.SetReal(AddToLayer(room, layer, element));
}

// Takes the layer, x, y, the sprite index, and then left, top, width and height. The last four are
// the same fields layer_tile_region changes later.
GS_BUILTIN_HANDLER(layer_tile_create)
{
    result.SetReal(-1.0);
    if (argc != 8) return LayerBuiltin_WrongCount();
    CGameRoom* room = LayerBuiltin_Room();
    CRoomLayer* layer = LayerBuiltin_Layer(room, args, 0);
    if (layer == nullptr)
        return LayerBuiltin_Console("layer_tile_create() - could not find specified layer in current room\n");
    auto* element = LayerPool_Take<CLayerTileElement>();
    // A reference into the element, so the lines below fill the element itself and it is complete
    // before AddToLayer sees it.
    TileElement& tile = element->drawn;
    tile.x = Arg_GetFloat(args, 1);
    tile.y = Arg_GetFloat(args, 2);
    tile.spriteIndex = Arg_GetInt32(args, 3);
    tile.left = Arg_GetInt32(args, 4);
    tile.top = Arg_GetInt32(args, 5);
    tile.width = Arg_GetInt32(args, 6);
    tile.height = Arg_GetInt32(args, 7);
    tile.visible = true;
    result.SetReal(AddToLayer(room, layer, element));
}

// The deleters delete an element of any kind.
GS_BUILTIN_HANDLER(layer_element_destroy)
{
    // One handler serves the destroy rows of all three families, so layer_sprite_destroy given a
    // tile's id deletes that tile. The result is -1 whether or not something was deleted.
    result.SetReal(-1.0);
    if (argc != 1) return LayerBuiltin_WrongCount();
    LayerBuiltin_DeleteElement(LayerBuiltin_Room(), args, 0);
}

// Lookups.
GS_BUILTIN_HANDLER(layer_background_get_id)
{
    result.SetReal(-1.0);
    if (argc != 1) return LayerBuiltin_WrongCount();
    CRoomLayer* layer = LayerBuiltin_Layer(LayerBuiltin_Room(), args, 0);
    // The search below uses the layer's own name as the element's name, so a layer without a name
    // has nothing to search with and the answer stays -1.
    if (layer == nullptr || layer->name.empty()) return;
    CLayerElement* element = LayerElement_FindByName(layer, layer->name.c_str());
    // An element may carry the layer's name and be of another kind; the cast then gives null and
    // the result stays -1. The id is read only after the cast has succeeded.
    if (LayerElement_As<CLayerBackgroundElement>(element) != nullptr) result.SetReal(element->id);
}

// Unlike the background lookup, the element's name comes from the script as argument 1. Kind is
// still tested, so a tile or background of that name answers -1.
GS_BUILTIN_HANDLER(layer_sprite_get_id)
{
    result.SetReal(-1.0);
    if (argc != 2) return LayerBuiltin_WrongCount();
    CRoomLayer* layer = LayerBuiltin_Layer(LayerBuiltin_Room(), args, 0);
    CLayerElement* element = LayerElement_FindByName(layer, Arg_GetString(args, 1));
    if (LayerElement_As<CLayerSpriteElement>(element) != nullptr) result.SetReal(element->id);
}

// Shared by the existence tests that name a layer. The element must lie on that very layer and be
// of the asked kind: a sprite's id answers 0 when asked as a background, and so does the right
// kind of element on a different layer.
template <typename Kind>
void ExistsInLayer(ScriptValue& result, int32_t argc, const ScriptValue* args)
{
    // The default is 0 and not -1, so that a wrong count also reads as false in a script; -1 would
    // pass for an answer that is neither yes nor no.
    result.SetReal(0.0);
    if (argc != 2) return LayerBuiltin_WrongCount();
    CRoomLayer* layer = LayerBuiltin_Layer(LayerBuiltin_Room(), args, 0);
    if (LayerElement_As<Kind>(LayerElement_FindInLayer(layer, Arg_GetInt32(args, 1))) != nullptr) result.SetReal(1.0);
}

GS_BUILTIN_HANDLER(layer_background_exists) { ExistsInLayer<CLayerBackgroundElement>(result, argc, args); }
GS_BUILTIN_HANDLER(layer_sprite_exists) { ExistsInLayer<CLayerSpriteElement>(result, argc, args); }

// Has two forms. With one argument the id is looked up in the whole target room and an element of
// any kind counts; with two, argument 0 is the layer, argument 1 the id, and the element must be a
// tile.
GS_BUILTIN_HANDLER(layer_tile_exists)
{
    result.SetReal(0.0);
    if (argc == 1) {
        if (LayerBuiltin_Element(LayerBuiltin_Room(), args, 0) != nullptr) result.SetReal(1.0);
        return;
    }
    // Past this line the count is exactly 2, so the count test inside ExistsInLayer cannot fail
    // for this handler.
    if (argc != 2) return LayerBuiltin_Error("layer_tile_exists() - takes one or two parameters");
    ExistsInLayer<CLayerTileElement>(result, argc, args);
}

// Each row joins the name scripts use to a handler and an argument count. The macros above only
// define handlers: a new setter or getter needs a row here as well, with 2 for a setter and 1 for
// a getter. The handlers test argc themselves, so a changed count has to be changed in both
// places.
constexpr BuiltinRow kElementRows[] = {
    {"layer_background_get_id", Builtin_layer_background_get_id, 1},
    {"layer_background_exists", Builtin_layer_background_exists, 2},
    {"layer_background_create", Builtin_layer_background_create, 2},
    {"layer_background_destroy", Builtin_layer_element_destroy, 1},
    {"layer_background_visible", Builtin_layer_background_visible, 2},
    {"layer_background_change", Builtin_layer_background_change, 2},
    {"layer_background_htiled", Builtin_layer_background_htiled, 2},
    {"layer_background_vtiled", Builtin_layer_background_vtiled, 2},
    {"layer_background_xscale", Builtin_layer_background_xscale, 2},
    {"layer_background_yscale", Builtin_layer_background_yscale, 2},
    {"layer_background_blend", Builtin_layer_background_blend, 2},
    {"layer_background_alpha", Builtin_layer_background_alpha, 2},
    {"layer_background_index", Builtin_layer_background_index, 2},
    {"layer_background_speed", Builtin_layer_background_speed, 2},
    {"layer_background_get_visible", Builtin_layer_background_get_visible, 1},
    {"layer_background_get_sprite", Builtin_layer_background_get_sprite, 1},
    {"layer_background_get_htiled", Builtin_layer_background_get_htiled, 1},
    {"layer_background_get_vtiled", Builtin_layer_background_get_vtiled, 1},
    {"layer_background_get_xscale", Builtin_layer_background_get_xscale, 1},
    {"layer_background_get_yscale", Builtin_layer_background_get_yscale, 1},
    {"layer_background_get_blend", Builtin_layer_background_get_blend, 1},
    {"layer_background_get_alpha", Builtin_layer_background_get_alpha, 1},
    {"layer_background_get_index", Builtin_layer_background_get_index, 1},
    {"layer_background_get_speed", Builtin_layer_background_get_speed, 1},
    {"layer_sprite_get_id", Builtin_layer_sprite_get_id, 2},
    {"layer_sprite_exists", Builtin_layer_sprite_exists, 2},
    {"layer_sprite_create", Builtin_layer_sprite_create, 4},
    {"layer_sprite_destroy", Builtin_layer_element_destroy, 1},
    {"layer_sprite_change", Builtin_layer_sprite_change, 2},
    {"layer_sprite_index", Builtin_layer_sprite_index, 2},
    {"layer_sprite_speed", Builtin_layer_sprite_speed, 2},
    {"layer_sprite_xscale", Builtin_layer_sprite_xscale, 2},
    {"layer_sprite_yscale", Builtin_layer_sprite_yscale, 2},
    {"layer_sprite_angle", Builtin_layer_sprite_angle, 2},
    {"layer_sprite_blend", Builtin_layer_sprite_blend, 2},
    {"layer_sprite_alpha", Builtin_layer_sprite_alpha, 2},
    {"layer_sprite_x", Builtin_layer_sprite_x, 2},
    {"layer_sprite_y", Builtin_layer_sprite_y, 2},
    {"layer_sprite_get_sprite", Builtin_layer_sprite_get_sprite, 1},
    {"layer_sprite_get_index", Builtin_layer_sprite_get_index, 1},
    {"layer_sprite_get_speed", Builtin_layer_sprite_get_speed, 1},
    {"layer_sprite_get_xscale", Builtin_layer_sprite_get_xscale, 1},
    {"layer_sprite_get_yscale", Builtin_layer_sprite_get_yscale, 1},
    {"layer_sprite_get_angle", Builtin_layer_sprite_get_angle, 1},
    {"layer_sprite_get_blend", Builtin_layer_sprite_get_blend, 1},
    {"layer_sprite_get_alpha", Builtin_layer_sprite_get_alpha, 1},
    {"layer_sprite_get_x", Builtin_layer_sprite_get_x, 1},
    {"layer_sprite_get_y", Builtin_layer_sprite_get_y, 1},
    {"layer_tile_exists", Builtin_layer_tile_exists, 2},
    {"layer_tile_create", Builtin_layer_tile_create, 8},
    {"layer_tile_destroy", Builtin_layer_element_destroy, 1},
    {"layer_tile_change", Builtin_layer_tile_change, 2},
    {"layer_tile_xscale", Builtin_layer_tile_xscale, 2},
    {"layer_tile_yscale", Builtin_layer_tile_yscale, 2},
    {"layer_tile_blend", Builtin_layer_tile_blend, 2},
    {"layer_tile_alpha", Builtin_layer_tile_alpha, 2},
    {"layer_tile_x", Builtin_layer_tile_x, 2},
    {"layer_tile_y", Builtin_layer_tile_y, 2},
    {"layer_tile_region", Builtin_layer_tile_region, 5},
    {"layer_tile_visible", Builtin_layer_tile_visible, 2},
    {"layer_tile_get_sprite", Builtin_layer_tile_get_sprite, 1},
    {"layer_tile_get_xscale", Builtin_layer_tile_get_xscale, 1},
    {"layer_tile_get_yscale", Builtin_layer_tile_get_yscale, 1},
    {"layer_tile_get_blend", Builtin_layer_tile_get_blend, 1},
    {"layer_tile_get_alpha", Builtin_layer_tile_get_alpha, 1},
    {"layer_tile_get_x", Builtin_layer_tile_get_x, 1},
    {"layer_tile_get_y", Builtin_layer_tile_get_y, 1},
    {"layer_tile_get_region", Builtin_layer_tile_get_region, 1},
    {"layer_tile_get_visible", Builtin_layer_tile_get_visible, 1},
};

}  // namespace

// The table and its handlers have internal linkage, so other files reach them only through this
// call. The table has static storage, so pointers to its rows stay valid for the whole run.
void LayerBuiltins_RegisterElementRows() { Code_Function_RegisterRows(kElementRows); }
