// obj_load_save: the save file "gelshapesave.sav", an INI text in a byte buffer saved and loaded
// through the buffer group "asyncsavegroup". Create sets the saved globals' defaults, fits the
// window and starts the load; the step writes the whole file when game_saving asks for it; the
// asynchronous event applies a loaded file (and on Windows leaves the first room six seconds
// later) or ends a save.
//
// A save request made while a save is in flight is kept: the step clears game_saving when it
// hands a save to the runner, so a request made meanwhile sets it again and is saved at the next
// step after the result; a refused save puts its request back.
#include <algorithm>
#include <string>
#include <string_view>

#include "core/value_convert.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/chapters.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/saved_language.h"
#include "game/foundation/window_width.h"
#include "game/foundation/save_text.h"
#include "io/buffer_table.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;

// The name is relative to the group folder; AsyncResult joins kGroup, a slash and this name when
// it needs the whole path for SaveText_KeepAside.
constexpr const char* kFile = "gelshapesave.sav";
constexpr const char* kGroup = "asyncsavegroup";
constexpr double kOsWindows = 0.0;
constexpr double kOsPsVita = 12.0;
constexpr double kOsPs4 = 14.0;
constexpr int32_t kStringType = 11;   // buffer_string: zero-terminated
constexpr double kSaveFailed = 0.0;     // the status of an asynchronous save the runner could not write
// With no display the display's width is unknown (-1); the window then takes the rooms' width.
constexpr double kWidthWithoutDisplay = 1920.0;

using chapters::Chapter;
using chapters::kChapters;

// The real-valued keys of the file other than the language and the per-level keys, in the order
// the save writes them; `load` is their position in the load's order.
struct RealKey {
    const char* section;
    const char* key;
    int32_t global;   // -1: the object's hue2
    // Given to ini_read_real, so a load whose file lacks the key overwrites the default Create
    // set. A right deadzone of 0.3 from Create becomes 0.2 if the loaded file has no "right
    // deadzone" key.
    double fallback;
};
// The -1 sends Cell to the instance variable hue2, so this row must not be passed to code that
// uses the global index directly.
constexpr RealKey kHue{"my_save_data", "value", -1, 0};
constexpr RealKey kUnlocked[] = {{"chapter unlocked", "1", global::chapter1_unlocked, 0},
                                 {"chapter unlocked", "2", global::chapter2_unlocked, 0},
                                 {"chapter unlocked", "3", global::chapter3_unlocked, 0}};
constexpr RealKey kLastPlayed[] = {{"last played", "chapter", global::last_chapter, -1},
                                   {"last played", "level", global::last_level, -1},
                                   {"last played", "ngp", global::ngp_active, 0}};
// The window height has no row here: both Create and the load derive it from the width. The width
// read through this table may still be replaced when the load fits it to the display.
constexpr RealKey kOptions[] = {
    {"options", "fullscreen", global::fullscreen_mode, 1},         {"options", "left deadzone", global::left_stick_deadzone, 0.2},
    {"options", "right deadzone", global::right_stick_deadzone, 0.2}, {"options", "window width", global::game_window_width, 1920},
    {"options", "aa", global::anti_aliasing, 4},                    {"options", "vertical_sync", global::vertical_sync, 1},
    {"options", "difficulty", global::difficulty, 1},               {"options", "music volume", global::music_volume, 1},
    {"options", "effects volume", global::effects_volume, 1}};
// AsyncResult reads this table by position: row 5, "no trophy", first and then rows 0 to 4. A row
// added or moved here needs those indices changed too, or the load skips a key that the save
// writes.
constexpr RealKey kNoticesSaved[] = {
    {"notifications", "chap1_softgameplus", global::unlock_1_notice, 0},
    {"notifications", "chap2_softgameplus", global::unlock_2_notice, 0},
    {"notifications", "chap3_softgameplus", global::unlock_3_notice, 0},
    {"notifications", "chap3_title", global::unlock_chap3_title, 0},
    {"notifications", "hardgame", global::unlock_hardgame, 0},
    {"notifications", "no trophy", global::no_trophy, 0}};
