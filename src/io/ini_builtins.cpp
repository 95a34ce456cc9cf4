/*
 * Lets scripts and native callers work on one INI file held in the shared file state. The handlers
 * unpack script arguments and either call the plain-argument functions lower down or work on the
 * file directly. Opening replaces the held file, and the reads and writes that follow act on
 * whichever one is held then. Changes stay in memory until the file's text is made, and that step
 * also writes a named, changed file to the save area. Pointers and views into the file therefore
 * last only until it is changed or replaced.
 */
#include "io/ini_builtins.h"

#include <charconv>
#include <optional>
#include <string>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/error_report.h"
#include "core/value_number_text.h"
#include "core/value_string.h"
#include "io/file_state.h"

namespace {

using Args = ScriptValue*;

constexpr const char* kNoFileToRead = "Trying to read from undefined INI file";
constexpr const char* kNoFileToChange = "Trying to change undefined INI file";

IniFile* OpenFile() { return FilesState_Get().openIni.get(); }

// The open file, or null after reporting `message`.
IniFile* OpenFileOrReport(const char* message)
{
    IniFile* file = OpenFile();
    if (!file) Error_ReportRuntime(message, false);
    return file;
}

// Takes the open file's text (writing it when changed) and closes it; "" when none was open.
std::string CloseOpenFile()
{
    // Held by reference, so the reset below empties the shared slot itself. The text has to be
    // taken first, because GetText is also what writes a changed file.
    std::unique_ptr<IniFile>& open = FilesState_Get().openIni;
    if (!open) return {};
    std::string text = open->GetText();
    open.reset();
    return text;
}

// The value's text is followed by a '\0' in the file's storage.
std::optional<IniKeyView> Find(const char* section, const char* key)
{
    if (!section || !key) return std::nullopt;
    // OpenFile() is not tested here: callers check that a file is open first. The names are tested
    // above because building a string_view from a null pointer is undefined.
    return OpenFile()->FindKey(section, key);
}

// The text a default value reads as when the key is absent.
std::string DefaultText(const ScriptValue& value)
{
    if (value.Is(ValueKind::String)) {
        const char* text = ScriptValue_GetText(value);
        return text ? text : "";
    }
    char buffer[kNumberTextCapacity];
    const size_t length = Number_FormatReal(Arg_GetReal(&value, 0), buffer);
    return std::string(buffer, length);
}

void ini_open(ScriptValue&, CInstance*, CInstance*, int32_t, Args args) { ini_open_typed(Arg_GetString(args, 0)); }

void ini_open_from_string(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    const char* text = Arg_GetString(args, 0);
    CloseOpenFile();
    auto file = std::make_unique<IniFile>();
    // A file opened from a string has no name, so closing it returns its text and writes nothing.
    file->OpenFromString(text ? text : "");
    FilesState_Get().openIni = std::move(file);
}

void ini_close(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    ScriptValue_SetString(result, CloseOpenFile().c_str());
}

void ini_read_string(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    const char* section = Arg_GetString(args, 0);
    const char* key = Arg_GetString(args, 1);
    // With no file open the result is left as it came in, and the default in args[2] is not used;
    // ini_read_real does answer its default in that case.
    if (!OpenFileOrReport(kNoFileToRead)) return;
    const std::optional<IniKeyView> found = Find(section, key);
    ScriptValue_SetString(result, found ? found->value.data() : DefaultText(args[2]).c_str());
}

void ini_read_real(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    result = ScriptValue::MakeReal(ini_read_real_typed(Arg_GetString(args, 0), Arg_GetString(args, 1), Arg_GetReal(args, 2)));
}

void ini_write_string(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    const char* section = Arg_GetString(args, 0);
    const char* key = Arg_GetString(args, 1);
    const char* value = Arg_GetString(args, 2);
    // The outcome is dropped: a refused write, such as a value with a line break, leaves a console
    // line and the script carries on. Section "SYSTEM_COMMAND" with key "INI_FILE_FLUSH" and value
    // "NOW" stores nothing but writes the file and keeps it open.
    if (IniFile* file = OpenFileOrReport(kNoFileToRead)) file->WriteString(section, key, value);
}

void ini_write_real(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    ini_write_real_typed(Arg_GetString(args, 0), Arg_GetString(args, 1), Arg_GetReal(args, 2));
}

void ini_key_exists(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    const char* section = Arg_GetString(args, 0);
    const char* key = Arg_GetString(args, 1);
    if (!OpenFileOrReport(kNoFileToRead)) return;
    result = ScriptValue::MakeReal(Find(section, key) ? 1.0 : 0.0);
}

void ini_section_exists(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    const char* section = Arg_GetString(args, 0);
    if (!OpenFileOrReport(kNoFileToRead)) return;
    result = ScriptValue::MakeReal(section && OpenFile()->HasSection(section) ? 1.0 : 0.0);
}

void ini_key_delete(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    const char* section = Arg_GetString(args, 0);
    const char* key = Arg_GetString(args, 1);
    // Removes one occurrence. If the text held k=1 and later k=2 in the same section, reads give
    // 2, and after one delete k still exists and reads 1.
    if (IniFile* file = OpenFileOrReport(kNoFileToChange)) file->DeleteKey(section, key);
}

void ini_section_delete(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    const char* section = Arg_GetString(args, 0);
    if (IniFile* file = OpenFileOrReport(kNoFileToChange)) file->DeleteSection(section);
}

}  // namespace

