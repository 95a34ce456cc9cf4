// The square wall that breaks up as it is made, the remnant mark, and the three body-specific
// walls (diamond of the first body, square of the second, square of both): painting, projectile
// hits, drawing with the first-draw burst and blip, and the remnants of a destroyed wall.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/instance_id_map.h"
#include "game/layered_walls/layered_test_kit.h"
#include "library/ds_list.h"
#include "library/ds_state.h"

namespace {

using namespace layered_test::names;

// Compares the six counts field by field. A count added to Effects has to be added here as well,
// or a difference in it would go unnoticed.
bool Same(const Effects& got, const Effects& expected)
{
    return got.particles == expected.particles && got.flashWalls == expected.flashWalls && got.wallFades == expected.wallFades &&
           got.bulletWalls == expected.bulletWalls && got.flashCircles == expected.flashCircles &&
           got.bulletCircles == expected.bulletCircles;
}

// Takes the present counts itself, so it has to run straight after the event under test, before
// anything else makes or destroys an effect. The difference is net: an effect that has ended since
// before counts as -1. Kinds expected at 0 are compared too, so an extra effect of another kind
// also fails.
void CheckEffects(GameChild& game, const Effects& before, const Effects& expected, const std::string& what)
{
    const Effects made = Effects::Now() - before;
    game.Check(Same(made, expected), what + ": made " + made.Text() + ", expected " + expected.Text());
}

// The wall is judged by what it leaves behind, since it is already gone when its creation returns;
// the marks are judged by which ids are still alive. Effects of earlier rows may stay in the room,
// so counts are compared as differences and positions are read from the newest instance.
void LayeredSquareWallBreaksUpAsItIsMadeAndItsMarkStaysOncePerPlace(GameChild& game, CInstance* globals)
{
    // Made and broken in its create event: the fade at (x, y), the burst and the flash at the centre.
    const struct {
        // A real number on purpose: 2.9 gives 2 particles and -1 gives none, so the burst takes
        // the whole part and nothing below zero.
        double particles;
        const char* state;
        int expectedParticles;
        // Follows gameState: the first two rows have the same 10 particles, yet the flash grows to
        // 4 while the state is "active" and to 12 when it is "complete".
        double growMax;
    } rows[] = {{10, "active", 10, 4}, {10, "complete", 10, 12}, {0, "active", 0, 4}, {-1, "active", 0, 4}, {2.9, "active", 2, 4}};
    for (const auto& row : rows) {
        // Both globals have to be set before the wall is created, because the burst and the flash
        // are made during the creation itself.
        Cell_Set(Global_Cell(global::numParticlePaint), row.particles);
        Cell_Set(Global_Cell(global::gameState), row.state);
        const std::string what = std::to_string(row.particles) + " particles, " + row.state;
        const Effects before = Effects::Now();
        // Keeps the id, not a pointer to a live wall: the wall is marked for destruction by the
        // time this returns, and the id is what finds its remains below.
        const double id = effects_test::Create(globals, 100, 200, obj::obj_wall32_multi);
        CheckEffects(game, before, {row.expectedParticles, 1, 1, 0, 0, 0}, what);
        game.CheckEqual(CountOf(obj::obj_wall32_multi), 0, what + ": no wall stays");
        // No frame has run since the creation, so the destroyed wall can still be found by its id
        // and its list handle read. The pool holding nothing at that handle shows that the list
        // was freed; a wall that cannot be found fails the check as well.
        CInstance* gone = Instance_FindById(int32_t(id));
        game.Check(gone && DataStructures_Get().listPool.Get(int32_t(Var(gone, slot::wall_list))) == nullptr, what + ": its list is freed");
        CInstance* flash = Newest(obj::obj_flashWall);
        // Half of the 32 square is added to the corner: 100 + 16 = 116 and 200 + 16 = 216.
        game.Check(flash && Builtin_Real(flash, game_variable::x) == 116 && Builtin_Real(flash, game_variable::y) == 216,
                   what + ": flash at the centre");
        // With no flash the check compares -1, which no row expects, so it fails instead of
        // reading through a null pointer.
        game.CheckEqual(flash ? Var(flash, slot::growMax) : -1, row.growMax, what + ": flash growMax");
        CInstance* fade = Newest(obj::obj_wallFade);
        game.Check(fade && Builtin_Real(fade, game_variable::x) == 100 && Builtin_Real(fade, game_variable::y) == 200,
                   what + ": fade at (x, y)");
    }
    // The last row left 2.9 particles behind; what follows gets the usual values back.
    Cell_Set(Global_Cell(global::gameState), "active");
    Cell_Set(Global_Cell(global::numParticlePaint), 10.0);

    // One mark per place: a second inside the first's disc removes itself, one 32 away stays.
    const double first = effects_test::Create(globals, 400, 400, obj::obj_wall32_destroyed);
    const double same = effects_test::Create(globals, 400, 400, obj::obj_wall32_destroyed);
    // The offset of 5 and 3 is about 5.8 away, so this tries the disc and not just an equal
    // position. The next mark is one whole wall width to the right, where the mark of a
    // neighbouring square would lie.
    const double inside = effects_test::Create(globals, 405, 403, obj::obj_wall32_destroyed);
    const double apart = effects_test::Create(globals, 432, 400, obj::obj_wall32_destroyed);
    game.Check(effects_test::Alive(first) && effects_test::Alive(apart), "the first mark and one 32 away stay");
    // The later mark gives way and the earlier one stays, so the order of the four creations
    // decides which ids are alive here.
    game.Check(!effects_test::Alive(same) && !effects_test::Alive(inside), "marks inside an existing one's disc remove themselves");

    // Its draw: a 32 x 32 square subtracted at alpha 0.1 in wallPaintedColor; only the blend mode is put back.
    Cell_Set(Global_Cell(global::global_blend_mode), 0.0);
    // The surviving mark is moved onto the small canvas only now, after the overlap checks, which
    // depend on the places where the marks were created.
    CInstance* mark = Instance(first);
    Builtin_SetReal(mark, game_variable::x, 10);
    Builtin_SetReal(mark, game_variable::y, 10);
    effects_test::Canvas canvas(globals, 64, 64);
    double alphaAfter = -1, colourAfter = -1;
    int blendAfter = -1;
    canvas.Draw([&] {
        // Subtracting can only darken, so on an empty black canvas the mark would not show. A
        // white ground makes any change visible.
        CallNamed(globals, "draw_set_colour", 16777215);
        CallNamed(globals, "draw_rectangle", 0, 0, 64, 64, false);
        Draw(mark);
        // The draw state is read inside the canvas callback, directly after the mark's draw, so
        // that the values are the ones the mark left.
        alphaAfter = CallNamed(globals, "draw_get_alpha").Real();
        colourAfter = CallNamed(globals, "draw_get_colour").Real();
        blendAfter = effects_test::BlendMode();
    });
    const double white = 16777215;
    // The square starts at 10 and is 32 wide, so its last pixel is 10 + 32 - 1 = 41, and 42 is the
    // first one outside. Inside, any colour other than white passes.
    game.Check(canvas.Pixel(10, 10) != white && canvas.Pixel(41, 41) != white, "the square covers (10, 10) to (41, 41)");
    game.Check(canvas.Pixel(9, 9) == white && canvas.Pixel(42, 42) == white, "and nothing beyond");
    // As a byte, 0.1 is 25.5 out of 255 and becomes 25 or 26, that is 0.098 or 0.102. Both are
    // within 0.003 of 0.1.
    game.CheckNear(alphaAfter, 0.1, 0.003, "the alpha stays 0.1 (kept as a byte)");
    game.CheckEqual(colourAfter, Colour(palette::wallPaintedColor), "the colour stays wallPaintedColor");
    game.CheckEqual(blendAfter, 0, "the blend mode is global_blend_mode again");
}

// The sections share one layer and one group record, whose counts move from section to section, so
// later checks compare with counts read just before the event. Reported() forgets the error it
// returns, which lets the last check state that nothing else was reported in the meantime.
void BodySpecificWallsPaintOnlyForTheirBodiesAnswerProjectilesAndDrawTheirShapes(GameChild& game, CInstance* globals)
{
    // The case with a missing layer raises a runtime error on purpose; it should be recorded
    // without a dialog waiting for an answer.
    QuietErrors();
    Cell_Set(Global_Cell(global::numParticlePaint), 10.0);
    Cell_Set(Global_Cell(global::gameState), "active");
    CInstance* layer = Record(globals, obj::obj_layer, "active", 0);
    CInstance* group = Record(globals, obj::obj_group, "active", 0);
    // The three walls stand 400 apart, so a segment moved onto one of them does not reach the
    // next.
    CInstance* diamond = Wall(globals, obj::obj_wall_diamond_multi, layer, group, 200, 200);
    CInstance* second = Wall(globals, obj::obj_wall32_soft2_multi, layer, group, 600, 200);
    CInstance* both = Wall(globals, obj::obj_wall32_both_multi, layer, group, 1000, 200);
    // Ends the whole section, as everything after it reads through these pointers.
    if (!diamond || !second || !both) return game.Check(false, "the walls exist");
    game.Check(!Visible(diamond) && Var(diamond, slot::painted) == 0 && Var(diamond, slot::drawn) == 0 && Var(both, slot::fade) == 0,
               "created hidden, unpainted, undrawn");
    // The records start at 0, and a wall gets its layer and group ids only after it has been
    // created. A frame has to pass before the walls appear in the count.
    game.RunFrames(1);
    game.CheckEqual(Var(layer, slot::totalObjects), 3.0, "three walls counted in");

    // Real contacts: each wall answers its own body only. Invisible walls: only the both-body wall.
    CInstance* body = Make(globals, obj::obj_body, -500, -500);
    CInstance* body2 = Make(globals, obj::obj_gelShape2_body, -500, -500);
    // Puts the segment 16 right and 16 below the wall's corner, the middle of a 32 square, and
    // runs one frame so that the runtime finds the contact itself. The segment is then parked far
    // away again, or the next frame would repeat the contact.
    const auto touch = [&](CInstance* segment, CInstance* wall) {
        Builtin_SetReal(segment, game_variable::x, Builtin_Real(wall, game_variable::x) + 16);
        Builtin_SetReal(segment, game_variable::y, Builtin_Real(wall, game_variable::y) + 16);
        game.RunFrames(1);
        Builtin_SetReal(segment, game_variable::x, -500);
        Builtin_SetReal(segment, game_variable::y, -500);
    };
    touch(body2, diamond);
    touch(body, second);
    game.Check(Var(diamond, slot::painted) == 0 && Var(second, slot::painted) == 0, "the other body paints neither");
    touch(body2, both);
    game.Check(Var(both, slot::painted) == 1 && Visible(both), "an invisible both-body wall is painted and shown at once");
    // These two walls are shown by hand, because they do not take paint while invisible, unlike
    // the both-body wall.
    Builtin_SetReal(second, game_variable::visible, 1);
    Builtin_SetReal(diamond, game_variable::visible, 1);
    touch(body2, second);
    touch(body, diamond);
    game.Check(Var(diamond, slot::painted) == 1 && Var(second, slot::painted) == 1, "each visible wall is painted by its body");
    // Three walls were counted in and three were painted, so 3 - 3 = 0.
    game.CheckEqual(Var(layer, slot::totalObjects), 0.0, "each painting lowers the layer's count");
    game.CheckEqual(Var(group, slot::totalObjects), 0.0, "and the group's");
    game.CheckEqual(Reported(), std::string(), "no error");

    // Painting step by step, through the events: layer state, invisibility, one paint per frame.
    const struct {
        int32_t object;
        int32_t event;
        // True for the diamond and the second body's square; the both-body square takes paint from
        // either body while it is still invisible.
        bool needsVisible;
        int32_t firstSound;   // the paint sound script's sounds start here
        int sounds;
    } kinds[] = {{obj::obj_wall_diamond_multi, obj::obj_body, true, snd::snd_blipBlop1, 8},
                 {obj::obj_wall32_soft2_multi, obj::obj_gelShape2_body, true, -1, 0},
                 {obj::obj_wall32_both_multi, obj::obj_body, false, -1, 0},
                 {obj::obj_wall32_both_multi, obj::obj_gelShape2_body, false, -1, 0}};
    for (const auto& kind : kinds) {
        const std::string what = "object " + std::to_string(kind.object) + " event " + std::to_string(kind.event) + ": ";
        CInstance* wall = Wall(globals, kind.object, layer, group, 300, 700);
        // Lets the new wall be counted in before the counts are read; otherwise that rise would
        // mix with the drop caused by painting.
        game.RunFrames(1);
        Cell_Set(Self_Cell(layer, slot::state), "spawning");
        // Shown first, so that the layer's state is the one thing that can hold the paint back.
        Builtin_SetReal(wall, game_variable::visible, 1);
        // The event number decides which body's handler runs. The same body instance is passed as
        // the other side for both body kinds.
        Collide(wall, kind.event, body);
        game.Check(Var(wall, slot::painted) == 0 && Reported().empty(), what + "an inactive layer: not painted, no error");
        Cell_Set(Self_Cell(layer, slot::state), "active");
        Builtin_SetReal(wall, game_variable::visible, 0);
        Collide(wall, kind.event, body);
        game.CheckEqual(Var(wall, slot::painted) == 1, !kind.needsVisible, what + "painted while invisible");
        Builtin_SetReal(wall, game_variable::visible, 1);
        Cell_Set(Self_Cell(wall, slot::painted), 0.0);
        // Read after the invisible try, which paints the both-body wall and lowers the counts once
        // already.
        const double layerCount = Var(layer, slot::totalObjects), groupCount = Var(group, slot::totalObjects);
        // AllVoices() counts every sound, so one still playing from an earlier painting would
        // spoil the count of one.
        StopAllSounds();
        const Effects before = Effects::Now();
        Collide(wall, kind.event, body);
        // The first call has set painted to 1, and that stops this one. Without it there would be
        // 20 particles and two flashes.
        Collide(wall, kind.event, body);   // a second segment in the same frame
        CheckEffects(game, before, {10, 1, 0, 0, 0, 0}, what + "one burst and one flash");
        game.CheckEqual(AllVoices(), 1, what + "one paint sound");
        game.CheckEqual(Var(layer, slot::totalObjects), layerCount - 1, what + "the layer's count lowered once");
        game.CheckEqual(Var(group, slot::totalObjects), groupCount - 1, what + "the group's count lowered once");
        // Unpainted (as the unpainting projectile does) and painted again.
        Cell_Set(Self_Cell(wall, slot::painted), 0.0);
        // Gives back what the first painting took, so after the second one the count is layerCount
        // - 1 + 1 - 1, again one below the start.
        Target_AddReal(IdOf(layer), slot::totalObjects, 1);
        Target_AddReal(IdOf(group), slot::totalObjects, 1);
        Collide(wall, kind.event, body);
        game.Check(Var(wall, slot::painted) == 1 && Var(layer, slot::totalObjects) == layerCount - 1, what + "painted again");
        CallNamed(wall, "instance_destroy");
    }
    StopAllSounds();

    // A layer id that names nothing: the comparison reports and the wall stays unpainted.
    CInstance* lost = Wall(globals, obj::obj_wall32_both_multi, nullptr, group, 300, 900);
    // Wall() stores 0 for a null layer; this replaces it with an id that no instance has.
    SetVar(lost, slot::layerID, 123456);
    Collide(lost, obj::obj_body, body);
    game.Check(Var(lost, slot::painted) == 0, "a missing layer leaves the wall unpainted");
    // Searches for a part of the text, as the report may hold more around it. Reading it also
    // clears it for the final check.
    game.Check(Reported().find("Cannot compare arguments.") != std::string::npos, "and reports that it cannot compare");

    // Projectiles: nothing on an invisible wall; a bullet wall or a flash by painted state, two sparks at the projectile.
    CInstance* projectile = Make(globals, obj::obj_projectileParent, 700, 650);
    CInstance* target = Wall(globals, obj::obj_wall32_soft2_multi, layer, group, 640, 640);
    Effects before = Effects::Now();
    // The projectile stands at (700, 650), outside the square that ends at 672. The event is run
    // directly, and the distance lets the checks tell the sparks' place from the wall's centre.
    Collide(target, obj::obj_projectileParent, projectile);
    CheckEffects(game, before, {0, 0, 0, 0, 0, 0}, "a projectile and an invisible wall");
    Builtin_SetReal(target, game_variable::visible, 1);
    for (const bool painted : {false, true}) {
        SetVar(target, slot::painted, painted ? 1 : 0);
        before = Effects::Now();
        Collide(target, obj::obj_projectileParent, projectile);
        const std::string what = painted ? "a painted wall: " : "an unpainted wall: ";
        // Two sparks come either way; the third effect is a flash for a painted wall and a bullet
        // wall for an unpainted one.
        CheckEffects(game, before, {2, painted ? 1 : 0, 0, painted ? 0 : 1, 0, 0}, what + "the hit effect");
        CInstance* hit = Newest(painted ? obj::obj_flashWall : obj::obj_bulletWall);
        game.Check(hit && Builtin_Real(hit, game_variable::x) == 656 && Builtin_Real(hit, game_variable::y) == 656, what + "at the centre");
        game.CheckEqual(hit ? Var(hit, slot::growRate) : -1, painted ? 0.5 : 0.25, what + "growRate");
        game.CheckEqual(hit ? Var(hit, slot::growMax) : -1, painted ? 1.5 : 0.5, what + "growMax");
        CInstance* spark = Newest(obj::obj_wallParticles);
        game.Check(spark && Builtin_Real(spark, game_variable::x) == 700 && Builtin_Real(spark, game_variable::y) == 650,
                   what + "sparks at the projectile");
        game.CheckEqual(spark ? Var(spark, slot::color) : -1, Colour(palette::bulletColor), what + "sparks in bulletColor");
        game.CheckEqual(spark ? Var(spark, slot::alphaDecrease) : 0, -0.2, what + "spark alphaDecrease");
        game.Check(spark && std::abs(Builtin_Real(spark, game_variable::hspeed)) < 1, what + "spark speed within 1");
        game.CheckEqual(Var(target, slot::painted), painted ? 1.0 : 0.0, what + "painted unchanged");
    }

    // Drawing: the first draw's burst (squares: fade, particles, flash; a square painted before lays two fades).
    const struct {
        int32_t object;
        bool painted;
        Effects first;
    } draws[] = {{obj::obj_wall_diamond_multi, false, {10, 0, 0, 0, 0, 0}},
                 {obj::obj_wall32_both_multi, false, {10, 1, 1, 0, 0, 0}},
                 {obj::obj_wall32_both_multi, true, {10, 1, 2, 0, 0, 0}},
                 {obj::obj_wall32_soft2_multi, true, {10, 1, 2, 0, 0, 0}}};
    effects_test::Canvas canvas(globals, 160, 160);
    for (const auto& row : draws) {
        const std::string what = "draw of object " + std::to_string(row.object) + (row.painted ? " painted: " : ": ");
        // The wall is not made visible here. Running the draw event directly still counts as its
        // first draw, as the check of drawn below shows.
        CInstance* wall = Wall(globals, row.object, layer, group, 20, 20);
        SetVar(wall, slot::painted, row.painted ? 1 : 0);
        Effects start = Effects::Now();
        canvas.Draw([&] { Draw(wall); });
        CheckEffects(game, start, row.first, what + "first draw");
        game.CheckEqual(Var(wall, slot::drawn), 1.0, what + "drawn");
        // Counted afresh, because the first draw's effects are still in the room. With drawn at 1
        // the burst must not come again.
        start = Effects::Now();
        canvas.Draw([&] { Draw(wall); });
        CheckEffects(game, start, {0, 0, 0, 0, 0, 0}, what + "second draw");
        const double colour = Colour(row.painted ? palette::wallPaintedColor : palette::wallColor);
        if (row.object == obj::obj_wall_diamond_multi) {
            // The fan's corners are the midpoints of the 69 x 69 box's edges.
            game.CheckEqual(canvas.Pixel(54, 54), colour, what + "the centre in the wall's colour");
            // The box runs from 20 to 89 with its centre at 54.5, so the top corner is at (54.5,
            // 20) and the right one at (89, 54.5). The point (22, 22) lies in the part cut off by
            // the slanted edge, while (54, 23) and (87, 54) are just inside.
            game.CheckEqual(canvas.Pixel(22, 22), 0.0, what + "the box's corner stays empty");
            game.CheckEqual(canvas.Pixel(54, 23), colour, what + "near the top corner");
            game.CheckEqual(canvas.Pixel(87, 54), colour, what + "near the right corner");
        } else {
            // 20 + 32 = 52, so 51 is still covered and 53 is surely outside; the edge at 52 itself
            // is not tested.
            game.Check(canvas.Pixel(20, 20) == colour && canvas.Pixel(51, 51) == colour && canvas.Pixel(53, 53) == 0,
                       what + "the square (20, 20) to (52, 52)");
        }
        CallNamed(wall, "instance_destroy");
    }
    // Painted, unpainted, painted: the square's paint overlay comes once.
    CInstance* square = Wall(globals, obj::obj_wall32_both_multi, layer, group, 20, 20);
    // The first draw lays a fade of its own. It is done before counting starts, so that fades
    // holds the paint overlay alone.
    canvas.Draw([&] { Draw(square); });
    int fades = 0;
    for (const double painted : {1.0, 0.0, 1.0}) {
        SetVar(square, slot::painted, painted);
        const Effects start = Effects::Now();
        canvas.Draw([&] { Draw(square); });
        fades += (Effects::Now() - start).wallFades;
    }
    game.CheckEqual(fades, 1, "the paint overlay is laid once");

    // The first-draw blip: irandom(1000) of 500 plays it, 501 does not (diamond, no burst before it).
    Cell_Set(Global_Cell(global::numParticlePaint), 0.0);
    for (const double value : {500.0, 501.0}) {
        CInstance* wall = Wall(globals, obj::obj_wall_diamond_multi, layer, group, 20, 20);
        StopAllSounds();
        // The search for the seed uses up random numbers itself, so the seed is set once more, and
        // last, right before the draw. The draw's first irandom(1000) then gives the wanted value.
        effects_test::Seed(globals, SeedFor(globals, 1000, value));
        canvas.Draw([&] { Draw(wall); });
        game.CheckEqual(Var(wall, slot::f), value, "f is irandom(1000)");
        int blips = 0;
        // Which of the eight sounds plays is left open, so the voices of the whole run of ids are
        // added up.
        for (int32_t sound = snd::snd_blipBlop1; sound <= snd::snd_blipBlop8; ++sound) blips += VoicesOf(sound);
        game.CheckEqual(blips, value <= 500 ? 1 : 0, "the blip at " + std::to_string(int(value)));
        if (blips == 1) {
            const double blip = Var(wall, slot::j);
            const double pitch = CallNamed(globals, "audio_sound_get_pitch", blip).Real();
            game.Check(pitch >= 2 && pitch < 3, "the blip's pitch is set on the sound, in [2, 3)");
            // PriorityOf() answers -1 when no voice of the sound plays, so a blip that has already
            // ended fails here too.
            game.CheckEqual(PriorityOf(int32_t(blip)), 5.0, "at priority 5");
        }
        CallNamed(wall, "instance_destroy");
    }
    Cell_Set(Global_Cell(global::numParticlePaint), 10.0);

    // Remnants of a wall destroyed before it was ever shown.
    const struct {
        int32_t object;
        Effects remnants;
    } remnants[] = {{obj::obj_wall_diamond_multi, {10, 0, 0, 0, 0, 0}}, {obj::obj_wall32_soft2_multi, {10, 1, 1, 0, 0, 0}}};
    for (const auto& row : remnants) {
        CInstance* wall = Wall(globals, row.object, layer, group, 300, 300);
        const Effects start = Effects::Now();
        // The effects are counted without a frame in between, so they have to be made during this
        // call, by a wall that was never drawn.
        CallNamed(wall, "instance_destroy");
        CheckEffects(game, start, row.remnants, "remnants of object " + std::to_string(row.object));
    }
    game.CheckEqual(Reported(), std::string(), "no other error");
}

// One game child runs every section in turn.
TEST(LayeredSquareAndBodyWalls, BreakUpMarkPaintAnswerProjectilesAndDraw)
{
    // Both sections run in the same game, so globals and instances of the first are still there in
    // the second. The second therefore sets the globals it depends on again.
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = effects_test::Start(game);
        if (!globals) return;
        LayeredSquareWallBreaksUpAsItIsMadeAndItsMarkStaysOncePerPlace(game, globals);
        BodySpecificWallsPaintOnlyForTheirBodiesAnswerProjectilesAndDrawTheirShapes(game, globals);
    });
}

}  // namespace