constexpr RealKey kCutscenes[] = {{"cutscenes", "hardgame", global::hard_game_opening, 0},
                                  {"cutscenes", "rooster return", global::rooster_return, 0}};

// os_get_language's codes and the language files' section names.
constexpr struct {
    const char* code;
    // The name stored in global::language and written under "options", so changing a spelling here
    // also changes what new save files contain.
    const char* language;
} kLanguages[] = {{"en", "english"}, {"fr", "french"},   {"de", "german"}, {"it", "italian"}, {"pl", "polish"},
                  {"pt", "brazport"}, {"ru", "russian"}, {"es", "spanish"}, {"nl", "dutch"}};

void SetGlobal(int32_t global, double value) { Cell_Set(Global_Cell(global), value); }

// The save object, or with `old` its earlier form obj_load_save_old: the same defaults and load
// without the audio group, the button layout, Dutch, the volumes and the save request; a step
// that saves, loads and changes values on released keys and buttons; a file of four keys.
class SaveObject {
public:
    // An instance of this class lives for a single event call. Whatever must last until a later
    // event, such as a request id, a buffer or a busy flag, therefore goes into the game
    // instance's slots or into globals, not into members.
    SaveObject(CInstance* self, CInstance* other, const char* entry, bool old = false)
        : m_code(self, other, entry), m_old(old)
    {
    }

    void Create();
    void Step();
    void OldStep();
    void AsyncResult();
    void Alarm1();

private:
    void Line(int32_t line) { m_code.Line(line); }
    void Print(const char* text) { m_code.Call(fn::show_debug_message, text); }
    // Write and Read both find their variable here, so a table row is saved from and loaded into
    // the same place. The result is a reference, which lets Read assign through it.
    ScriptValue& Cell(const RealKey& key) { return key.global < 0 ? m_code.Var(slot::hue2) : Global_Cell(key.global); }
    void Write(const RealKey& key) { m_code.Call(fn::ini_write_real, key.section, key.key, Cell(key)); }
    void Read(const RealKey& key)
    {
        Cell_Set(Cell(key), m_code.Call(fn::ini_read_real, key.section, key.key, key.fallback).value);
    }
    // The array is taken by reference so that N comes from the table itself; a row added to a
    // table is written without a count to update.
    template <size_t N>
    void WriteAll(const RealKey (&keys)[N])
    {
        for (const RealKey& key : keys) Write(key);
    }
    template <size_t N>
    void ReadAll(const RealKey (&keys)[N])
    {
        for (const RealKey& key : keys) Read(key);
    }
    void FitWindow();
    void OpenGroup(bool saving);
    void SaveIniText();
    // The fraction is dropped before the test, so 1.0 counts as set while 0.5, 0 and negative
    // values do not. The busy flags are tested this way, unlike game_saving, which goes through
    // True.
    bool TruncatedAboveZero(int32_t variable) { return Real_TruncateToInt32(m_code.Real(variable)) > 0; }

    void StartLoad();
    // One save or load may run at a time, because savebuff, loadbuff and the two ids each hold a
    // single request.
    bool Busy() { return TruncatedAboveZero(slot::saving) || TruncatedAboveZero(slot::loading); }
    // Looks at gamepad 0 first and at the keyboard only if that button was not released. A
    // negative key means that the action has no keyboard equivalent.
    bool Released(int32_t button, int32_t key)
    {
        return m_code.Call(fn::gamepad_button_check_released, 0, button).True() ||
               (key >= 0 && m_code.Call(fn::keyboard_check_released, key).True());
    }
    void OldSave();
    void OldLoad();

    GameCode m_code;
    bool m_old;
};

