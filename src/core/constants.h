#pragma once
// The table of named constants that the runner resolves at run time (key names in "options.ini",
// asset_get_index, the object model's global side object): the runner's own constants, the service
// layer's, the game's own from its options chunk and those of extension packages. Entries are only
// appended; a name may repeat, and lookups search from the last entry back, so a later definition
// hides an earlier one.
#include <cstdint>

#include "core/value.h"
#include "platform/service_slot.h"

// One constant of the game data's options: its name and its value text.
struct GameConstantText {
    const char* name;
    const char* value;
};

// Asset tables asked by Code_Constant_ResolveName, in this order.
enum class ConstantAssetKind : int32_t {
    Sprite,
    LegacySound,
    Object,
    Sound,
    Background,
    Path,
    Font,
    Timeline,
    Script,
    Room,
    Shader,
    Count
};

// What the table needs from higher layers. Without them there are no service constants, no game
// constants and no assets, and messages go to a message box.
class ConstantService {
public:
    virtual ~ConstantService() = default;
    // The service layer's constants, defined (Code_Constant_Define) after the runner's own.
    virtual void RegisterServiceConstants() = 0;
    // The game's constants in chunk order: sets list and answers the count.
    virtual int32_t GameConstants(const GameConstantText*& list) = 0;
    // The asset table of that kind's find by exact name: the index, or -1.
    virtual int32_t FindAsset(ConstantAssetKind kind, const char* name) = 0;
    // Shows a message to the player.
    virtual void ShowMessage(const char* text) = 0;
};
class NullConstantService : public ConstantService {
public:
    void RegisterServiceConstants() override {}
    int32_t GameConstants(const GameConstantText*& list) override
    {
        list = nullptr;
        return 0;
    }
    int32_t FindAsset(ConstantAssetKind, const char*) override { return -1; }
    void ShowMessage(const char* text) override;   // a message box
};
// The installed service, or the null one.
// Installing null puts back the null service.
extern constinit ServiceSlot<ConstantService> Constants;

// The runner's built-in constants, in their fixed order, then the service layer's.
void Code_Constant_Init();
// Appends a constant holding a copy of value (a string or array value holds a reference).
void Code_Constant_Define(const char* name, const ScriptValue& value);
void Code_Constant_DefineReal(const char* name, double value);
// Not empty, a letter or '_' first, then letters, digits and '_' (ASCII only).
bool Code_Constant_IsIdentifier(const char* text);
// A constant of the game: the name trimmed of blanks and control bytes at both ends; a name that is
// not an identifier shows "Constant name %s  is not valid." and answers false. The game's constants
// are defined as real 0 whatever their value text: only their names are ever looked up.
bool Code_Constant_Add(const char* name, const char* valueText);
// Adds the game's constants in order; false at the first that fails.
bool Code_Constant_Prepare();
// The value of the last constant of that name, compared without regard to case; null when none.
const ScriptValue* Code_Constant_Find(const char* name);
// out := the index of the first asset table that knows the exact name, else a copy of the last
// constant of exactly that name; false with out real -1 when nothing knows it.
bool Code_Constant_ResolveName(const char* name, ScriptValue* out);
// Releases every value and frees the table: the table at process start.
void Code_Constant_FreeAll();

int32_t Code_Constant_Count();
// The name of entry i (0 to count - 1), or null.
const char* Code_Constant_NameAt(int32_t index);
// The value of entry i (0 to count - 1), or null.
const ScriptValue* Code_Constant_ValueAt(int32_t index);
