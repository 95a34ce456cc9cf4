/*
 * Script functions for the splash screen, messages, file choosers and hardware pins, grouped in
 * five tables that the functions at the end hand to the registry. The splash setters write to the
 * one shared Splash_Settings(), and some of the show functions update its full-screen flag and
 * colour too. Nothing is actually shown: those functions read their arguments, keep what belongs
 * in the settings and clear the input. The file choosers do open a platform dialog, and register
 * the chosen path with the save area before answering it. Most of the remaining rows just write a
 * console line, some with a fixed answer.
 */
#include "runner/builtins/interaction_builtins.h"

#include <initializer_list>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/console.h"
#include "core/error_report.h"
#include "core/value_string.h"
#include "io/save_area.h"
#include "platform/file_dialogs.h"
#include "runner/input/input_state.h"

namespace {

using Args = ScriptValue*;

// One body for the boolean splash settings: the member pointer is a template argument, so each
// instantiation still has the plain handler signature the tables need. Called without arguments it
// leaves the setting as it was.
template <bool SplashSettings::*Flag>
void SetFlag(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc >= 1) Splash_Settings().*Flag = Arg_GetBool(args, 0);
}

void splash_set_caption(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc < 1) return;
    const char* text = Arg_GetString(args, 0);
    // A null text is stored as an empty caption, so the field is never assigned from a null
    // pointer.
    Splash_Settings().caption = text != nullptr ? text : "";
}

void splash_set_size(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    // Width and height change together or not at all: a call with the width alone is ignored.
    if (argc < 2) return;
    Splash_Settings().width = Arg_GetInt32(args, 0);
    Splash_Settings().height = Arg_GetInt32(args, 1);
}

void splash_set_color(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    // show_text writes this same field, so whichever of the two ran last decides the colour.
    if (argc >= 1) Splash_Settings().colour = Arg_GetInt32(args, 0);
}

void splash_set_scale(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    // Read as a real, unlike the size, so a scale such as 0.5 keeps its fraction.
    if (argc >= 1) Splash_Settings().scale = Arg_GetReal(args, 0);
}

// How a showing row reads each of its arguments. Nothing is shown, but every argument is read as
// its row reads it, so that one of the wrong kind is reported as the getter reports it.
enum class Reading { Text, Flag, Number };

// The flag and the number a showing row keeps of its arguments (false and 0 when not given).
struct ShowArguments {
    // These defaults can't be told from a given false or 0, so callers check argc before storing
    // either value.
    bool flag = false;
    int32_t number = 0;
};

// Reads the arguments given, in order, keeping the flag at `flagAt` and the number at `numberAt`.
ShowArguments ReadShowArguments(int32_t argc, const Args args, std::initializer_list<Reading> readings,
                                int flagAt = -1, int numberAt = -1)
{
    ShowArguments read;
    int index = 0;
    for (const Reading reading : readings) {
        // Slots from argc on are never touched: with one argument and the readings Text, Flag,
        // only the text is read.
        if (index >= argc) break;
        if (reading == Reading::Text) {
            // The text is dropped; the call is made for the getter's check of the argument.
            Arg_GetString(args, index);
        } else if (reading == Reading::Flag) {
            const bool flag = Arg_GetBool(args, index);
            // The default position of -1 matches no index, as counting starts at 0, so a caller
            // that names no position gets false back.
            if (index == flagAt) read.flag = flag;
        } else {
            const int32_t number = Arg_GetInt32(args, index);
            if (index == numberAt) read.number = number;
        }
        // Advances for every kind of reading, so the index stays the slot that the next reading
        // describes.
        ++index;
    }
    return read;
}

// The input the show would have eaten is cleared.
void splash_show_video(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    // The flag is read but not kept: unlike show_video, this leaves the full-screen setting alone.
    ReadShowArguments(argc, args, {Reading::Text, Reading::Flag});
    IO_ClearAll();
}

// Serves both splash_show_image and splash_show_text, whose arguments are read alike.
void splash_show(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    ReadShowArguments(argc, args, {Reading::Text, Reading::Number});
    IO_ClearAll();
}

void show_image(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    // Slot 1 is kept as the flag; the number in slot 2 is read and dropped because no number
    // position is passed.
    const ShowArguments read = ReadShowArguments(argc, args, {Reading::Text, Reading::Flag, Reading::Number}, 1);
    // Without the count check, a call with just the text would turn full screen off through the
    // default false.
    if (argc >= 2) Splash_Settings().fullScreen = read.flag;
    IO_ClearAll();
}

void show_video(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    // Both flags are read, but only the one in slot 1 is kept.
    const ShowArguments read = ReadShowArguments(argc, args, {Reading::Text, Reading::Flag, Reading::Flag}, 1);
    if (argc >= 2) Splash_Settings().fullScreen = read.flag;
    IO_ClearAll();
}

