// The sprite, background and surface rows of the drawing family.
#include <cmath>
#include <cstdio>

#include "core/argument_getters.h"
#include "core/error_report.h"
#include "core/instance.h"
#include "core/value.h"
#include "draw/background_table.h"
#include "draw/draw_flags.h"
#include "draw/sprite_table.h"
#include "graphics/camera_manager.h"
#include "graphics/draw_state.h"
#include "graphics/surface.h"
#include "core/builtin_registry.h"
#include "runner/builtins/draw_builtin_args.h"
#include "runner/builtins/draw_builtins.h"
#include "core/game_state.h"
#include "runner/rooms/room.h"

namespace {

// The default tint of the forms that take no colour argument; they pair it with Draw_GetAlpha(),
// so the alpha set by the script still applies to them.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr const char* kNoSprite = "Trying to draw non-existing sprite.";
constexpr const char* kNoBackground = "Trying to draw non-existing background.";
constexpr const char* kNoSurface = "Trying to use non-existing surface.";

// Shorthand for the argument getters. The index is the zero-based script argument, so F(args, 2)
// reads the third one.
float F(const ScriptValue* args, int index) { return DrawArg_Float(args, index); }
// Colours arrive as signed ints and keep their bit pattern in the cast: -1 becomes 0xFFFFFFFF.
uint32_t Colour(const ScriptValue* args, int index) { return static_cast<uint32_t>(DrawArg_Int32(args, index)); }

// An image index as a frame number; a value outside the frame numbers' range gives frame 0.
int32_t FrameOf(double imageIndex)
{
    // The range test has to come before the cast, because converting NaN, an infinity or a double
    // too large for int32_t is undefined behaviour. In range the cast drops the fraction: 3.9
    // gives 3 and -0.5 gives 0. Callers that want flooring apply std::floor first.
    return std::isfinite(imageIndex) && std::fabs(imageIndex) < 2147483647.0 ? static_cast<int32_t>(imageIndex) : 0;
}

// The subimage argument: below 0 it is the instance's own frame, image_index floored.
int32_t SubimageArg(const CInstance* self, const ScriptValue* args, int index)
{
    // Argument -1 with image_index 2.7 gives frame 2. With image_index -0.25 the floor gives -1,
    // so the result can still be negative.
    const int32_t subimage = DrawArg_Int32(args, index);
    // Without an instance there is no frame to substitute, so a negative subimage goes on to the
    // sprite unchanged.
    if (subimage >= 0 || self == nullptr) return subimage;
    return FrameOf(std::floor(static_cast<double>(self->imageIndex)));
}

// The sprite of argument 0, or null after the report.
CSprite* SpriteArg(const ScriptValue* args)
{
    // Callers must test the result, since the report is non-fatal and execution comes back here
    // with null.
    CSprite* sprite = Sprite_Get(DrawArg_Int32(args, 0));
    if (sprite == nullptr) Error_ReportRuntime(kNoSprite, false);
    return sprite;
}

// The part, general and pos forms draw bitmap sprites only.
bool RefusedKind(const CSprite& sprite, const char* builtin)
{
    // Vector and skeleton sprites are the only types turned away; a sprite of any other type goes
    // on to the draw call. True means the report has already been made and the caller just
    // returns.
    if (sprite.type != kSpriteTypeVector && sprite.type != kSpriteTypeSkeleton) return false;
    // The longest text the callers can produce, draw_sprite_part_ext on a skeleton sprite, is 62
    // characters, well within the buffer. A longer name would be cut off by snprintf, not overrun
    // it.
    char message[128];
    std::snprintf(message, sizeof(message), "%s: not supported for %s", builtin,
                  sprite.type == kSpriteTypeVector ? "vector sprites" : "skeleton based sprites");
    Error_ReportRuntime(message, false);
    return true;
}

// With no current room both sizes are 0, and the tiled forms then pass an empty area instead of
// dereferencing null.
float RoomWidth()
{
    const CGameRoom* room = Room_Current();
    return room != nullptr ? static_cast<float>(room->width) : 0.0f;
}
float RoomHeight()
{
    const CGameRoom* room = Room_Current();
    return room != nullptr ? static_cast<float>(room->height) : 0.0f;
}

// Sprites.

GS_BUILTIN_HANDLER(draw_self) { draw_self_typed(self); }

// The plain form hands over only frame and position. Colour and alpha are not passed, unlike in
// the part, stretched and tiled forms, which name white and the current alpha explicitly.
GS_BUILTIN_HANDLER(draw_sprite)
{
    const int32_t subimage = SubimageArg(self, args, 1);
    // The sprite is looked up before the remaining arguments are read, so for a missing sprite the
    // coordinates are never fetched. The subimage above is read in either case.
    if (CSprite* sprite = SpriteArg(args)) sprite->DrawSimple(subimage, F(args, 2), F(args, 3));
}

GS_BUILTIN_HANDLER(draw_sprite_ext)
{
    const int32_t subimage = SubimageArg(self, args, 1);
    if (CSprite* sprite = SpriteArg(args))
        sprite->Draw(subimage, F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6), Colour(args, 7),
                     F(args, 8));
}