// The old file's four keys.
constexpr RealKey kOldChapters[] = {{"chapter1", "complete", global::chapter1_unlocked, 0},
                                    {"chapter2", "complete", global::chapter2_unlocked, 0}};

// Applies the window globals to the window, the GUI layer, view port 0 and the application
// surface, giving all four the same size. Width, height and fullscreen_mode must be set
// beforehand: Create calls this after its defaults, and the Windows load after reading and fitting
// the saved values.
void SaveObject::FitWindow()
{
    const HeldValue width(Global_Cell(global::game_window_width));
    const HeldValue height(Global_Cell(global::game_window_height));
    m_code.Call(fn::window_set_size, width, height);
    m_code.Call(fn::display_set_gui_size, width, height);
    Builtin_Set(m_code.self, var::view_wport, width.value, Element(0));
    Builtin_Set(m_code.self, var::view_hport, height.value, Element(0));
    m_code.Call(fn::window_set_fullscreen, Global_Cell(global::fullscreen_mode));
    m_code.Call(fn::surface_resize, m_code.Builtin(var::application_surface), width, height);
}

// Begins a group that the caller must finish with buffer_async_group_end. The buffer operations
// issued in between belong to the group and are reported under the one id which that call returns.
void SaveObject::OpenGroup(bool saving)
{
    m_code.Call(fn::buffer_async_group_begin, kGroup);
    m_code.Call(fn::buffer_async_group_option, "showdialog", 0);
    m_code.Call(fn::buffer_async_group_option, "savepadindex", 0);
    if (saving) m_code.Call(fn::buffer_async_group_option, "saveslotsize", 1);
    m_code.Call(fn::buffer_async_group_option, "slottitle", "GelShapeData");
    if (saving) m_code.Call(fn::buffer_async_group_option, "subtitle", "SaveData");
}

// Closes the INI text, writes it into the save buffer and saves that in the open group.
void SaveObject::SaveIniText()
{
    // For an INI opened from a string, ini_close returns the finished text. All keys must
    // therefore be written before this point.
    const HeldValue text = m_code.Call(fn::ini_close);
    m_code.Call(fn::buffer_write, m_code.Var(slot::savebuff), kStringType, text);
    // The size is asked after the write because the buffer was created with a single byte; a size
    // taken earlier would cut the text short.
    m_code.Call(fn::buffer_save_async, m_code.Var(slot::savebuff), kFile, 0,
                m_code.Call(fn::buffer_get_size, m_code.Var(slot::savebuff)));
    // The id lets AsyncResult recognise this save's result, and the flag holds back further
    // requests until then. The save buffer must stay alive meanwhile, so it is not deleted here.
    m_code.Set(slot::saveid, m_code.Call(fn::buffer_async_group_end).value);
    m_code.Set(slot::saving, 1.0);
}

