// The moments of timeline_colorTrail, one every 4 steps: the running instance's color goes from
// white through the wall colour and eight yellows to the first player's colour. The two palette
// colours are read when their moment runs.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"

namespace {

namespace fn = game_function;
namespace slot = instance_slot;

// The palette moments work out their colour as an argument, so the global is read before this
// function opens its GameCode scope under the moment's own entry name.
void SetColour(CInstance* self, CInstance* other, const char* entry, double colour)
{
    GameCode code(self, other, entry);
    code.Line(1);
    code.Set(slot::color, colour);
}

// make_colour_rgb packs red into the lowest byte and blue into the third: 244, 244, 155 becomes
// 244 + 244 x 256 + 155 x 65536 = 10220788.
void SetRgb(CInstance* self, CInstance* other, const char* entry, int red, int green, int blue)
{
    GameCode code(self, other, entry);
    code.Line(1);
    code.Set(slot::color, code.Call(fn::make_colour_rgb, red, green, blue).Real());
}

// The position is an offset from first_colour, so the palette's globals must stay consecutive and
// in the order of the palette constants. Nothing is kept between calls.
double Palette(int32_t position) { return Global_Real(global_slot::first_colour + position); }

}  // namespace

// 16777215 is 255 in each of the three colour bytes.
void Timeline_timeline_colorTrail_0(CInstance* self, CInstance* other)
{
    SetColour(self, other, "Timeline_timeline_colorTrail_0", 16777215.0);
}

void Timeline_timeline_colorTrail_1(CInstance* self, CInstance* other)
{
    SetColour(self, other, "Timeline_timeline_colorTrail_1", Palette(palette::wallColor));
}

// From here to moment 10 two series alternate, which gives the flicker. The even moments start
// pale and deepen, their blue falling 155, 116, 97, 73, 62; the odd ones between them keep blue at
// 21 to 24.
void Timeline_timeline_colorTrail_2(CInstance* self, CInstance* other)
{
    SetRgb(self, other, "Timeline_timeline_colorTrail_2", 244, 244, 155);
}

void Timeline_timeline_colorTrail_3(CInstance* self, CInstance* other)
{
    SetRgb(self, other, "Timeline_timeline_colorTrail_3", 243, 189, 24);
}

void Timeline_timeline_colorTrail_4(CInstance* self, CInstance* other)
{
    SetRgb(self, other, "Timeline_timeline_colorTrail_4", 241, 241, 116);
}

void Timeline_timeline_colorTrail_5(CInstance* self, CInstance* other)
{
    SetRgb(self, other, "Timeline_timeline_colorTrail_5", 213, 213, 21);
}

void Timeline_timeline_colorTrail_6(CInstance* self, CInstance* other)
{
    SetRgb(self, other, "Timeline_timeline_colorTrail_6", 239, 239, 97);
}

void Timeline_timeline_colorTrail_7(CInstance* self, CInstance* other)
{
    SetRgb(self, other, "Timeline_timeline_colorTrail_7", 213, 213, 21);
}

void Timeline_timeline_colorTrail_8(CInstance* self, CInstance* other)
{
    SetRgb(self, other, "Timeline_timeline_colorTrail_8", 237, 237, 73);
}

void Timeline_timeline_colorTrail_9(CInstance* self, CInstance* other)
{
    SetRgb(self, other, "Timeline_timeline_colorTrail_9", 227, 227, 23);
}

void Timeline_timeline_colorTrail_10(CInstance* self, CInstance* other)
{
    SetRgb(self, other, "Timeline_timeline_colorTrail_10", 236, 236, 62);
}

// The colour is copied once, so a later change of the palette does not reach an instance that has
// passed this moment.
void Timeline_timeline_colorTrail_11(CInstance* self, CInstance* other)
{
    SetColour(self, other, "Timeline_timeline_colorTrail_11", Palette(palette::player1Color));
}