// The subimage is passed as given, and the colour is all 32 bits set.
GS_BUILTIN_HANDLER(draw_sprite_pos)
{
    CSprite* sprite = SpriteArg(args);
    // The null test must stay on the left: RefusedKind takes a reference, and the short circuit
    // keeps a missing sprite from being dereferenced. It also means one call gives at most one of
    // the two reports.
    if (sprite == nullptr || RefusedKind(*sprite, "draw_sprite_pos")) return;
    sprite->DrawPos(Arg_GetInt32(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6), F(args, 7),
                    F(args, 8), F(args, 9), 0xFFFFFFFFu, F(args, 10));
}

GS_BUILTIN_HANDLER(draw_sprite_part)
{
    const int32_t subimage = SubimageArg(self, args, 1);
    CSprite* sprite = SpriteArg(args);
    if (sprite == nullptr || RefusedKind(*sprite, "draw_sprite_part")) return;
    // Shares DrawPart with the ext form; the two 1.0f values stand where that form passes its
    // scale arguments 8 and 9.
    sprite->DrawPart(subimage, F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6), F(args, 7), 1.0f, 1.0f,
                     kWhite, Draw_GetAlpha());
}

GS_BUILTIN_HANDLER(draw_sprite_part_ext)
{
    const int32_t subimage = SubimageArg(self, args, 1);
    CSprite* sprite = SpriteArg(args);
    if (sprite == nullptr || RefusedKind(*sprite, "draw_sprite_part_ext")) return;
    sprite->DrawPart(subimage, F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6), F(args, 7), F(args, 8),
                     F(args, 9), Colour(args, 10), F(args, 11));
}

GS_BUILTIN_HANDLER(draw_sprite_general)
{
    const int32_t subimage = SubimageArg(self, args, 1);
    CSprite* sprite = SpriteArg(args);
    if (sprite == nullptr || RefusedKind(*sprite, "draw_sprite_general")) return;
    // Arguments 2 to 10 go through as nine reals, 11 to 14 as four separate colours and 15 as the
    // alpha. The order must match DrawGeneral's parameters, because swapped reals would still
    // compile.
    sprite->DrawGeneral(subimage, F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6), F(args, 7), F(args, 8),
                        F(args, 9), F(args, 10), Colour(args, 11), Colour(args, 12), Colour(args, 13),
                        Colour(args, 14), F(args, 15));
}

GS_BUILTIN_HANDLER(draw_sprite_stretched)
{
    const int32_t subimage = SubimageArg(self, args, 1);
    if (CSprite* sprite = SpriteArg(args))
        sprite->DrawStretched(subimage, F(args, 2), F(args, 3), F(args, 4), F(args, 5), kWhite, Draw_GetAlpha());
}