// Sets the defaults first and starts the load last, so that values from the file replace defaults
// and not the reverse. If the load fails, the game goes on with what is set here.
void SaveObject::Create()
{
    Line(1);
    if (!m_old) m_code.Call(fn::audio_group_load, 1);
    Line(2);
    const HeldValue code = m_code.Call(fn::string, m_code.Call(fn::os_get_language));
    // Constructing a std::string from a null pointer is undefined, so a code without text is
    // logged as an empty one.
    m_code.Call(fn::show_debug_message, ("language: " + std::string(code.Text() ? code.Text() : "")).c_str());
    m_code.Set(slot::_language, code.value);
    Line(3);
    if (!m_old) SetGlobal(global::button_layout, 2.0);
    Line(4);
    // English is the answer for a code that matches no row: "fr" gives "french", while "ja" stays
    // "english". For the old object "nl" stays "english" as well.
    const char* language = "english";
    for (const auto& entry : kLanguages)
        if (Cell_TextIs(code.value, entry.code) && !(m_old && std::string_view(entry.code) == "nl")) language = entry.language;
    m_code.Set(slot::_language, language);
    Line(5);
    SetGlobal(global::no_trophy, 0.0);
    // The load also uses this value as the fallback for its language key, so a file without one
    // keeps the language chosen from the system.
    Cell_Set(Global_Cell(global::language), m_code.Var(slot::_language));
    SetGlobal(global::fullscreen_mode, 1.0);
    if (!m_old) {
        SetGlobal(global::music_volume, 1.0);
        SetGlobal(global::effects_volume, 1.0);
    }
    Line(6);
    // The two consoles get fixed widths. Any other system takes the display's width, so a display
    // 2560 wide gives 2560 and a reported -1 gives 1920.
    const double os = m_code.BuiltinReal(var::os_type);
    if (Real_Equal(os, kOsPs4)) {
        SetGlobal(global::game_window_width, 1920.0);
        SetGlobal(global::left_stick_deadzone, 0.15);
        SetGlobal(global::right_stick_deadzone, 0.2);
    } else if (Real_Equal(os, kOsPsVita)) {
        SetGlobal(global::game_window_width, 960.0);
        SetGlobal(global::left_stick_deadzone, 0.2);
        SetGlobal(global::right_stick_deadzone, 0.2);
    } else {
        SetGlobal(global::left_stick_deadzone, 0.2);
        SetGlobal(global::right_stick_deadzone, 0.3);
        const double width = m_code.Call(fn::display_get_width).Real();
        SetGlobal(global::game_window_width, width > 0.0 ? width : kWidthWithoutDisplay);
    }
    Line(7);
    // Keeps the window at 16:9: 1920 gives 1080 and 960 gives 540. It has to follow the platform
    // choice above, which sets the width.
    SetGlobal(global::game_window_height, Global_Real(global::game_window_width) * 9.0 / 16.0);
    Line(8);
    SetGlobal(global::view_width, m_code.BuiltinReal(var::view_wview, Element(0)));
    SetGlobal(global::view_height, m_code.BuiltinReal(var::view_hview, Element(0)));
    Line(9);
    SetGlobal(global::difficulty, 1.0);
    SetGlobal(global::anti_aliasing, 4.0);
    SetGlobal(global::vertical_sync, 1.0);
    // Takes the anti-aliasing and vertical sync values just stored, so those two assignments must
    // stay ahead of it.
    m_code.Call(fn::display_reset, Global_Cell(global::anti_aliasing), Global_Cell(global::vertical_sync));
    Line(10);
    FitWindow();
    Line(11);
    for (int32_t minusOne : {global::current_chapter, global::current_level, global::last_chapter, global::last_level})
        SetGlobal(minusOne, -1.0);
    SetGlobal(global::ngp_active, 0.0);
    SetGlobal(global::total_levels_complete, 70.0);
    Line(12);
    // Chapters are numbered from 1 in the order of kChapters, and the number is the first index of
    // the per-level arrays. The save and the load count the same way, so reordering kChapters
    // would move level data to other chapters.
    int32_t c = 1;
    for (const Chapter& chapter : kChapters) {
        // A negative index marks a chapter without an unlock flag; it must not reach SetGlobal.
        if (chapter.unlockedGlobal >= 0) SetGlobal(chapter.unlockedGlobal, 0.0);
        SetGlobal(chapter.completeGlobal, 0.0);
        SetGlobal(chapter.maxGlobal, chapter.levels);
        // The counter is the instance variable i, not a local, so it keeps its last value after
        // the loop. Levels count from 0: a chapter of 10 levels clears elements 0 to 9.
        for (m_code.Set(slot::i, 0.0); Real_Less(m_code.Real(slot::i), chapter.levels); m_code.Set(slot::i, m_code.Real(slot::i) + 1.0)) {
            const int32_t element = Element2(c, m_code.Real(slot::i));
            Cell_SetElement(Global_Cell(global::chap_room), element, 0.0);
            Cell_SetElement(Global_Cell(global::best_time), element, 0.0);
            if (chapter.hasNewGamePlusTimes) Cell_SetElement(Global_Cell(global::best_time_ngp), element, 0.0);
        }
        ++c;
    }
    Line(13);
    for (int32_t flag : {global::unlock_1_notice, global::unlock_2_notice, global::unlock_3_notice, global::unlock_chap3_title,
                         global::unlock_hardgame, global::unlock_timetrail, global::hard_game_opening, global::rooster_return})
        SetGlobal(flag, 0.0);
    Line(14);
    m_code.Set(slot::hue2, 0.0);
    // No request is pending yet. The value is -1 and not 0 because 0 can be a request's id.
    m_code.Set(slot::saveid, -1.0);
    m_code.Set(slot::loadid, -1.0);
    if (!m_old) m_code.Set(slot::game_saving, 0.0);
    m_code.Set(slot::saving, 0.0);
    m_code.Set(slot::loading, 0.0);
    Line(15);
    // Must stay behind the resets above: StartLoad sets loadid and loading, and resetting them
    // afterwards would make AsyncResult ignore the file when it arrives.
    StartLoad();
}

