// The layered circle walls: the circle that only bursts, the big circle watched by its step, and
// the new circle painted by its own contact with the first body (with the head's push back from
// obj_circWall64), their projectile hits, room end, and their drawing with the first appearance.
#include <gtest/gtest.h>

#include <string>

#include "game/layered_walls/layered_test_kit.h"

namespace {

using namespace layered_test::names;

// Puts the circle walls through creation, contact, step, room end and draw inside one game child,
// and reads the outcome back as instances made, voices sounding, counter values and pixels. The
// sections share the global cells, the sound state and any instances left standing. For that
// reason sound checks follow a StopAllSounds, and effect checks subtract a snapshot taken just
// before the trigger. Collisions are mostly performed by hand, so a wall's handler runs exactly as
// often as the test calls it; only the big circle's own watching needs real frames.
int Rattles()
{
    int voices = 0;
    // The loop needs the six rattle ids to be consecutive. Summing voices means a total of 1
    // proves exactly one rattle, whichever of the six was picked.
    for (int32_t sound = snd::snd_rattler1; sound <= snd::snd_rattler6; ++sound) voices += VoicesOf(sound);
    return voices;
}

// A null instance gives "none", so a missing flash or spark fails the comparison with readable
// text instead of being read through a null pointer.
std::string Where(CInstance* instance)
{
    // std::to_string prints six decimals, which is why the expected strings are spelled like
    // (100.000000, 100.000000).
    return instance ? "(" + std::to_string(Builtin_Real(instance, var::x)) + ", " + std::to_string(Builtin_Real(instance, var::y)) + ")"
                    : "none";
}

void LayeredCircleWallsBurstPaintPushAndAnswerProjectiles(GameChild& game, CInstance* globals)
{
    Cell_Set(Global_Cell(global::numParticlePaint), 10.0);
    // Starting both counts at 5 lets rises and falls show: two walls joining make 7, and painting
    // one of them makes 6.
    CInstance* layer = Record(globals, obj::obj_layer, "active", 5);
    CInstance* group = Record(globals, obj::obj_group, "active", 5);

    // obj_circWall64_multi: only its destruction burst, at once.
    for (const char* state : {"active", "complete"}) {
        Cell_Set(Global_Cell(global::gameState), state);
        StopAllSounds();
        const Effects before = Effects::Now();
        effects_test::Create(globals, 100, 100, obj::obj_circWall64_multi);
        const Effects made = Effects::Now() - before;
        const std::string what = std::string("burst with gameState ") + state + ": ";
        game.Check(made.particles == 10 && made.flashCircles == 1 && made.flashWalls == 0, what + made.Text());
        // No frame has run since the creation, so the wall has to be gone by the time the create
        // call returns.
        game.CheckEqual(CountOf(obj::obj_circWall64_multi), 0, what + "no wall stays");
        CInstance* flash = Newest(obj::obj_flashCircle);
        const bool complete = std::string(state) == "complete";
        game.CheckEqual(Where(flash), std::string("(100.000000, 100.000000)"), what + "flash at the wall");
        // The fallback -1 can never equal the expected size, so a missing flash fails here too.
        game.CheckEqual(flash ? Var(flash, slot::size) : -1, 32.0, what + "size");
        game.CheckEqual(flash ? Var(flash, slot::growMax) : -1, complete ? 21.0 : 7.0, what + "growMax");
        // Only the complete state has a fixed depth to compare with. Otherwise the expected value
        // is the flash's own depth, and the next line does the real check that it is not -20.
        game.CheckEqual(flash ? Builtin_Real(flash, var::depth) : 0, complete ? -20.0 : Builtin_Real(flash, var::depth),
                        what + "depth");
        if (!complete) game.Check(flash && Builtin_Real(flash, var::depth) != -20, what + "depth left alone");
        game.CheckEqual(AllVoices(), 0, what + "no sound");
    }
    game.Check(Var(layer, slot::totalObjects) == 5 && Var(group, slot::totalObjects) == 5, "the burst changes no count");
    // The loop ends on "complete", whose flash grows to 21; the paint flash checked further down
    // is expected to have the active state's 7.
    Cell_Set(Global_Cell(global::gameState), "active");

    // The other two: rad and the destruction flash's size.
    CInstance* big = Wall(globals, obj::obj_circWall128_multi, layer, group, 400, 400);
    CInstance* small = Wall(globals, obj::obj_circWall64_multi_new, layer, group, 100, 100);
    game.CheckEqual(Var(big, slot::rad), 64.0, "the big circle's rad");
    game.Check(!Visible(big) && !Visible(small) && Var(small, slot::painted) == 0 && Var(small, slot::drawn) == 0,
               "created hidden, unpainted and undrawn");
    // The counts are read after one frame; this is the only frame this section runs, so later
    // changes come from the calls made by hand.
    game.RunFrames(1);
    game.Check(Var(layer, slot::totalObjects) == 7 && Var(group, slot::totalObjects) == 7, "both counted in");
    // This wall is made and destroyed with no frame in between. The later fall from 7 to 6 also
    // shows that it left no net change in the counts.
    CInstance* doomed = Wall(globals, obj::obj_circWall128_multi, layer, group, 400, 700);
    CallNamed(doomed, "instance_destroy");
    game.CheckEqual(Newest(obj::obj_flashCircle) ? Var(Newest(obj::obj_flashCircle), slot::size) : -1, 64.0,
                    "the big circle's destruction flash has size 64");

    // The new circle touched by a segment: nothing while invisible; then one rattle, one burst, one flash.
    CInstance* segment = Make(globals, obj::obj_body, -500, -500);
    Collide(small, obj::obj_body, segment);
    game.CheckEqual(Var(small, slot::painted), 0.0, "an invisible circle is not painted");
    Builtin_SetReal(small, var::visible, 1);
    // Raised by hand so that the outline of 0 found after the contact is the work of painting and
    // not a value that was there before.
    SetVar(small, slot::outline, 1);
    StopAllSounds();
    Effects before = Effects::Now();
    Collide(small, obj::obj_body, segment);
    // The repeated contact tests the painted guard: without it there would be 20 particles, two
    // flashes, two rattles and counts of 5.
    Collide(small, obj::obj_body, segment);
    Effects made = Effects::Now() - before;
    game.Check(made.particles == 10 && made.flashCircles == 1, "one burst and one flash: " + made.Text());
    game.CheckEqual(Rattles(), 1, "one rattle");
    game.CheckEqual(AllVoices(), 1, "and nothing else");
    double rattle = -1;
    // Any of the six may have been chosen, so the sounding one has to be found before its priority
    // can be asked for.
    for (int32_t sound = snd::snd_rattler1; sound <= snd::snd_rattler6; ++sound)
        if (VoicesOf(sound)) rattle = sound;
    game.CheckEqual(PriorityOf(int32_t(rattle)), 6.0, "at priority 6");
    CInstance* flash = Newest(obj::obj_flashCircle);
    game.Check(flash && Var(flash, slot::size) == 32 && Var(flash, slot::growRate) == 1 && Var(flash, slot::growMax) == 7,
               "the paint flash: size 32, growRate 1, growMax 7");
    game.Check(Var(layer, slot::totalObjects) == 6 && Var(group, slot::totalObjects) == 6, "both counts lowered once");
    game.Check(Var(small, slot::painted) == 1 && Var(small, slot::outline) == 0, "painted, outline 0");
    // Unpainted and painted again: a second sound and burst, the counts fall again.
    SetVar(small, slot::painted, 0);
    Target_AddReal(IdOf(layer), slot::totalObjects, 1);
    Target_AddReal(IdOf(group), slot::totalObjects, 1);
    StopAllSounds();
    before = Effects::Now();
    Collide(small, obj::obj_body, segment);
    game.Check((Effects::Now() - before).particles == 10 && Rattles() == 1, "painted again: burst and rattle again");
    game.CheckEqual(Var(layer, slot::totalObjects), 6.0, "and the count falls again");

    // A projectile: a hit circle by painted state at the wall, two sparks at the projectile; the projectile stays.
    CInstance* projectile = Make(globals, obj::obj_projectileParent, 120, 90);
    // The id is kept because the later check asks by id whether the instance still lives, which
    // does not depend on the pointer staying valid.
    const double projectileId = IdOf(projectile);
    for (const bool painted : {true, false}) {
        SetVar(small, slot::painted, painted ? 1 : 0);
        before = Effects::Now();
        Collide(small, obj::obj_projectileParent, projectile);
        made = Effects::Now() - before;
        const std::string what = painted ? "hit on a painted circle: " : "hit on an unpainted circle: ";
        // Counting both kinds of circle shows that the painted state selects one and leaves out
        // the other: painted gives a flash circle, unpainted a bullet circle.
        game.Check(made.particles == 2 && made.flashCircles == (painted ? 1 : 0) && made.bulletCircles == (painted ? 0 : 1),
                   what + made.Text());
        CInstance* hit = Newest(painted ? obj::obj_flashCircle : obj::obj_bulletCircle);
        game.Check(hit && Var(hit, slot::growRate) == 0.5 && Var(hit, slot::growMax) == 2 && Var(hit, slot::size) == 32,
                   what + "growRate 0.5, growMax 2, its own size 32");
        if (painted) game.CheckEqual(hit ? Var(hit, slot::bullet) : 0, 1.0, what + "bullet 1");
        game.CheckEqual(Where(hit), std::string("(100.000000, 100.000000)"), what + "at the wall");
        // Newest returns one of the two sparks, so position, colour and fading are checked on that
        // one, while the particle count covers the pair.
        CInstance* spark = Newest(obj::obj_wallParticles);
        game.CheckEqual(Where(spark), std::string("(120.000000, 90.000000)"), what + "sparks at the projectile");
        game.CheckEqual(spark ? Var(spark, slot::color) : -1, Colour(palette::bulletColor), what + "in bulletColor");
        game.CheckEqual(spark ? Var(spark, slot::alphaDecrease) : 0, -0.2, what + "alphaDecrease");
    }
    game.Check(effects_test::Alive(projectileId), "the new circle leaves the projectile alone");
    Builtin_SetReal(small, var::visible, 0);
    before = Effects::Now();
    Collide(small, obj::obj_projectileParent, projectile);
    game.CheckEqual((Effects::Now() - before).particles, 0, "no hit effect on an invisible circle");

    // Room end: an unpainted new circle lowers its layer's count only; a painted one nothing.
    for (const bool painted : {false, true}) {
        SetVar(small, slot::painted, painted ? 1 : 0);
        // Read afresh in each pass, because the unpainted pass lowers the layer's count before the
        // painted pass begins.
        const double layerCount = Var(layer, slot::totalObjects), groupCount = Var(group, slot::totalObjects);
        // The room end event is performed directly, so the room and its instances remain for the
        // checks that follow.
        Perform(small, EventType::Other, 5);
        game.CheckEqual(Var(layer, slot::totalObjects), layerCount - (painted ? 0 : 1),
                        painted ? "room end of a painted circle" : "room end of an unpainted circle");
        game.CheckEqual(Var(group, slot::totalObjects), groupCount, "room end leaves the group's count");
    }

    // The head steps back from an obj_circWall64 only: from (100, 100), moveSpeed 4, to (96, 100).
    Builtin_SetReal(small, var::visible, 1);
    CInstance* head = Make(globals, obj::obj_player, 100, 100);
    // The position is set again after creation, so the start is exactly (100, 100) whatever the
    // head's creation did with it.
    Builtin_SetReal(head, var::x, 100);
    Builtin_SetReal(head, var::y, 100);
    SetVar(head, slot::moveSpeed, 4);
    // The head is tested one step ahead, at 100 + 4 = 104. The contact still comes from the first
    // circle; this wall is only the obstacle in the head's way.
    CInstance* newCircle = Wall(globals, obj::obj_circWall64_multi_new, layer, group, 138, 100);
    Collide(small, obj::obj_body, segment);
    game.CheckEqual(Where(head), std::string("(100.000000, 100.000000)"), "a new circle in the way does not push");
    // Removed so that the next wall stands alone on the same spot and the object type is the only
    // difference between the two cases.
    CallNamed(newCircle, "instance_destroy");
    Make(globals, obj::obj_circWall64, 138, 100);
    Collide(small, obj::obj_body, segment);
    game.CheckEqual(Where(head), std::string("(96.000000, 100.000000)"), "an obj_circWall64 one step right pushes back by 4");
    // From 96 the step ahead reaches 100, which is clear of the wall at 138, so the push stops
    // after one step instead of repeating with each contact.
    Collide(small, obj::obj_body, segment);
    game.CheckEqual(Where(head), std::string("(96.000000, 100.000000)"), "no push once a step no longer meets it");
    game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
}

void LayeredCircleWallsDrawTheirDiscAndTheirFirstAppearanceOnce(GameChild& game, CInstance* globals)
{
    Cell_Set(Global_Cell(global::numParticlePaint), 10.0);
    CInstance* layer = Record(globals, obj::obj_layer, "active", 0);
    // Large enough for the big disc: centred on 100 with radius 64 it spans 36 to 164.
    effects_test::Canvas canvas(globals, 200, 200);
    const double wallColour = Colour(palette::wallColor), paintedColour = Colour(palette::wallPaintedColor);

    // First draw: ten particles and a flash circle of the wall's size, once in the wall's life.
    for (const int32_t object : {obj::obj_circWall64_multi_new, obj::obj_circWall128_multi}) {
        const std::string what = object == obj::obj_circWall128_multi ? "big circle: " : "new circle: ";
        CInstance* wall = Wall(globals, object, layer, nullptr, 100, 100);
        Builtin_SetReal(wall, var::visible, 1);
        SetVar(wall, slot::outline, 0);
        Effects before = Effects::Now();
        canvas.Draw([&] { Draw(wall); });
        const Effects made = Effects::Now() - before;
        game.Check(made.particles == 10 && made.flashCircles == 1, what + "first draw: " + made.Text());
        CInstance* flash = Newest(obj::obj_flashCircle);
        game.CheckEqual(flash ? Var(flash, slot::size) : -1, object == obj::obj_circWall128_multi ? 64.0 : 32.0, what + "flash size");
        game.Check(flash && Var(flash, slot::growRate) == 1 && Var(flash, slot::growMax) == 7, what + "growRate 1, growMax 7");
        // Hiding and showing the wall again proves that the appearance belongs to the wall's first
        // draw and not to each time it becomes visible.
        Builtin_SetReal(wall, var::visible, 0);
        Builtin_SetReal(wall, var::visible, 1);
        before = Effects::Now();
        canvas.Draw([&] { Draw(wall); });
        game.CheckEqual((Effects::Now() - before).particles, 0, what + "no second appearance");
        const double radius = object == obj::obj_circWall128_multi ? 64 : 32;
        // For radius 32 pixel 131 must be filled and 135 empty; for radius 64 the pair is 163 and
        // 167. The gap leaves the exact rim pixel open.
        game.Check(canvas.Pixel(100, 100) == wallColour && canvas.Pixel(int(100 + radius - 1), 100) == wallColour &&
                       canvas.Pixel(int(100 + radius + 3), 100) == 0,
                   what + "a filled disc of radius " + std::to_string(int(radius)) + " in wallColor");
        CallNamed(wall, "instance_destroy");
    }

    // rad does not change the new circle's 32; alpha 0.4 draws at 0.4 and leaves 1; outline draws the edge only.
    CInstance* wall = Wall(globals, obj::obj_circWall64_multi_new, layer, nullptr, 100, 100);
    Builtin_SetReal(wall, var::visible, 1);
    // If rad were used, the disc would end at 110 and the pixel read at 131 would be empty.
    SetVar(wall, slot::rad, 10);
    SetVar(wall, slot::outline, 0);
    SetVar(wall, slot::alpha, 0.4);
    double alphaAfter = -1, colourAfter = -1;
    canvas.Draw([&] {
        Draw(wall);
        // Read inside the canvas draw, straight after the wall, to catch the drawing state it
        // leaves for whatever is drawn next.
        alphaAfter = CallNamed(globals, "draw_get_alpha").Real();
        colourAfter = CallNamed(globals, "draw_get_colour").Real();
    });
    const double faint = canvas.Pixel(131, 100);
    // Only bounds are checked, neither empty nor full colour, so the test does not depend on how
    // the blend rounds.
    game.Check(faint != 0 && faint != wallColour, "the disc at alpha 0.4 is fainter than wallColor, and still radius 32");
    game.CheckEqual(alphaAfter, 1.0, "the alpha is 1 after the draw");
    game.CheckEqual(colourAfter, wallColour, "the colour stays the wall's");
    SetVar(wall, slot::alpha, 1);
    SetVar(wall, slot::outline, 1);
    // The centre was filled by the draw before, so finding 0 there also relies on each canvas draw
    // starting from an empty surface.
    canvas.Draw([&] { Draw(wall); });
    game.Check(canvas.Pixel(100, 100) == 0 && canvas.Lit(60, 60, 140, 140) > 0, "outline: only the edge of the disc");
    SetVar(wall, slot::painted, 1);
    SetVar(wall, slot::outline, 0);
    canvas.Draw([&] { Draw(wall); });
    game.CheckEqual(canvas.Pixel(100, 100), paintedColour, "painted: filled in wallPaintedColor");
    CallNamed(wall, "instance_destroy");

    // The appearance sound: irandom(1000) of 500 plays it, 501 does not.
    Cell_Set(Global_Cell(global::numParticlePaint), 0.0);
    for (const int32_t object : {obj::obj_circWall64_multi_new, obj::obj_circWall128_multi}) {
        // The two sides of the threshold: 500 still plays the sound and 501 is the first value
        // that stays silent.
        for (const double value : {500.0, 501.0}) {
            const std::string what = (object == obj::obj_circWall128_multi ? "big circle at " : "new circle at ") +
                                     std::to_string(int(value)) + ": ";
            CInstance* circle = Wall(globals, object, layer, nullptr, 100, 100);
            Builtin_SetReal(circle, var::visible, 1);
            StopAllSounds();
            // Seeding comes after the creation and directly before the draw, because any random
            // number taken in between would shift the sequence and change the roll.
            effects_test::Seed(globals, SeedFor(globals, 1000, value));
            canvas.Draw([&] { Draw(circle); });
            // Confirms that the seed gave the intended roll; without this, silence at 501 could
            // come from some other value.
            game.CheckEqual(Var(circle, slot::f), value, what + "f is irandom(1000)");
            const int expected = value <= 500 ? 1 : 0;
            // The big circle has one fixed sound, while the new circle may play any of the six, so
            // only their sum can be predicted.
            if (object == obj::obj_circWall128_multi)
                game.CheckEqual(VoicesOf(snd::snd_rattler3), expected, what + "snd_rattler3");
            else
                game.CheckEqual(Rattles(), expected, what + "one of the rattles");
            game.CheckEqual(AllVoices(), expected, what + "nothing else");
            if (expected) {
                double priority = -1;
                for (int32_t sound = snd::snd_rattler1; sound <= snd::snd_rattler6; ++sound)
                    if (VoicesOf(sound)) priority = PriorityOf(sound);
                game.CheckEqual(priority, 5.0, what + "at priority 5");
            }
            CallNamed(circle, "instance_destroy");
        }
    }
}

// The big circle's step: nothing while invisible; once visible it paints in the next step and
// destroys one projectile inside its circle per step.
void BigCircleWatchesItsCircleWhileVisible(GameChild& game, CInstance* globals)
{
    Cell_Set(Global_Cell(global::numParticlePaint), 10.0);
    CInstance* layer = Record(globals, obj::obj_layer, "queue", 0);   // the first body shows nothing
    CInstance* group = Record(globals, obj::obj_group, "active", 0);
    CInstance* big = Wall(globals, obj::obj_circWall128_multi, layer, group, 700, 500);
    // One frame runs before the counts are read, so that the starting values already include this
    // wall and the later fall of 1 is due to painting alone.
    game.RunFrames(1);
    const double layerCount = Var(layer, slot::totalObjects), groupCount = Var(group, slot::totalObjects);
    // The segment and both projectiles lie 40 pixels from the centre at (700, 500), well within
    // the radius of 64, so only visibility can keep the wall from reacting.
    Make(globals, obj::obj_body, 740, 500);
    const double first = IdOf(Make(globals, obj::obj_projectileParent, 660, 500));
    const double second = IdOf(Make(globals, obj::obj_projectileParent, 700, 540));
    StopAllSounds();
    // Real frames are run here because the wall finds what is in its circle in its own step, with
    // no Collide call from the test.
    game.RunFrames(2);
    game.Check(Var(big, slot::painted) == 0 && effects_test::Alive(first) && effects_test::Alive(second),
               "an invisible big circle ignores the segment and the projectiles in its circle");
    Builtin_SetReal(big, var::visible, 1);
    game.RunFrames(1);
    game.Check(Var(big, slot::painted) == 1 && Var(big, slot::outline) == 0, "visible: painted in the next step");
    game.Check(Var(layer, slot::totalObjects) == layerCount - 1 && Var(group, slot::totalObjects) == groupCount - 1,
               "both counts lowered");
    game.CheckEqual(VoicesOf(snd::snd_elecRattle), 1, "with snd_elecRattle");
    // The sum accepts either projectile as the first to go, since the order is not part of the
    // rule; 0 or 2 survivors would break the limit of one per step.
    game.CheckEqual(int(effects_test::Alive(first)) + int(effects_test::Alive(second)), 1, "one projectile destroyed in that step");
    game.RunFrames(1);
    game.Check(!effects_test::Alive(first) && !effects_test::Alive(second), "the other in the next");
    game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    // Destroyed so that its step no longer watches for segments and projectiles when the next
    // section runs a frame.
    CallNamed(big, "instance_destroy");
}

// One game child runs every section in turn.
TEST(LayeredCircleWalls, BurstPaintPushAnswerProjectilesAndDraw)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = effects_test::Start(game);
        // Without the globals instance none of the sections can create or call anything, so the
        // child stops here.
        if (!globals) return;
        BigCircleWatchesItsCircleWhileVisible(game, globals);
        LayeredCircleWallsBurstPaintPushAndAnswerProjectiles(game, globals);
        LayeredCircleWallsDrawTheirDiscAndTheirFirstAppearanceOnce(game, globals);
    });
}

}  // namespace
