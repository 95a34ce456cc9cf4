// The notes (sound, shift, swell and end), the ding controller, the music piece's turn, the
// triangle outline's back corner and the line drawings' stay, count, death and lists.
#include <gtest/gtest.h>

#include <string>

#include "game/effects/effects_test_kit.h"

namespace {

using namespace effects_test::names;

TEST(NotesAndLines, NotesTrembleSwellAndEndAndTheLineDrawingsFade)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = effects_test::Start(game);
        if (!globals) return;
        Builtin_SetReal(globals, var::room_speed, 60);

        // A silent note that jitters: it moves once, by at most 2 per axis, one step after creation.
        const double note = effects_test::Create(globals, 300, 300, obj::obj_growing_note);
        SetVar(Instance(note), slot::sound_activated, 0);
        SetVar(Instance(note), slot::jitter, 1);
        game.RunFrames(1);
        const double x1 = Builtin_Real(Instance(note), var::x), y1 = Builtin_Real(Instance(note), var::y);
        game.Check(x1 >= 298 && x1 <= 302 && y1 >= 298 && y1 <= 302, "shifted within 2 pixels");
        game.RunFrames(2);
        game.Check(Builtin_Real(Instance(note), var::x) == x1 && Builtin_Real(Instance(note), var::y) == y1, "shifted once");
        game.CheckEqual(Var(Instance(note), slot::growing), 0.0, "trembling before alarm 0");
        // A note set growing by its creator swells from its first step and ends when alpha < 0.
        const double swelling = effects_test::Create(globals, 300, 300, obj::obj_growing_note);
        SetVar(Instance(swelling), slot::growing, 1);
        SetVar(Instance(swelling), slot::sound_activated, 0);
        SetVar(Instance(swelling), slot::alpha, 1);
        SetVar(Instance(swelling), slot::alpha_fade, 0.025);
        game.RunFrames(1);
        game.CheckNear(Var(Instance(swelling), slot::grow), 0.025, 1e-12, "swells at its first step");
        game.RunFrames(38);
        game.Check(Alive(swelling), "alive after 39 steps");
        game.RunFrames(2);
        game.Check(!Alive(swelling), "ended by the step that takes alpha below 0");
        CallNamed(Instance(note), "instance_destroy");
        game.RunFrames(1);

        // A note on a wall: replaced by a growing note once the wall is painted.
        const int growingBefore = game.CountOf(obj::obj_growing_note);
        const double watcher = effects_test::Create(globals, 10, 10, obj::obj_note);
        SetVar(Instance(watcher), slot::ID, globals->id);
        SetVar(globals, slot::painted, 0);
        game.RunFrames(1);
        game.Check(Alive(watcher), "waits while the wall is unpainted");
        SetVar(globals, slot::painted, 1);
        game.RunFrames(1);
        game.Check(!Alive(watcher) && game.CountOf(obj::obj_growing_note) == growingBefore + 1, "a growing note in its place");

        // The ding controller holds ding_end short; its destroy restores room_speed x 30.
        const double ding = effects_test::Create(globals, -500, -500, obj::obj_ding_control);
        game.CheckEqual(Global_Real(global::ding_end), 2.0, "ding_end at room_speed / 30");
        CallNamed(Instance(ding), "instance_destroy");
        game.CheckEqual(Global_Real(global::ding_end), 1800.0, "ding_end back at room_speed x 30");

        // The music piece turns 1 .. 360 and then 1.
        CInstance* piece = Instance(effects_test::Create(globals, 100, 100, obj::obj_music_piece));
        effects_test::Canvas canvas(globals, 200, 200);
        SetVar(piece, slot::rot, 359);
        canvas.Draw([&] { Game_RunScript(ksl_Script_music_piece_draw, piece, piece); });
        game.CheckEqual(Var(piece, slot::rot), 360.0, "359 turns to 360");
        canvas.Draw([&] { Game_RunScript(ksl_Script_music_piece_draw, piece, piece); });
        game.CheckEqual(Var(piece, slot::rot), 1.0, "360 turns to 1");
        game.Check(canvas.Pixel(100, 100) != 0, "the square is filled");
        CallNamed(piece, "instance_destroy");