void ini_open_typed(const char* name)
{
    if (!name) return;
    // Closing comes before reading, so reopening the same name sees the changes just written.
    CloseOpenFile();
    auto file = std::make_unique<IniFile>();
    file->Open(name);
    FilesState_Get().openIni = std::move(file);
}

double ini_read_real_typed(const char* section, const char* key, double fallback)
{
    if (!OpenFileOrReport(kNoFileToRead)) return fallback;
    const std::optional<IniKeyView> found = Find(section, key);
    // The fallback stands for an absent key, not a bad value: "12abc" reads as 12, and "abc" reads
    // as 0 whatever the fallback.
    return found ? Number_ParseCLibraryPrefix(found->value.data()) : fallback;
}

// Members are initialised in declaration order, so m_file is set before m_found uses it. m_found
// is a position in the file's section list, which a write or delete may renumber; -1 makes each
// read give its fallback.
IniSectionReader::IniSectionReader(const char* section)
    : m_section(section), m_file(OpenFile()), m_found(m_file && section ? m_file->FindSection(section) : -1)
{
}

double IniSectionReader::ReadReal(const char* key, double fallback) const
{
    // Without a file each read is reported, as ini_read_real_typed reports it.
    if (m_file == nullptr) return ini_read_real_typed(m_section, key, fallback);
    if (m_section == nullptr || key == nullptr) return fallback;
    const std::optional<IniKeyView> found = m_file->FindKeyIn(m_found, key);
    return found ? Number_ParseCLibraryPrefix(found->value.data()) : fallback;
}

void ini_close_typed()
{
    std::unique_ptr<IniFile>& open = FilesState_Get().openIni;
    if (!open) return;
    // GetText is called for its write alone, under the same two conditions it tests itself.
    if (open->Changed() && !open->Name().empty()) open->GetText();
    open.reset();
}

const IniFile* Ini_OpenFile() { return OpenFile(); }

double Ini_OpenFileKeys()
{
    const IniFile* file = OpenFile();
    return file != nullptr ? static_cast<double>(file->KeysHeld()) : 0.0;
}

void ini_write_real_typed(const char* section, const char* key, double value)
{
    IniFile* file = OpenFileOrReport(kNoFileToRead);
    if (!file) return;
    // Room for every real's whole fixed text (the largest has 309 digits before the point): cut to
    // 255 characters, a value of 1e248 or more would be stored as another number.
    char text[kNumberTextCapacity];
    // One byte is kept back for the terminator. Six decimals bound the precision: 0.1 is stored as
    // "0.100000" and 0.0000001 as "0.000000", which reads back as 0.
    const std::to_chars_result written = std::to_chars(text, text + sizeof text - 1, value, std::chars_format::fixed, 6);
    *written.ptr = '\0';
    file->WriteString(section, key, text);
}

void Ini_RegisterBuiltins()
{
    // Each row's number matches the arguments its handler reads. Handlers ignore the count they
    // are passed, so change both together.
    static constexpr BuiltinRow kRows[] = {
        {"ini_open_from_string", ini_open_from_string, 1},
        {"ini_open", ini_open, 1},
        {"ini_close", ini_close, 0},
        {"ini_read_string", ini_read_string, 3},
        {"ini_read_real", ini_read_real, 3},
        {"ini_write_string", ini_write_string, 3},
        {"ini_write_real", ini_write_real, 3},
        {"ini_key_exists", ini_key_exists, 2},
        {"ini_section_exists", ini_section_exists, 1},
        {"ini_key_delete", ini_key_delete, 2},
        {"ini_section_delete", ini_section_delete, 1},
    };
    Code_Function_RegisterRows(kRows);
}