// Starts reading the file and returns at once; AsyncResult applies the contents when the runner
// reports back. Create uses it for both objects, and OldStep uses it to load again on request,
// after checking that nothing is in flight.
void SaveObject::StartLoad()
{
    Print("loading...");
    m_code.Set(slot::loadbuff, m_code.Call(fn::buffer_create, 1, 1, 1).value);
    OpenGroup(false);
    // Reads from the start of the file into offset 0 of the buffer; the size -1 asks for the whole
    // file, whose length is not known here.
    m_code.Call(fn::buffer_load_async, m_code.Var(slot::loadbuff), kFile, 0, -1);
    m_code.Set(slot::loadid, m_code.Call(fn::buffer_async_group_end).value);
    m_code.Set(slot::loading, 1.0);
}

// Builds the whole file as INI text in memory and hands it over in one asynchronous save. Nothing
// happens while a request is in flight or when game_saving is not set, so other code saves by
// setting that variable and need not wait.
void SaveObject::Step()
{
    Line(1);
    if (TruncatedAboveZero(slot::saving) || TruncatedAboveZero(slot::loading)) return;
    Line(2);
    if (!m_code.True(slot::game_saving)) return;
    Print("saving...");
    OpenGroup(true);
    Line(3);
    m_code.Set(slot::savebuff, m_code.Call(fn::buffer_create, 1, 1, 1).value);
    m_code.Call(fn::ini_open_from_string, "");
    Line(4);
    Write(kHue);
    m_code.Call(fn::ini_write_string, "options", "language", Global_Cell(global::language));
    WriteAll(kUnlocked);
    WriteAll(kLastPlayed);
    WriteAll(kOptions);
    WriteAll(kNoticesSaved);
    WriteAll(kCutscenes);
    Line(5);
    int32_t c = 1;
    // Recount goes over all chapters before the level keys and the "complete" keys are written, so
    // whatever it changes in the globals is what those later passes store.
    for (const Chapter& chapter : kChapters) chapters::Recount(m_code, chapter, c++);
    Line(6);
    c = 1;
    for (const Chapter& chapter : kChapters) chapters::WriteLevelKeys(m_code, chapter, c++);
    Line(7);
    for (const Chapter& chapter : kChapters)
        m_code.Call(fn::ini_write_real, chapter.section, "complete", Global_Cell(chapter.completeGlobal));
    Line(8);
    SaveIniText();
    // Cleared after SaveIniText has handed over the data. From here on, the saving flag is what
    // tells AsyncResult to restore the request if status -1 comes back.
    m_code.Set(slot::game_saving, 0.0);
}