GS_BUILTIN_HANDLER(draw_sprite_stretched_ext)
{
    const int32_t subimage = SubimageArg(self, args, 1);
    if (CSprite* sprite = SpriteArg(args))
        sprite->DrawStretched(subimage, F(args, 2), F(args, 3), F(args, 4), F(args, 5), Colour(args, 6), F(args, 7));
}

// The tiled forms give the area as 0, 0 to the room's width and height, read at the time of the
// call, so a room change takes effect on the next draw.
GS_BUILTIN_HANDLER(draw_sprite_tiled)
{
    const int32_t subimage = SubimageArg(self, args, 1);
    if (CSprite* sprite = SpriteArg(args))
        sprite->DrawTiled(subimage, F(args, 2), F(args, 3), 1.0f, 1.0f, true, true, 0.0f, 0.0f, RoomWidth(),
                          RoomHeight(), kWhite, Draw_GetAlpha());
}

GS_BUILTIN_HANDLER(draw_sprite_tiled_ext)
{
    const int32_t subimage = SubimageArg(self, args, 1);
    if (CSprite* sprite = SpriteArg(args))
        sprite->DrawTiled(subimage, F(args, 2), F(args, 3), F(args, 4), F(args, 5), true, true, 0.0f, 0.0f,
                          RoomWidth(), RoomHeight(), Colour(args, 6), F(args, 7));
}

// Backgrounds. In camera mode a background is a sprite, drawn from its frame 0 by the sprite form of
// each row; either way a missing one reports and draws nothing.

CBackgroundImage* BackgroundArg(const ScriptValue* args)
{
    // Looks in the background table, so it is meant for the branch where Camera_Mode() is false;
    // BackgroundSpriteArg is its counterpart for the other branch.
    CBackgroundImage* background = Background_Get(Arg_GetInt32(args, 0));
    if (background == nullptr) Error_ReportRuntime(kNoBackground, false);
    return background;
}

CSprite* BackgroundSpriteArg(const ScriptValue* args)
{
    // The index is looked up among the sprites, yet a miss is reported with the background text,
    // so a script sees the same message in both modes.
    CSprite* sprite = Sprite_Get(Arg_GetInt32(args, 0));
    if (sprite == nullptr) Error_ReportRuntime(kNoBackground, false);
    return sprite;
}

GS_BUILTIN_HANDLER(draw_background)
{
    // The mode is tested on each call, and it decides which table argument 0 indexes. The same
    // number can therefore name a different image in each mode.
    if (Camera_Mode()) {
        if (CSprite* sprite = BackgroundSpriteArg(args)) sprite->DrawSimple(0, F(args, 1), F(args, 2));
    } else if (CBackgroundImage* background = BackgroundArg(args)) {
        background->Draw(F(args, 1), F(args, 2));
    }
}

GS_BUILTIN_HANDLER(draw_background_ext)
{
    if (Camera_Mode()) {
        if (CSprite* sprite = BackgroundSpriteArg(args))
            sprite->Draw(0, F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), Colour(args, 6), F(args, 7));
    } else if (CBackgroundImage* background = BackgroundArg(args)) {
        // Backgrounds take no subimage argument, so every index is one lower than in
        // draw_sprite_ext: x is argument 1 here and 2 there.
        background->DrawExt(F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), Colour(args, 6), F(args, 7));
    }
}

// The part forms: left, top, width, height, x, y, then the scales, colour and alpha.
void DrawBackgroundPart(const ScriptValue* args, float xScale, float yScale, uint32_t colour, float alpha)
{
    // Reads only arguments 0 to 6 itself. Scales, colour and alpha come from the caller, which
    // lets the 7-argument and the 11-argument built-in share this body without the short one
    // touching arguments it does not have.
    if (Camera_Mode()) {
        if (CSprite* sprite = BackgroundSpriteArg(args))
            sprite->DrawPart(0, F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6), xScale,
                             yScale, colour, alpha);
    } else if (CBackgroundImage* background = BackgroundArg(args)) {
        background->DrawPart(F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6), xScale, yScale,
                             colour, alpha);
    }
}