void show_text(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    // For ("a.txt", true, 255, 5) slot 1 gives the flag true and slot 2 the number 255, which
    // become full screen and colour; the 5 is read and dropped.
    const ShowArguments read =
        ReadShowArguments(argc, args, {Reading::Text, Reading::Flag, Reading::Number, Reading::Number}, 1, 2);
    if (argc >= 2) Splash_Settings().fullScreen = read.flag;
    // Checked apart from the flag: with two arguments full screen changes and the colour stays.
    if (argc >= 3) Splash_Settings().colour = read.number;
    IO_ClearAll();
}

void show_error(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    // With fewer than two arguments nothing is read or reported. The input is not cleared here,
    // unlike in the show functions around it.
    if (argc < 2) return;
    const char* message = Arg_GetString(args, 0);
    Error_ReportRuntime(message != nullptr ? message : "", Arg_GetBool(args, 1));
}

void show_info(ScriptValue&, CInstance*, CInstance*, int32_t, Args)
{
    DebugConsole.Output("show_info(str) not supported\n");
    IO_ClearAll();
}

void load_info(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    DebugConsole.Output("load_info(str) not supported\n");
    // Answers 0 without clearing the input, where show_info clears it and answers nothing.
    result.SetReal(0.0);
}

void show_message_ext(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    DebugConsole.Output("show_message_ext(str,but1,but2,but3) not impleneted\n");
    // A fixed 1, whatever buttons the script passed, so a script waiting on a choice carries on.
    result.SetReal(1.0);
    IO_ClearAll();
}

// A row this system does not offer: its console line, nothing else.
template <const char* Line>
void NotOffered(ScriptValue&, CInstance*, CInstance*, int32_t, Args)
{
    // The line goes through "%s", so a percent sign in it would be printed rather than taken as a
    // format. The result is left untouched.
    DebugConsole.Output("%s", Line);
}

// The same for a row that answers a value and clears the input its window would have eaten.
template <const char* Line, bool Text>
void NotOfferedAnswer(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    DebugConsole.Output("%s", Line);
    // The template flag picks the kind of answer, so a script expecting text gets an empty string
    // and one expecting a number gets 0.
    if (Text) ScriptValue_SetString(result, "");
    else result.SetReal(0.0);
    IO_ClearAll();
}

// These lines are named arrays because a string literal can't be a template argument, while the
// address of a constexpr array at namespace scope can.
constexpr char kMessageBackground[] = "message_background(back) not impleneted\n";
constexpr char kMessageButton[] = "message_button(spr) not impleneted\n";
constexpr char kMessageAlpha[] = "message_alpha(alpha) not impleneted\n";
constexpr char kMessageTextFont[] = "message_text_font(name,size,color,style) not impleneted\n";
constexpr char kMessageButtonFont[] = "message_button_font(name,size,color,style) not impleneted\n";
constexpr char kMessageInputFont[] = "message_input_font(name,size,color,style) not impleneted\n";
constexpr char kMessageMouseColour[] = "message_mouse_color(col) not impleneted\n";
constexpr char kMessageInputColour[] = "message_input_color(col) not impleneted\n";
constexpr char kMessagePosition[] = "message_position(x,y) not impleneted\n";
constexpr char kMessageSize[] = "message_size(w,h)not impleneted\n";
constexpr char kMessageCaption[] = "message_caption(show,str) not impleneted\n";
constexpr char kShowMenu[] = "show_menu(str,default) not implemented.\n";
constexpr char kShowMenuPos[] = "show_menu_pos(X,Y,str,default) not implemented.\n";
constexpr char kGetColour[] = "get_color(def) is not implemented\n";
constexpr char kGetDirectory[] = "get_directory(dname) not implemented.\n";
constexpr char kGetDirectoryAlt[] = "get_directory_alt(capt,root) not implemented.\n";

const char* StringArg(int32_t argc, const Args args, int index)
{
    // The count is checked before the slot is read; a missing argument and a null text both come
    // back as "", so the dialogs never receive null.
    const char* text = argc > index ? Arg_GetString(args, index) : nullptr;
    return text != nullptr ? text : "";
}

// Four chooser rows share this body: Save picks the dialog, and Extended says whether folder and
// title are taken from the script.
template <bool Save, bool Extended>
void Choose(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    const char* filter = StringArg(argc, args, 0);
    const char* name = StringArg(argc, args, 1);
    // In the plain form slots 2 and 3 are not read even when given; the dialog gets empty strings
    // for them.
    const char* folder = Extended ? StringArg(argc, args, 2) : "";
    const char* title = Extended ? StringArg(argc, args, 3) : "";
    // Both dialogs take the same four values in the same order. For get_save_filename, Save is
    // true and Extended false, so the save dialog opens with an empty folder and title, and the
    // path is then allowed with true as its second argument.
    const char* chosen = Save ? Platform_GetSaveFileName(filter, name, folder, title) : Platform_GetOpenFileName(filter, name, folder, title);
    // The player picked the file: the game may use it where it is.
    if (chosen != nullptr && *chosen != '\0') SaveArea_AllowPath(chosen, Save);
    // Null is answered as an empty string, so the script gets a string whether or not a file was
    // picked.
    ScriptValue_SetString(result, chosen != nullptr ? chosen : "");
    IO_ClearAll();
}

