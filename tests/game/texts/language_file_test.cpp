// The language refresh against other code's INI file and against language files that are empty,
// not INI text, very long, or have doubled sections or sections in another letter case.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "game/texts/texts_test_kit.h"
#include "io/file_state.h"
#include "io/save_area.h"

namespace {

namespace fs = std::filesystem;
using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using game_test::ValueText;
using namespace texts_test;
namespace slot = instance_slot;

// The language goes into the global cell before the script runs, because language_refresh gets no
// argument for it. The languages object is both self and other.
void Refresh(CInstance* languages, const char* language)
{
    Cell_Set(Global_Cell(global_slot::language), language);
    Game_RunScript(ksl_Script_language_refresh, languages, languages);
}

std::string FileText(const fs::path& path)
{
    // Binary mode hands over the bytes as they are on disk. A file that cannot be opened gives an
    // empty string, since the insertion below then adds nothing.
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(LanguageFile, OtherCodesIniFileIsClosedAndSavedAndBadFilesGiveTheRulesResults)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* any = StartInIntro(game);
        CInstance* languages = game.Find(game_object::obj_languages);
        if (!any || !languages) return game.Check(false, "the languages object exists");
        const fs::path root = fs::path(::testing::TempDir()) / ("language_file_" + std::to_string(getpid()));
        // A directory left by an earlier process with the same id would otherwise bring its files
        // into this run.
        fs::remove_all(root);
        fs::create_directories(root);
        SaveArea_SetSaveRoot(root.string());

        // The key is written without closing the file, so the refresh meets another INI file that
        // is still open.
        CallNamed(any, "ini_open", "texts_other.ini");
        CallNamed(any, "ini_write_string", "section", "key", "kept");
        Refresh(languages, "english");
        game.Check(FilesState_Get().openIni == nullptr, "no INI file is open after the refresh");
        bool written = false;
        // The search covers the whole tree below the root, so the check does not depend on which
        // directory the save area chose.
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.path().filename() == "texts_other.ini") {
                const std::string text = FileText(entry.path());
                written = text.find("[section]") != std::string::npos && text.find("kept") != std::string::npos;
            }
        game.Check(written, "the other file was written when it was closed");

        const std::string longValue(1 << 20, 'a');
        // The expected texts carry quotes because ValueText prints a string value inside them.
        const struct {
            std::string file;
            std::string expected;
            const char* what;
        } files[] = {
            {"", "\"ERROR\"", "an empty file"},
            {std::string("\x00\x01\xFF garbage\nno sections here\n=\n[[[\n", 30), "\"ERROR\"", "not INI text"},
            {"[english obj_title]\ntext_0=" + longValue + "\n", "\"" + longValue + "\"", "a value of 1 MB"},
            {"[english obj_title]\ntext_0=First\n[english obj_title]\ntext_0=Second\n", "\"Second\"",
             "a doubled section: the later counts"},
            {"[English obj_title]\ntext_0=Capital\n[ENGLISH OBJ_TITLE]\ntext_0=Upper\n", "\"ERROR\"",
             "sections in another letter case"},
        };
        for (const auto& row : files) {
            // The unnamed stream closes at the end of this statement, so the row is on disk before
            // the refresh reads it.
            std::ofstream(root / "gs_languages.ini", std::ios::binary | std::ios::trunc) << row.file;
            Refresh(languages, "english");
            const std::string text = ValueText(Self_Cell(languages, slot::title_text_0));
            // Cut to 40 characters, or a failure on the 1 MB row would print the whole value.
            game.Check(text == row.expected, std::string(row.what) + ": got " + text.substr(0, 40));
            // No row holds a pause text, so this one must be ERROR even where the title was found.
            game.CheckEqual(ValueText(Self_Cell(languages, slot::pause_text_0)), std::string("\"ERROR\""),
                            std::string(row.what) + ": a missing text");
            game.CheckEqual(Var(languages, slot::font_42), double(game_font::font_patua42), std::string(row.what) + ": fonts");
        }
        fs::remove_all(root);
    });
}

}  // namespace