GS_BUILTIN_HANDLER(draw_background_part) { DrawBackgroundPart(args, 1.0f, 1.0f, kWhite, Draw_GetAlpha()); }
GS_BUILTIN_HANDLER(draw_background_part_ext)
{
    // These arguments are read before the lookup in DrawBackgroundPart, so they are fetched even
    // when the background turns out to be missing.
    DrawBackgroundPart(args, F(args, 7), F(args, 8), Colour(args, 9), F(args, 10));
}

GS_BUILTIN_HANDLER(draw_background_general)
{
    if (Camera_Mode()) {
        if (CSprite* sprite = BackgroundSpriteArg(args))
            sprite->DrawGeneral(0, F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6), F(args, 7),
                                F(args, 8), F(args, 9), Colour(args, 10), Colour(args, 11), Colour(args, 12),
                                Colour(args, 13), F(args, 14));
    } else if (CBackgroundImage* background = BackgroundArg(args)) {
        // Both branches must pass the same arguments in the same order; the sprite call differs
        // only by its leading frame 0. A change to one branch belongs in the other too.
        background->DrawGeneral(F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6), F(args, 7),
                                F(args, 8), F(args, 9), Colour(args, 10), Colour(args, 11), Colour(args, 12),
                                Colour(args, 13), F(args, 14));
    }
}

// Reads arguments 0 to 4; colour and alpha come from the caller, as arguments 5 and 6 in the ext
// form.
void DrawBackgroundStretched(const ScriptValue* args, uint32_t colour, float alpha)
{
    if (Camera_Mode()) {
        if (CSprite* sprite = BackgroundSpriteArg(args))
            sprite->DrawStretched(0, F(args, 1), F(args, 2), F(args, 3), F(args, 4), colour, alpha);
    } else if (CBackgroundImage* background = BackgroundArg(args)) {
        background->DrawStretched(F(args, 1), F(args, 2), F(args, 3), F(args, 4), colour, alpha);
    }
}

GS_BUILTIN_HANDLER(draw_background_stretched) { DrawBackgroundStretched(args, kWhite, Draw_GetAlpha()); }
GS_BUILTIN_HANDLER(draw_background_stretched_ext) { DrawBackgroundStretched(args, Colour(args, 5), F(args, 6)); }

// Tiled in both directions over the room.
void DrawBackgroundTiled(const ScriptValue* args, float xScale, float yScale, uint32_t colour, float alpha)
{
    // Arguments 1 and 2 give the position, while the area is always the room's. The ext form's
    // scales are arguments 3 and 4, already read by the caller.
    if (Camera_Mode()) {
        if (CSprite* sprite = BackgroundSpriteArg(args))
            sprite->DrawTiled(0, F(args, 1), F(args, 2), xScale, yScale, true, true, 0.0f, 0.0f, RoomWidth(),
                              RoomHeight(), colour, alpha);
    } else if (CBackgroundImage* background = BackgroundArg(args)) {
        background->DrawTiled(F(args, 1), F(args, 2), xScale, yScale, true, true, 0.0f, 0.0f, RoomWidth(),
                              RoomHeight(), colour, alpha);
    }
}

GS_BUILTIN_HANDLER(draw_background_tiled) { DrawBackgroundTiled(args, 1.0f, 1.0f, kWhite, Draw_GetAlpha()); }
GS_BUILTIN_HANDLER(draw_background_tiled_ext)
{
    DrawBackgroundTiled(args, F(args, 3), F(args, 4), Colour(args, 5), F(args, 6));
}

// Surfaces. The part forms learn of a missing surface from their back end, which reports it.

bool SurfaceArg(const ScriptValue* args, int32_t& id)
{
    // The id is written before the existence test, so it holds the requested number even when the
    // result is false. Callers use it only on true.
    id = Arg_GetInt32(args, 0);
    if (Surface_Exists(id)) return true;
    Error_ReportRuntime(kNoSurface, false);
    return false;
}

