#include "draw/draw_pass.h"

#include "draw/background_table.h"
#include "draw/draw_flags.h"
#include "draw/effects.h"
#include "draw/font_table.h"
#include "draw/particle_state.h"
#include "draw/path_table.h"
#include "draw/sprite_table.h"
#include "draw/text_drawing.h"

namespace {

struct DrawPass;
DrawPass* g_pass = nullptr;   // the pass that lives; null between passes

// Made when a slot is read with no pass living: the area's own programs never begin one.
void DrawPass_MakeIfNone();

}  // namespace

constinit PassSlot<SpriteTableState> SpritesPass{DrawPass_MakeIfNone};
constinit PassSlot<BackgroundTableState> BackgroundsPass{DrawPass_MakeIfNone};
constinit PassSlot<PathTableState> PathsPass{DrawPass_MakeIfNone};
constinit PassSlot<FontTableState> FontsPass{DrawPass_MakeIfNone};
constinit PassSlot<DrawFlags> DrawFlagsPass{DrawPass_MakeIfNone};
constinit PassSlot<TextState> TextPass{DrawPass_MakeIfNone};
constinit PassSlot<ParticleState> ParticlesPass{DrawPass_MakeIfNone};
constinit PassSlot<EffectState> EffectsPass{DrawPass_MakeIfNone};

namespace {

struct DrawPass {
    SpriteTableState sprites;
    BackgroundTableState backgrounds;
    PathTableState paths;
    FontTableState fonts = FontTable_Fresh();
    DrawFlags flags;
    TextState text;
    ParticleState particles;
    EffectState effects;

    DrawPass()
    {
        SpritesPass.Bind(&sprites);
        BackgroundsPass.Bind(&backgrounds);
        PathsPass.Bind(&paths);
        FontsPass.Bind(&fonts);
        DrawFlagsPass.Bind(&flags);
        TextPass.Bind(&text);
        ParticlesPass.Bind(&particles);
        EffectsPass.Bind(&effects);
    }
    DrawPass(const DrawPass&) = delete;
    DrawPass& operator=(const DrawPass&) = delete;
    ~DrawPass()
    {
        // Emptied in this order while every slot still reaches its member: what a destructor
        // gives back may look another table up.
        sprites = SpriteTableState{};
        backgrounds = BackgroundTableState{};
        paths = PathTableState{};
        fonts = FontTableState{};
        text = TextState{};
        particles = ParticleState{};
        SpritesPass.Bind(nullptr);
        BackgroundsPass.Bind(nullptr);
        PathsPass.Bind(nullptr);
        FontsPass.Bind(nullptr);
        DrawFlagsPass.Bind(nullptr);
        TextPass.Bind(nullptr);
        ParticlesPass.Bind(nullptr);
        EffectsPass.Bind(nullptr);
    }
};

void DrawPass_MakeIfNone()
{
    if (g_pass == nullptr) g_pass = new DrawPass;
}

}  // namespace

void DrawPass_Begin()
{
    DrawPass_End();
    DrawPass_MakeIfNone();
}

void DrawPass_End()
{
    DrawPass* ending = g_pass;
    g_pass = nullptr;
    delete ending;
}