// Sorts a result into one of four cases: status -1 ends the operation, the save's id finishes the
// save, the load's id applies the file, and anything else is ignored. The current and the old
// object share it up to the point where a load is applied.
void SaveObject::AsyncResult()
{
    Line(1);
    const HeldValue results = m_code.Builtin(var::async_load);
    // Other results reach this event too (an audio group's load has no "id"): an id that is not
    // there is undefined and equals neither request, where its number would be 0, a request's id.
    const HeldValue id = m_code.Call(fn::ds_map_find_value, results, "id");
    m_code.Call(fn::show_debug_message, m_code.Call(fn::json_encode, results));
    Line(2);
    const double status = m_code.Call(fn::ds_map_find_value, results, "status").Real();
    if (Real_Equal(status, -1.0)) {
        const double error = m_code.Call(fn::ds_map_find_value, results, "error").Real();
        if (Real_Equal(error, 1001.0)) Print("user cancelled operation");
        else if (Real_Equal(error, 1002.0)) Print("slot contained corrupt data");
        // Must read the saving flag before the next line clears it: the flag tells a save from a
        // load, and a load has no request to restore. The old object has no game_saving variable.
        if (!m_old && TruncatedAboveZero(slot::saving)) m_code.Set(slot::game_saving, 1.0);
        m_code.Set(slot::saving, 0.0);
        m_code.Set(slot::loading, 0.0);
        return;
    }
    Line(3);
    // The id alone is not enough, since saveid keeps its value after a save ends. Testing the flag
    // too means that savebuff is deleted just once per save.
    if (Cell_Equal(id.value, m_code.Var(slot::saveid)) && TruncatedAboveZero(slot::saving)) {
        // A save the runner could not write (status 0: a full or read-only disk, a file that may
        // not be replaced) is not told as complete; the runner's console line names the file and
        // why. The request is cleared all the same, and nothing retries it.
        if (!Real_Equal(status, kSaveFailed)) Print("save complete.");
        // The runner has finished with the bytes by now; deleting the buffer right after starting
        // the save would have taken them away while still in use.
        m_code.Call(fn::buffer_delete, m_code.Var(slot::savebuff));
        m_code.Set(slot::saving, 0.0);
        return;
    }
    Line(4);
    // As with a save, loadid outlives its request, so the loading flag must also be set before
    // loadbuff is used.
    if (!Cell_Equal(id.value, m_code.Var(slot::loadid)) || !TruncatedAboveZero(slot::loading)) return;
    if (m_old) return OldLoad();
    Print("load complete.");
    // A file that cannot be read as it was written (damaged, or edited by hand) is kept aside
    // before the next save replaces it, and every key it still holds is read.
    if (const IBuffer* loaded = Buffer_Get(Real_TruncateToInt32(m_code.Real(slot::loadbuff)))) {
        // A negative size is raised to 0 before the conversion, because as a size_t it would turn
        // into a huge length: -1 becomes 18446744073709551615 with 64 bits.
        const SaveText save = SaveText_Read(loaded->Data(), size_t(std::max(loaded->Size(), 0)));
        if (!save.damage.empty())
            SaveText_KeepAside((std::string(kGroup) + "/" + kFile).c_str(), loaded->Data(), size_t(loaded->Size()), save.damage);
        // Opens the text that SaveText_Read returned, not the raw bytes, so the reads below work
        // on its result even when damage was reported.
        m_code.Call(fn::ini_open_from_string, save.text.c_str());
    } else {
        m_code.Call(fn::ini_open_from_string, m_code.Call(fn::buffer_read, m_code.Var(slot::loadbuff), kStringType));
    }
    Line(5);
    Read(kHue);
    // The current language is the fallback for a missing key, and what comes back passes through
    // saved_language::Known before it is stored.
    Cell_Set(Global_Cell(global::language),
             saved_language::Known(m_code.Call(fn::ini_read_string, "options", "language", Global_Cell(global::language)).value));
    ReadAll(kUnlocked);
    ReadAll(kLastPlayed);
    ReadAll(kOptions);
    // The saved width may come from another display, so it is fitted to the present one, except on
    // the two consoles. The last argument is the display's width when that is known: a display of
    // 1600 passes 1600, and one of -1 passes 1920.
    if (!Real_Equal(m_code.BuiltinReal(var::os_type), kOsPs4) && !Real_Equal(m_code.BuiltinReal(var::os_type), kOsPsVita)) {
        const double display = m_code.Call(fn::display_get_width).Real();
        SetGlobal(global::game_window_width, WindowWidth_Fitted(Global_Real(global::game_window_width), display,
                                                                display > 0.0 ? display : kWidthWithoutDisplay));
    }
    // The same 16:9 ratio as in Create, written as 9 / 16 = 0.5625, so a width of 1280 gives 720.
    // It must come after the width has been read and fitted, or the height would belong to the old
    // width.
    SetGlobal(global::game_window_height, Global_Real(global::game_window_width) * 0.5625);
    m_code.Call(fn::audio_master_gain, Global_Cell(global::effects_volume));
    Read(kNoticesSaved[5]);
    for (int32_t notice = 0; notice < 5; ++notice) Read(kNoticesSaved[notice]);
    ReadAll(kCutscenes);
    Line(6);
    SetGlobal(global::total_levels_complete, 70.0);
    int32_t c = 1;
    for (const Chapter& chapter : kChapters) {
        Cell_Set(Global_Cell(chapter.completeGlobal), m_code.Call(fn::ini_read_real, chapter.section, "complete", 0).value);
        // The level count comes from kChapters and is not read from the file. It is set before
        // ReadLevelKeys runs for the chapter.
        SetGlobal(chapter.maxGlobal, chapter.levels);
        chapters::ReadLevelKeys(m_code, chapter, c++);
    }
    Line(7);
    m_code.Call(fn::ini_close);
    // Can go now: the reads above worked on the INI opened from its text, and `loaded` is no
    // longer used.
    m_code.Call(fn::buffer_delete, m_code.Var(slot::loadbuff));
    Line(8);
    // A load may finish after the game has moved on to another room; the player is then not pulled
    // to the intro.
    if (Real_Equal(m_code.BuiltinReal(var::room), game_room::room_load_save)) {
        const double os = m_code.BuiltinReal(var::os_type);
        if (Real_Equal(os, kOsWindows)) {
            // Alarms count steps, so six seconds are room_speed * 6: 360 steps at a speed of 60.
            // Element 1 is the alarm whose event ends in Alarm1, which changes the room.
            m_code.SetBuiltin(var::alarm, m_code.BuiltinReal(var::room_speed) * 6.0, Element(1));
            FitWindow();
        } else if (Real_Equal(os, kOsPs4)) {
            // Replaces whatever anti-aliasing value the file held, and the room changes at once
            // without the alarm.
            SetGlobal(global::anti_aliasing, 4.0);
            m_code.Call(fn::room_goto, game_room::room_intro);
        }
    }
    Line(9);
    // Cleared as the last act of the load, so Step cannot write a file from half-loaded values.
    m_code.Set(slot::loading, 0.0);
}