GS_BUILTIN_HANDLER(draw_surface)
{
    // The id is declared in the if statement, so it lives just for this draw and is filled by
    // SurfaceArg before the body reads it.
    if (int32_t id = 0; SurfaceArg(args, id)) Surface_Draw(id, F(args, 1), F(args, 2));
}

GS_BUILTIN_HANDLER(draw_surface_ext)
{
    if (int32_t id = 0; SurfaceArg(args, id))
        Surface_DrawExt(id, F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), Colour(args, 6), F(args, 7));
}

GS_BUILTIN_HANDLER(draw_surface_part)
{
    // Goes straight to the back end without SurfaceArg. Adding the check here would make a missing
    // surface report twice.
    Surface_DrawPart(Arg_GetInt32(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6),
                     1.0f, 1.0f, kWhite, Draw_GetAlpha());
}

GS_BUILTIN_HANDLER(draw_surface_part_ext)
{
    Surface_DrawPart(Arg_GetInt32(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6),
                     F(args, 7), F(args, 8), Colour(args, 9), F(args, 10));
}

GS_BUILTIN_HANDLER(draw_surface_general)
{
    if (int32_t id = 0; SurfaceArg(args, id))
        Surface_DrawGeneral(id, F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6), F(args, 7),
                            F(args, 8), F(args, 9), Colour(args, 10), Colour(args, 11), Colour(args, 12),
                            Colour(args, 13), F(args, 14));
}

GS_BUILTIN_HANDLER(draw_surface_stretched)
{
    if (int32_t id = 0; SurfaceArg(args, id))
        Surface_DrawStretched(id, F(args, 1), F(args, 2), F(args, 3), F(args, 4), kWhite, Draw_GetAlpha());
}

GS_BUILTIN_HANDLER(draw_surface_stretched_ext)
{
    if (int32_t id = 0; SurfaceArg(args, id))
        Surface_DrawStretched(id, F(args, 1), F(args, 2), F(args, 3), F(args, 4), Colour(args, 5), F(args, 6));
}

void DrawSurfaceTiled(const ScriptValue* args, float xScale, float yScale, uint32_t colour, float alpha)
{
    // Surfaces have no camera-mode branch: the id means the same surface in both modes.
    if (int32_t id = 0; SurfaceArg(args, id))
        Surface_DrawTiled(id, F(args, 1), F(args, 2), xScale, yScale, true, true, 0.0f, 0.0f, RoomWidth(),
                          RoomHeight(), colour, alpha);
}

GS_BUILTIN_HANDLER(draw_surface_tiled) { DrawSurfaceTiled(args, 1.0f, 1.0f, kWhite, Draw_GetAlpha()); }
GS_BUILTIN_HANDLER(draw_surface_tiled_ext) { DrawSurfaceTiled(args, F(args, 3), F(args, 4), Colour(args, 5), F(args, 6)); }