// There are no GPIO pins and no browser here: these rows take their arguments and answer nothing.
void NoHardware(ScriptValue&, CInstance*, CInstance*, int32_t, Args) {}

// The number closing each row matches how many arguments its handler reads. The handlers check
// argc themselves as well, so a change to one should be carried to the other.
constexpr BuiltinRow kSplashRows[] = {
    {"splash_set_caption", splash_set_caption, 1},
    {"splash_set_fullscreen", SetFlag<&SplashSettings::fullScreen>, 1},
    {"splash_set_border", SetFlag<&SplashSettings::border>, 1},
    {"splash_set_size", splash_set_size, 2},
    {"splash_set_adapt", SetFlag<&SplashSettings::adapt>, 1},
    {"splash_set_top", SetFlag<&SplashSettings::top>, 1},
    {"splash_set_color", splash_set_color, 1},
    {"splash_set_main", SetFlag<&SplashSettings::main>, 1},
    {"splash_set_scale", splash_set_scale, 1},
    {"splash_set_cursor", SetFlag<&SplashSettings::cursor>, 1},
    {"splash_set_interrupt", SetFlag<&SplashSettings::interrupt>, 1},
    {"splash_set_stop_key", SetFlag<&SplashSettings::stopKey>, 1},
    {"splash_set_stop_mouse", SetFlag<&SplashSettings::stopMouse>, 1},
    {"splash_show_video", splash_show_video, 2},
    {"splash_show_image", splash_show, 2},
    {"splash_show_text", splash_show, 2},
    {"show_image", show_image, 3},
    {"show_video", show_video, 3},
    {"show_text", show_text, 4},
};

constexpr BuiltinRow kInfoRows[] = {
    {"show_error", show_error, 2},
    {"show_info", show_info, 0},
    {"load_info", load_info, 1},
};

// The NotOffered rows leave result and input alone; the two menu rows and show_message_ext answer
// a number and clear the input.
constexpr BuiltinRow kMessageRows[] = {
    {"show_message_ext", show_message_ext, 4},
    {"message_background", NotOffered<kMessageBackground>, 1},
    {"message_button", NotOffered<kMessageButton>, 1},
    {"message_alpha", NotOffered<kMessageAlpha>, 1},
    {"message_text_font", NotOffered<kMessageTextFont>, 4},
    {"message_button_font", NotOffered<kMessageButtonFont>, 4},
    {"message_input_font", NotOffered<kMessageInputFont>, 4},
    {"message_mouse_color", NotOffered<kMessageMouseColour>, 1},
    {"message_input_color", NotOffered<kMessageInputColour>, 1},
    {"message_position", NotOffered<kMessagePosition>, 2},
    {"message_size", NotOffered<kMessageSize>, 2},
    {"message_caption", NotOffered<kMessageCaption>, 2},
    {"show_menu", NotOfferedAnswer<kShowMenu, false>, 2},
    {"show_menu_pos", NotOfferedAnswer<kShowMenuPos, false>, 4},
};

// get_color answers the number 0, the two directory rows an empty string, matching the kind of
// value each name promises.
constexpr BuiltinRow kChooserRows[] = {
    {"get_color", NotOfferedAnswer<kGetColour, false>, 1},
    {"get_open_filename", Choose<false, false>, 2},
    {"get_save_filename", Choose<true, false>, 2},
    {"get_open_filename_ext", Choose<false, true>, 4},
    {"get_save_filename_ext", Choose<true, true>, 4},
    {"get_directory", NotOfferedAnswer<kGetDirectory, true>, 1},
    {"get_directory_alt", NotOfferedAnswer<kGetDirectoryAlt, true>, 2},
};

// Listing these names lets scripts that call them find a function; the shared body is empty, so
// even gpio_get leaves its result as it was passed in.
constexpr BuiltinRow kHardwareRows[] = {
    {"browser_input_capture", NoHardware, 1},
    {"gpio_set", NoHardware, 2},
    {"gpio_clear", NoHardware, 1},
    {"gpio_get", NoHardware, 1},
    {"gpio_set_mode", NoHardware, 2},
    {"F_GPIO_Set_Function", NoHardware, 2},
};

}  // namespace

// Each group is registered by its own call, and its names are not registered from here until that
// call is made. The tables have static storage, so pointers to their rows stay valid afterwards.
void Interaction_RegisterSplashRows() { Code_Function_RegisterRows(kSplashRows); }
void Interaction_RegisterInfoRows() { Code_Function_RegisterRows(kInfoRows); }
void Interaction_RegisterMessageRows() { Code_Function_RegisterRows(kMessageRows); }
void Interaction_RegisterChooserRows() { Code_Function_RegisterRows(kChooserRows); }
void Interaction_RegisterHardwareRows() { Code_Function_RegisterRows(kHardwareRows); }