// Polls the released buttons and keys in a fixed order. Busy is asked again after each of the
// first actions because OldSave and StartLoad raise a flag, and the rest of the step must then be
// skipped.
void SaveObject::OldStep()
{
    Line(1);
    if (Busy()) return;
    if (Released(32771, '2')) OldSave();
    Line(2);
    if (Busy()) return;
    if (Released(32770, '3')) StartLoad();
    Line(3);
    if (Busy()) return;
    // Both ends are included, so hue2 becomes a whole number from 0 to 255. It reaches the file
    // with the next OldSave.
    if (Released(32769, '1')) m_code.Set(slot::hue2, m_code.Call(fn::irandom_range, 0, 255).value);
    Line(4);
    if (Released(32772, -1)) m_code.Call(fn::room_goto, game_room::room_intro);
    Line(5);
    // Changes the globals in memory; the file gets them when OldSave runs later.
    if (Released(32774, -1)) {
        SetGlobal(global::chapter1_unlocked, 1.0);
        SetGlobal(global::chapter2_unlocked, 1.0);
    }
}

// Follows the same order as Step: open the group, create the buffer, open the INI, write, then
// SaveIniText. It relies on OldStep having checked Busy, since a second call would replace
// savebuff while it is being saved.
void SaveObject::OldSave()
{
    Print("saving...");
    OpenGroup(true);
    m_code.Set(slot::savebuff, m_code.Call(fn::buffer_create, 1, 1, 1).value);
    m_code.Call(fn::ini_open_from_string, "");
    Write(kHue);
    m_code.Call(fn::ini_write_string, "options", "language", Global_Cell(global::language));
    WriteAll(kOldChapters);
    SaveIniText();
}