// The number in each row is the argument count and has to equal the highest index its handler
// reads plus one. draw_sprite_general reads up to argument 15, hence 16; draw_background_general
// has no subimage and stops at 14, hence 15. The handler bodies do not check the count themselves.
constexpr BuiltinRow kImageRows[] = {
    {"draw_self", Builtin_draw_self, 0},
    {"draw_sprite", Builtin_draw_sprite, 4},
    {"draw_sprite_ext", Builtin_draw_sprite_ext, 9},
    {"draw_sprite_pos", Builtin_draw_sprite_pos, 11},
    {"draw_sprite_part", Builtin_draw_sprite_part, 8},
    {"draw_sprite_part_ext", Builtin_draw_sprite_part_ext, 12},
    {"draw_sprite_general", Builtin_draw_sprite_general, 16},
    {"draw_sprite_stretched", Builtin_draw_sprite_stretched, 6},
    {"draw_sprite_stretched_ext", Builtin_draw_sprite_stretched_ext, 8},
    {"draw_sprite_tiled", Builtin_draw_sprite_tiled, 4},
    {"draw_sprite_tiled_ext", Builtin_draw_sprite_tiled_ext, 8},
    {"draw_background", Builtin_draw_background, 3},
    {"draw_background_ext", Builtin_draw_background_ext, 8},
    {"draw_background_part", Builtin_draw_background_part, 7},
    {"draw_background_part_ext", Builtin_draw_background_part_ext, 11},
    {"draw_background_general", Builtin_draw_background_general, 15},
    {"draw_background_stretched", Builtin_draw_background_stretched, 5},
    {"draw_background_stretched_ext", Builtin_draw_background_stretched_ext, 7},
    {"draw_background_tiled", Builtin_draw_background_tiled, 3},
    {"draw_background_tiled_ext", Builtin_draw_background_tiled_ext, 7},
    {"draw_surface", Builtin_draw_surface, 3},
    {"draw_surface_ext", Builtin_draw_surface_ext, 8},
    {"draw_surface_part", Builtin_draw_surface_part, 7},
    {"draw_surface_part_ext", Builtin_draw_surface_part_ext, 11},
    {"draw_surface_general", Builtin_draw_surface_general, 15},
    {"draw_surface_stretched", Builtin_draw_surface_stretched, 5},
    {"draw_surface_stretched_ext", Builtin_draw_surface_stretched_ext, 7},
    {"draw_surface_tiled", Builtin_draw_surface_tiled, 3},
    {"draw_surface_tiled_ext", Builtin_draw_surface_tiled_ext, 7},
};

// The instance's frame for the typed entries: image_index truncated toward zero.
int32_t TypedSubimage(const CInstance* instance, int32_t subimage)
{
    // Differs from SubimageArg for negative fractions: image_index -0.25 gives frame 0 here, where
    // flooring gives -1.
    if (subimage >= 0 || instance == nullptr) return subimage;
    return FrameOf(static_cast<double>(instance->imageIndex));
}

}  // namespace

// The span points at the constexpr table, which has static storage, so it stays valid for the
// whole run.
std::span<const BuiltinRow> DrawImages_BuiltinRows() { return kImageRows; }

void draw_self_typed(CInstance* instance)
{
    // A null instance draws nothing and makes no report, unlike a sprite index that does not
    // exist.
    if (instance == nullptr) return;
    CSprite* sprite = Sprite_Get(instance->spriteIndex);
    if (sprite == nullptr) {
        Error_ReportRuntime(kNoSprite, false);
        return;
    }
    DrawFlags& flags = DrawFlags_Get();
    // The previous instance is kept and put back, not cleared, so that a draw started while
    // another instance is being drawn leaves the outer one's setting intact. The flag is set only
    // after the sprite is known to exist, so the early returns have nothing to undo.
    CInstance* const before = flags.instanceDrawn;
    flags.instanceDrawn = instance;
    // The frame is floored here, as for draw_sprite, and not truncated as in the other typed
    // entries.
    sprite->Draw(FrameOf(std::floor(static_cast<double>(instance->imageIndex))), instance->x, instance->y,
                 instance->imageXScale, instance->imageYScale, instance->imageAngle, instance->imageBlend,
                 instance->imageAlpha);
    flags.instanceDrawn = before;
}

void draw_sprite_typed(CInstance* instance, int32_t sprite, int32_t subimage, float x, float y)
{
    // A missing sprite is skipped without a report, whereas the draw_sprite built-in reports it.
    if (CSprite* drawn = Sprite_Get(sprite)) drawn->DrawSimple(TypedSubimage(instance, subimage), x, y);
}

void draw_sprite_ext_typed(CInstance* instance, int32_t sprite, int32_t subimage, float x, float y, float xScale,
                           float yScale, float angle, uint32_t colour, float alpha)
{
    // The subimage is resolved only once the sprite is found, and the colour is passed on as the
    // caller gave it.
    if (CSprite* drawn = Sprite_Get(sprite))
        drawn->Draw(TypedSubimage(instance, subimage), x, y, xScale, yScale, angle, colour, alpha);
}
