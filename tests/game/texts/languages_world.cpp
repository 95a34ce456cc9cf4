/*
 * Lets a test run language_refresh on a languages object against any file text and language it
 * likes. The constructor loads the room, points the save area at a directory named after the
 * process and then creates the object, and Refresh relies on all of these. The destructor deletes
 * that directory before the members go.
 */
#include "io/io_pass.h"
#include "languages_world.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "io/save_area.h"
#include "source_dir.h"

namespace texts_kit {

namespace {

namespace fs = std::filesystem;

}  // namespace

std::string ShippedLanguageFile()
{
    std::ifstream file(test_support::SourceDir() + "/game/assets/files/gs_languages.ini", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// This body runs before m_guard is destroyed, which gives the order the guard needs.
LanguagesWorldGuard::~LanguagesWorldGuard() { IoPass_Begin(); }

LanguagesWorld::LanguagesWorld()
{
    std::vector<container_writer::ObjectRecord> objects;
    // Records are filled in from 0 so that the last one lands on the index obj_languages.
    for (int32_t index = 0; index <= game_object::obj_languages; ++index)
        objects.push_back(event_test::Object("object_" + std::to_string(index)));
    m_world.Load(objects);
    m_saveRoot = (fs::temp_directory_path() / ("languages_world_" + std::to_string(getpid()))).string();
    fs::create_directories(m_saveRoot);
    SaveArea_SetSaveRoot(m_saveRoot);
    languages = Command_CreateInstance(game_object::obj_languages, 0.0f, 0.0f);
}

LanguagesWorld::~LanguagesWorld()
{
    // The error code form does not throw on a file system error, which would end the program
    // inside a destructor.
    std::error_code ignored;
    fs::remove_all(m_saveRoot, ignored);
}

void LanguagesWorld::Refresh(const std::string& fileText, const ScriptValue& language)
{
    std::ofstream(fs::path(m_saveRoot) / "gs_languages.ini", std::ios::binary | std::ios::trunc) << fileText;
    Cell_Set(Global_Cell(global_slot::language), language);
    Game_RunScript(ksl_Script_language_refresh, languages, languages);
}

}  // namespace texts_kit