        // A triangle outline with dir_2 350 and dir_3 10 gets dir_1 180.
        CInstance* wing = Instance(effects_test::Create(globals, 100, 100, obj::obj_triangle_outline));
        SetVar(wing, slot::dir_2, 350);
        SetVar(wing, slot::dir_3, 10);
        canvas.Draw([&] { ksl_Object_obj_triangle_outline_Draw_0(wing, wing); });
        game.CheckEqual(Var(wing, slot::dir_1), 180.0, "dir_1 is the plain mean");
        CallNamed(wing, "instance_destroy");

        // Line drawings: the 20th present never stays.
        double drawings[20];
        for (int i = 0; i < 20; ++i) drawings[i] = effects_test::Create(globals, 0, 0, obj::obj_line_drawing);
        game.CheckEqual(Var(Instance(drawings[19]), slot::stay_alive), 0.0, "the 20th never stays");
        for (int i = 1; i < 20; ++i) CallNamed(Instance(drawings[i]), "instance_destroy");
        CInstance* trail = Instance(drawings[0]);
        const double lists[] = {Var(trail, slot::x_coords), Var(trail, slot::y_coords), Var(trail, slot::dirs)};
        // count runs to 1001 and then 102.
        SetVar(trail, slot::count, 1000);
        ksl_Object_obj_line_drawing_Step_0(trail, trail);
        game.CheckEqual(Var(trail, slot::count), 1001.0, "count reaches 1001");
        ksl_Object_obj_line_drawing_Step_0(trail, trail);
        game.CheckEqual(Var(trail, slot::count), 102.0, "then wraps to 102");
        // Staying: dims to between 0.196 and 0.2 and keeps its points.
        CallNamed(trail, "ds_list_add", lists[0], 10);
        CallNamed(trail, "ds_list_add", lists[1], 10);
        CallNamed(trail, "ds_list_add", lists[2], 0);
        SetVar(trail, slot::fade, 1);
        SetVar(trail, slot::stay_alive, 1);
        SetVar(trail, slot::surface_alpha, 0.21);
        for (int i = 0; i < 10; ++i) ksl_Object_obj_line_drawing_Step_0(trail, trail);
        const double dimmed = Var(trail, slot::surface_alpha);
        game.Check(dimmed >= 0.196 && dimmed <= 0.2, "a staying drawing dims to 0.196 .. 0.2");
        game.CheckEqual(CallNamed(trail, "ds_list_size", lists[0]).Real(), 1.0, "and keeps its point");
        // Erasing: the point goes on a step whose count is a multiple of 3; the next step dies.
        SetVar(trail, slot::stay_alive, 0);
        const double erased = effects_test::Create(globals, 0, 0, obj::obj_line_drawing);
        SetVar(Instance(erased), slot::stay_alive, 0);   // about one drawing in ten would stay first
        ksl_Object_obj_line_drawing_Alarm_1(Instance(erased), Instance(erased));
        game.RunFrames(1);
        game.CheckEqual(Var(Instance(erased), slot::dead), 1.0, "no point: dead in its first fading step");
        game.CheckEqual(Builtin_Real(Instance(erased), var::alarm, Element(2)), 5.0, "destroyed 5 steps later");
        const double erasedList = Var(Instance(erased), slot::x_coords);
        game.RunFrames(5);
        game.Check(!Alive(erased), "destroyed");
        game.Check(!CallNamed(globals, "ds_exists", erasedList, 2).True(), "its lists freed by its destroy");
        game.Check(game.EnterRoom(game_room::room_load_save), "a room that makes no lists of its own is entered");
        for (const double list : lists)
            game.Check(!CallNamed(globals, "ds_exists", list, 2).True(), "a list freed by the room end");
    });
}

}  // namespace