// Reached from AsyncResult after the id and the loading flag have been checked. The text is read
// straight from the buffer up to its terminator, without the SaveText_Read pass, and neither the
// window nor the room changes.
void SaveObject::OldLoad()
{
    Print("load complete.");
    const HeldValue text = m_code.Call(fn::buffer_read, m_code.Var(slot::loadbuff), kStringType);
    m_code.Call(fn::ini_open_from_string, text);
    Read(kHue);
    Cell_Set(Global_Cell(global::language),
             saved_language::Known(m_code.Call(fn::ini_read_string, "options", "language", Global_Cell(global::language)).value));
    ReadAll(kOldChapters);
    m_code.Call(fn::ini_close);
    m_code.Call(fn::buffer_delete, m_code.Var(slot::loadbuff));
    m_code.Set(slot::loading, 0.0);
}

// Tests the room again, since it may have changed during the six seconds after AsyncResult set the
// alarm.
void SaveObject::Alarm1()
{
    Line(1);
    if (Real_Equal(m_code.BuiltinReal(var::room), game_room::room_load_save)) m_code.Call(fn::room_goto, game_room::room_intro);
}

}  // namespace

void ksl_Object_obj_load_save_Create_0(CInstance* self, CInstance* other)
{
    SaveObject(self, other, "ksl_Object_obj_load_save_Create_0").Create();
}

void ksl_Object_obj_load_save_Step_0(CInstance* self, CInstance* other)
{
    SaveObject(self, other, "ksl_Object_obj_load_save_Step_0").Step();
}

void ksl_Object_obj_load_save_Other_72(CInstance* self, CInstance* other)
{
    SaveObject(self, other, "ksl_Object_obj_load_save_Other_72").AsyncResult();
}

void ksl_Object_obj_load_save_Alarm_1(CInstance* self, CInstance* other)
{
    SaveObject(self, other, "ksl_Object_obj_load_save_Alarm_1").Alarm1();
}

// The save objects draw nothing.
void ksl_Object_obj_load_save_Draw_0(CInstance*, CInstance*) {}
void ksl_Object_obj_load_save_old_Draw_0(CInstance*, CInstance*) {}

void ksl_Object_obj_load_save_old_Create_0(CInstance* self, CInstance* other)
{
    SaveObject(self, other, "ksl_Object_obj_load_save_old_Create_0", true).Create();
}

void ksl_Object_obj_load_save_old_Step_0(CInstance* self, CInstance* other)
{
    SaveObject(self, other, "ksl_Object_obj_load_save_old_Step_0", true).OldStep();
}

// The `true` is what sends a finished load to OldLoad; without it the full set of keys would be
// read and the window resized.
void ksl_Object_obj_load_save_old_Other_72(CInstance* self, CInstance* other)
{
    SaveObject(self, other, "ksl_Object_obj_load_save_old_Other_72", true).AsyncResult();
}
