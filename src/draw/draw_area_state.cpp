#include "draw/draw_area_state.h"

#include "draw/background_table.h"
#include "draw/draw_flags.h"
#include "draw/effects.h"
#include "draw/font_table.h"
#include "draw/particle_state.h"
#include "draw/path_table.h"
#include "draw/sprite_table.h"
#include "draw/text_drawing.h"

void Draw_ResetState()
{
    SpriteTable_Reset();
    BackgroundTable_Reset();
    PathTable_Reset();
    FontTable_Reset();
    DrawFlags_Reset();
    Text_ResetState();
    // The particle shapes' and effects' textures are released before the graphics area empties
    // its texture objects.
    ParticleState_Reset();
    EffectState_Reset();
}
