// Assets looked up by name across the tables, and the sound rows of the legacy and the new audio
// systems.
#include <gtest/gtest.h>

#include <memory>

#include "audio/legacy/legacy_sounds.h"
#include "audio/legacy/sound_hardware.h"
#include "draw/sprite_table.h"
#include "resource_builtins_test_support.h"
#include "runner/load/game_options.h"

namespace {

using resource_test::Real;

// Object 0 and sprite 0 are both "shared"; path 0 "pth_loop"; room 0 "rm_start"; script 0
// "scr_go"; time line 0 "tl_go"; shader 0 "sh_tint".
class AssetBuiltins : public resource_test::ResourceGame {
protected:
    void SetUp() override
    {
        container_writer::ContainerWriter& w = writer;
        w.Objects({{.name = "obj_zero"}, {.name = "shared"}});
        w.Rooms({{.name = "rm_start"}});
        w.Timelines({{.name = "tl_go"}});
        w.Scripts({{.name = "scr_go", .codeIndex = 0}});
        w.Paths({{.name = "pth_unused"}, {.name = "pth_loop", .points = {{0, 0, 100}, {10, 0, 100}}}});
        w.Shaders({{.name = "sh_tint"}});
        Load({{"scr_go", nullptr, nullptr}});
        Sprite_MakeSlots(3);
        Sprite_Fill(2, std::make_unique<CSprite>(), "shared");
        m_flags = GameOptions_Get().flags;
    }
    void TearDown() override { GameOptions_Get().flags = m_flags; }

    static double Index(const char* name) { return AssetCall("asset_get_index", name); }
    static double Type(const char* name) { return AssetCall("asset_get_type", name); }
    static double AssetCall(const char* builtin, const char* name)
    {
        ScriptValue text = ScriptValue::MakeUndefined();
        ScriptValue_SetString(text, name);
        const double answer = Call(builtin, {text});
        text.Release();
        return answer;
    }

private:
    uint32_t m_flags = 0;
};

TEST_F(AssetBuiltins, NamesFindTheirTablesInEachBuiltinsOrder)
{
    struct Case {
        const char* name;
        double index, type;
    };
    const Case cases[] = {
        {"shared", 2, 0},   // the sprite is found first by index, the object first by type
        {"obj_zero", 0, 0}, {"pth_loop", 1, 5}, {"rm_start", 0, 3}, {"scr_go", 0, 6},
        {"tl_go", 0, 8},    {"sh_tint", 0, 10}, {"SHARED", -1, -1}, {"nothing", -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Index(c.name), c.index) << c.name;
        EXPECT_EQ(Type(c.name), c.type) << c.name;
    }
    EXPECT_EQ(Call("path_get_length", {Real(1)}), 10) << "the PATH record reached the path table";
}

TEST_F(AssetBuiltins, LegacySoundRowsAnswerTheirDefaultsForAMissingSound)
{
    struct Case {
        const char* name;
        double expected;
    };
    for (double missing : {-1.0, 0.0, 3.0}) {
        for (const Case& c : {Case{"sound_exists", 0}, Case{"sound_get_kind", -1}, Case{"sound_get_preload", 0}})
            EXPECT_EQ(Call(c.name, {Real(missing)}), c.expected) << c.name;
        EXPECT_EQ(Text("sound_get_name", {Real(missing)}), "<undefined>");
        for (const char* name : {"sound_delete", "audio_delete"}) {
            EXPECT_EQ(Call(name, {Real(missing)}), 0) << name;
            EXPECT_TRUE(ErrorHas("Trying to delete non-existing sound.")) << name;
        }
        Do("sound_discard", {Real(missing)});
        Do("sound_restore", {Real(missing)});
    }
    EXPECT_EQ(Call("sound_replace", {Real(0), Real(0), Real(0), Real(0)}), 0);
}

// sound_restore loads the sound into the hardware again even while it holds a hardware sound: the
// old one stays in the sound list (playing on, as after sound_discard) and the sound answers
// through the new one.
using LegacySoundRows = resource_test::ResourceGame;

TEST_F(LegacySoundRows, RestoreLoadsANewHardwareSoundEvenWhenOneIsLoaded)
{
    // Music (kind 3) goes into the sound list without being decoded.
    constexpr int32_t kMusicKind = 3;
    writer.Sounds({{.name = "snd_music", .kind = kMusicKind, .type = ".mid", .fileName = "music.mid"}});
    Load();
    CLegacySound* sound = Sound_Get(0);
    ASSERT_NE(sound, nullptr);
    const int32_t first = sound->GetHandle();
    ASSERT_GE(first, 0);
    const int32_t listed = SoundList_Count();
    Do("sound_restore", {Real(0)});
    EXPECT_NE(sound->handle, first) << "a new hardware sound";
    EXPECT_EQ(SoundList_Count(), listed + 1) << "the old one stays in the list";
}

TEST_F(AssetBuiltins, WithTheNewAudioSystemTheLegacyRowsReturnAtOnce)
{
    GameOptions_Get().flags |= kOptionNewAudio;
    ScriptValue file = ScriptValue::MakeUndefined();
    ScriptValue_SetString(file, "missing.wav");
    Do("sound_add", {file, Real(0), Real(1)});
    Do("sound_replace", {Real(0), file, Real(0), Real(1)});
    file.Release();
    Do("sound_delete", {Real(0)});
    Do("audio_delete", {Real(0)});
    EXPECT_EQ(TakeError(), "") << "nothing reported";
    EXPECT_EQ(Call("sound_exists", {Real(0)}), 0);
    EXPECT_EQ(Call("sound_get_kind", {Real(0)}), -1);
}

}  // namespace
