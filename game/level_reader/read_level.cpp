// level_controller_read_level(wall_list): builds a level's contents from the INI text in the level
// controller's temp_ini. For every layer k and group g below max_layers it reads, in this order, the
// walls, the enemies, the up, down, left and right triangles and the path of (k, g); each becomes
// one record in the lists of the layer's wall controller, made the first time a count of the layer
// is not zero. A few wall types create their instance at once instead. The numbers passed to
// SetLine are the script's source lines, which error reports show.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "core/console.h"
#include "core/instance.h"
#include "core/value_convert.h"
#include "core/instance_id_map.h"
#include "core/variable_access.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/level_reader/records_readable.h"
#include "io/ini_builtins.h"
#include "library/ds_list.h"
#include "library/ds_native.h"

namespace {

namespace slot = instance_slot;
namespace fn = game_function;

constexpr const char* kEntryName = "ksl_Script_level_controller_read_level";

// A level reads no more records of any kind than its text holds keys for and a margin past them
// (records_readable.h): a damaged or hand-made count far past them (1e9) would otherwise fill the
// room and memory with items of no record. Every level the editors save reads whole, a count a
// little past its keys reads the missing records with their defaults; the items past the bound are
// not read, with one line in the debug output.
// The groups a layer's look ahead reads the counts of (a layer has 16).
constexpr double kMostGroupsLookedAhead = 64.0;
// The controller's lists a record goes into.
constexpr int32_t kRecordLists[] = {slot::xx,      slot::qm,    slot::draw,  slot::spawned,      slot::painted,
                                    slot::wall_type, slot::outline, slot::group, slot::subgroup_bool};

// The order in which a short wall entry appends to the lists: the types 8, 9, 11 and 12 append
// `painted` after `outline`, the types 13, 14, 16 and 18 right after `draw`.
enum class PaintedAt { AfterOutline, AfterDraw };

class LevelRead {
public:
    LevelRead(CInstance* self, CInstance* other, const ScriptValue& layers)
        : m_code(self, other, kEntryName), m_layers(layers)
    {
    }

    void Run()
    {
        Line(2);
        m_outline = Global_Real(global_slot::outline_walls);
        Line(3);
        OpenLevelText();
        m_recordsHeld = Level_RecordsReadable();
        Line(4);
        Set(slot::k, 0.0);
        while (Real_Less(Get(slot::k), Get(slot::max_layers))) {
            Line(5);
            Set(slot::g, 0.0);
            while (Real_Less(Get(slot::g), Get(slot::max_layers))) {
                ReadWalls();
                ReadEnemies();
                ReadTriangles(kUp);
                ReadTriangles(kDown);
                ReadTriangles(kLeft);
                ReadTriangles(kRight);
                ReadPath();
                Line(5);
                Set(slot::g, Get(slot::g) + 1.0);
            }
            Line(4);
            Set(slot::k, Get(slot::k) + 1.0);
        }
        ReportTotalCut();
        Line(383);
        CloseLevelText();
    }

private:
    // One triangle direction: the texts it reads, its count variable, its stored code and the
    // first source line of its section.
    struct Triangles {
        int32_t countSlot;
        const char* countSection;
        const char* countPrefix;
        const char* xSection;
        const char* ySection;
        const char* flagSection;
        const char* masterSection;
        double code;
        int32_t firstLine;
    };
    static constexpr Triangles kUp{slot::max_tri_up, "max triangle vert", "max tri up ", "x tri up ", "y tri up ",
                                   "tri subgroup ", "tri subgroup master ", 3.0, 250};
    static constexpr Triangles kDown{slot::max_tri_down, "max triangle vert", "max tri down ", "x tri down ",
                                     "y tri down ", "tri subgroup ", "tri subgroup master ", 4.0, 276};
    static constexpr Triangles kLeft{slot::max_tri_left, "max triangle hor", "max tri left ", "x tri left ",
                                     "y tri left ", "tri90 subgroup ", "tri90 subgroup master ", 5.0, 302};
    static constexpr Triangles kRight{slot::max_tri_right, "max triangle hor", "max tri right ", "x tri right ",
                                      "y tri right ", "tri90 subgroup ", "tri90 subgroup master ", 6.0, 328};

    void Line(int32_t line) { m_code.Line(line); }
    // The item loop's test: i below the count (through the epsilon) and an item left of the
    // records the level's text can hold (taken when the loop goes on).
    bool MoreItems(int32_t countSlot)
    {
        const double index = Get(slot::i);
        return Real_Less(index, Get(countSlot)) && TakeItem();
    }
    bool TakeItem()
    {
        if (m_itemsRead >= m_recordsHeld) return false;
        m_itemsRead += 1.0;
        return true;
    }
    // Counts the items a count asks for against the level's total, and gives a line in the debug
    // output for a count past the records the text can hold (the items past them are not read).
    void TallyCount(const char* countPrefix, int32_t countSlot)
    {
        const double count = Get(countSlot);
        // An infinite count asks for more than any text holds.
        if (count > 0.0) m_itemsAsked += std::isfinite(count) ? std::ceil(count) : m_recordsHeld + 1.0;
        // Once the records are all read, the level's total tells of the counts past them.
        if (!Real_Above(count, m_recordsHeld - m_itemsRead) || m_itemsRead >= m_recordsHeld) return;
        ReleaseConsole.Output("level_controller_read_level: \"%s\" is %g; only %g are read (the level's text holds keys "
                              "for fewer records)\n",
                              Section(countPrefix).c_str(), count, m_recordsHeld - m_itemsRead);
    }
    // A line in the debug output when the level's counts ask for more items than the level reads.
    void ReportTotalCut()
    {
        if (m_itemsAsked <= m_recordsHeld) return;
        ReleaseConsole.Output("level_controller_read_level: the level's counts come to %.0f items; only the first %.0f are read "
                              "(the level's text holds keys for fewer records)\n",
                              m_itemsAsked, m_recordsHeld);
    }
    // The controller's own variables, each found once: a level reads the loop counters and the
    // item's values some twenty times a record, and each search of the instance's variables costs
    // more than the read. A variable's cell stays where it is while its instance lives.
    ScriptValue& Var(int32_t variable)
    {
        KnownCell& known = m_known[uint32_t(variable) % kKnownCells];
        if (known.cell == nullptr || known.variable != variable) known = {variable, &m_code.Var(variable)};
        return *known.cell;
    }
    double Get(int32_t variable) { return Cell_Real(Var(variable)); }
    void Set(int32_t variable, double value) { Cell_Set(Var(variable), value); }
    double Element(int32_t array, double index) { return Cell_ElementReal(Var(array), ::Element(index)); }
    void SetElement(int32_t array, double index, double value) { Cell_SetElement(Var(array), ::Element(index), value); }
    double Controller() { return Element(slot::current_wall, Get(slot::k)); }
    // The instance the layer's controller target names while the reader holds it: looked up once,
    // and again after every instance the reader creates (a create event may destroy one; nothing
    // else the reader runs can). Null for a target that names no live instance by its id, which
    // goes through the target functions as before.
    CInstance* ControllerInstance()
    {
        const double target = Controller();
        if (!m_controllerKnown || !SameBits(target, m_controllerTarget)) {
            const int32_t id = Real_TruncateToInt32(target);
            CInstance* instance = id >= kFirstInstanceId ? Instance_FindById(id) : nullptr;
            m_controller = instance != nullptr && !instance->markedForDestruction ? instance : nullptr;
            m_controllerTarget = target;
            m_controllerKnown = true;
            for (KnownCell& known : m_controllerCells) known = {};
        }
        return m_controller;
    }
    ScriptValue& ControllerCell(CInstance* controller, int32_t variable)
    {
        KnownCell& known = m_controllerCells[uint32_t(variable) % kKnownCells];
        if (known.cell == nullptr || known.variable != variable) known = {variable, &Self_Cell(controller, variable)};
        return *known.cell;
    }
    // prefix + string(k) + "," + string(g), in a buffer kept for the next name: a level reads a
    // million of them. The text of k and g is made again only when their values change.
    const std::string& Section(const char* prefix)
    {
        FollowGroup();
        m_section.assign(prefix).append(m_groupSuffix);
        return m_section;
    }
    void FollowGroup()
    {
        const double k = Get(slot::k), g = Get(slot::g);
        if (!m_groupKnown || !SameBits(k, m_groupK) || !SameBits(g, m_groupG)) {
            m_groupSuffix = Game_NumberText(k) + "," + Game_NumberText(g);
            m_groupK = k;
            m_groupG = g;
            m_groupKnown = true;
            ForgetGroupValues();
        }
    }
    static bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
    static double IniReal(const std::string& section, const std::string& key, double fallback)
    {
        return ini_read_real_typed(section.c_str(), key.c_str(), fallback);
    }
    static double IniReal(const std::string& section, const char* key, double fallback)
    {
        return ini_read_real_typed(section.c_str(), key, fallback);
    }
    static double IniReal(const char* section, const std::string& key, double fallback)
    {
        return ini_read_real_typed(section, key.c_str(), fallback);
    }
    // A group's settings are read again for every record of the group: each is read from the text
    // once while k and g stay and no instance is created (only a created instance's events could
    // change the open text). With no text open every read goes through, to be reported.
    double GroupValue(const char* prefix)
    {
        if (Ini_OpenFile() == nullptr) return IniReal(Section(prefix), "0", 0.0);
        FollowGroup();
        for (int32_t i = 0; i < m_groupValueCount; ++i) {
            if (m_groupValues[i].prefix == prefix) return m_groupValues[i].value;
        }
        const double value = IniReal(Section(prefix), "0", 0.0);
        if (m_groupValueCount < kGroupValuesKept) m_groupValues[m_groupValueCount++] = {prefix, value};
        return value;
    }
    void ForgetGroupValues() { m_groupValueCount = 0; }
    // The key is built before the section, as the script does.
    double ItemValue(const char* prefix, double fallback)
    {
        const std::string& key = ItemKey();
        return IniReal(Section(prefix), key, fallback);
    }
    // string(i), made again only when i changes: a record reads two or three values under it.
    const std::string& ItemKey()
    {
        const double i = Get(slot::i);
        if (!m_itemKnown || !SameBits(i, m_item)) {
            m_itemKey = Game_NumberText(i);
            m_item = i;
            m_itemKnown = true;
        }
        return m_itemKey;
    }

    void AddToList(const ScriptValue& list, double value) { m_code.ListAdd(list, value); }
    // The controller's list is fetched before the value is formed. Each statement holds the list it
    // read last: where the controller names no instance nothing is read, and the statement passes what
    // it held from its previous run (undefined on its first, which the list's add refuses).
    template <typename MakeValue>
    void Append(int32_t line, int32_t list, MakeValue value)
    {
        Line(line);
        HeldValue& held = HeldList(line);
        if (CInstance* controller = ControllerInstance()) {
            // Reading the list's index changes nothing, so it is read where it is used.
            const double formed = value();
            const ScriptValue& cell = ControllerCell(controller, list);
            held = HeldValue(cell);
            AddToList(cell, formed);
            return;
        }
        Variable_GetSlotOnTarget(Real_TruncateToInt32(Controller()), list, NoArrayIndex, &held.value);
        AddToList(held.value, value());
    }
    HeldValue& HeldList(int32_t line) { return m_heldLists[size_t(line) % kScriptLines]; }
    void Append(int32_t line, int32_t list, double value)
    {
        Append(line, list, [value] { return value; });
    }
    // The value is read first, then the controller is looked up and element g written.
    void SetGroupElement(int32_t line, int32_t array, double value)
    {
        Line(line);
        if (CInstance* controller = ControllerInstance())
            Cell_SetElement(ControllerCell(controller, array), ::Element(Get(slot::g)), value);
        else
            Target_SetReal(Controller(), array, value, ::Element(Get(slot::g)));
    }
    void CountRecord(int32_t line)
    {
        Line(line);
        if (CInstance* controller = ControllerInstance()) {
            // num++ on the count itself: an integer count keeps its kind, and a count that is no
            // number is reported by the operator and left as it is.
            HeldValue old;
            ControllerCell(controller, slot::num).PostIncrement(old.value);
        } else {
            Target_AddReal(Controller(), slot::num, 1.0);
        }
    }
    double CreateAt(double x, double y, int32_t object)
    {
        m_controllerKnown = false;
        ForgetGroupValues();
        return m_code.Call(fn::instance_create, x, y, object).Real();
    }
    void Create(int32_t line, int32_t object)
    {
        Line(line);
        CreateAt(Get(slot::xx), Get(slot::qm), object);
    }

    void OpenLevelText() { m_code.Call(fn::ini_open_from_string, Var(slot::temp_ini)); }
    // ini_close(), its result (the whole level's text again) not used.
    void CloseLevelText() { ini_close_typed(); }

    // A section's count, and the layer set-up: the first count of a layer that is not zero gives it
    // its wall controller, reads its room type and lists the layer in argument0.
    double ReadCount(int32_t countSlot, const char* countSection, const char* countPrefix, int32_t firstLine)
    {
        Line(firstLine);
        Set(countSlot, IniReal(countSection, Section(countPrefix), 0.0));
        Line(firstLine + 1);
        if (!Real_IsZero(Get(countSlot)) && !Real_IsTrue(Element(slot::wall_check, Get(slot::k)))) {
            Line(firstLine + 2);
            if (!Real_Equal(Controller(), game_object::obj_wall_controller)) {
                Line(firstLine + 3);
                const double id = CreateAt(m_code.self->x, m_code.self->y, game_object::obj_wall_controller);
                SetElement(slot::current_wall, Get(slot::k), id);
                Line(firstLine + 4);
                const double roomType = IniReal("room type " + Game_NumberText(Get(slot::k)), "0", 0.0);
                Target_SetReal(Controller(), slot::room_type, roomType);
                ReserveLayerRecords();
            }
            Line(firstLine + 6);
            SetElement(slot::wall_check, Get(slot::k), 1.0);
            Line(firstLine + 7);
            AddToList(m_layers, Get(slot::k));
        }
        return Get(countSlot);
    }

    // Room in a new controller's record lists for every record the layer's counts allow, so that
    // they are not copied as they grow (a full layer holds some 84,000 records). A look ahead at the
    // counts only: it reads nothing the reading would not, changes nothing a script sees, and reads
    // only from an open text (a read with none would be reported). Walls of the kinds that make an
    // instance instead take room they do not use.
    void ReserveLayerRecords()
    {
        CInstance* controller = ControllerInstance();
        if (controller == nullptr || Ini_OpenFile() == nullptr) return;
        const struct {
            const char* section;
            const char* prefix;
            double most;
        } counts[] = {
            {"max wall", "max wall ", m_recordsHeld},
            {"max enemy", "max enemy ", m_recordsHeld},
            {kUp.countSection, kUp.countPrefix, m_recordsHeld},
            {kDown.countSection, kDown.countPrefix, m_recordsHeld},
            {kLeft.countSection, kLeft.countPrefix, m_recordsHeld},
            {kRight.countSection, kRight.countPrefix, m_recordsHeld},
            {"max path", "max path ", 1.0},
        };
        const std::string layer = Game_NumberText(Get(slot::k)) + ",";
        double records = 0.0;
        for (double g = 0.0; Real_Less(g, Get(slot::max_layers)) && g < kMostGroupsLookedAhead; g += 1.0) {
            const std::string group = layer + Game_NumberText(g);
            for (const auto& count : counts) {
                const double items = IniReal(count.section, count.prefix + group, 0.0);
                if (items > 0.0) records += std::ceil(std::min(items, count.most));
            }
        }
        records = std::min(records, m_recordsHeld - m_itemsRead);
        for (const int32_t list : kRecordLists) {
            if (CDS_List* held = DsList_Find(ControllerCell(controller, list)))
                held->Reserve(held->GetLength() + int32_t(records));
        }
    }

    void ReadWalls()
    {
        ReadCount(slot::max_wall, "max wall", "max wall ", 6);
        Line(15);
        if (Real_IsZero(Get(slot::max_wall))) return;
        TallyCount("max wall ", slot::max_wall);
        Line(16);
        Set(slot::i, 0.0);
        while (MoreItems(slot::max_wall)) {
            Line(17);
            Set(slot::xx, ItemValue("x wall ", 0.0));
            Line(18);
            Set(slot::qm, ItemValue("y wall ", 0.0));
            Line(19);
            Set(slot::wall_type, ItemValue("wall type ", 7.0));
            PlaceWall();
            Line(16);
            Set(slot::i, Get(slot::i) + 1.0);
        }
    }

    void PlaceWall()
    {
        Line(20);
        if (Real_IsZero(Get(slot::wall_type))) FullWallEntry(21, false);
        Line(40);
        if (Real_Less(Get(slot::wall_type), 3.0) && !Real_IsZero(Get(slot::wall_type))) FullWallEntry(41, true);
        Line(60);
        if (!Real_Above(Get(slot::wall_type), 2.0)) return;
        Line(61);
        switch (Real_TruncateToInt32(Get(slot::wall_type))) {
        case 5:
            Create(63, game_object::obj_player);
            break;
        case 6:
            Create(66, game_object::obj_gelShape_2);
            Line(67);
            Cell_Set(Global_Cell(global_slot::hard_mode), 1.0);
            break;
        case 7:
            Line(70);
            if (!Real_IsTrue(Global_Real(global_slot::hard_mode)) && !Real_IsTrue(Global_Real(global_slot::coop_mode))) {
                Create(71, game_object::obj_ghostbody_powerup);
                break;
            }
            Line(73);
            if (!Real_IsTrue(Global_Real(global_slot::ghost_spawn_swap))) Create(74, game_object::obj_gelShape_2);
            break;
        case 8:
            Line(79);
            if (Real_IsZero(Get(slot::k))) ShortWallEntry(80, PaintedAt::AfterOutline, 30.0, false);
            else ShortWallEntry(92, PaintedAt::AfterOutline, 0.0, false);
            break;
        case 9: ShortWallEntry(106, PaintedAt::AfterOutline, 0.0, true); break;
        case 10: {
            Line(119);
            const double room = m_code.BuiltinReal(game_variable::room);
            if (Real_Equal(room, game_room::room_trapped1) || Real_Equal(room, game_room::room_level_editor_build))
                Create(120, game_object::obj_camera_zoomout);
            else
                Create(122, game_object::obj_camera_1280to1920_multi);
            Line(124);
            Target_AddReal(Controller(), slot::active_walls, 1.0);
            break;
        }
        case 11: ShortWallEntry(127, PaintedAt::AfterOutline, 0.0, true); break;
        case 12: ShortWallEntry(140, PaintedAt::AfterOutline, 0.0, true); break;
        case 13: ShortWallEntry(153, PaintedAt::AfterDraw, 0.0, true); break;
        case 14: ShortWallEntry(166, PaintedAt::AfterDraw, 0.0, true); break;
        case 15:
            Create(179, game_object::obj_lethal_circle);
            break;
        case 16: ShortWallEntry(182, PaintedAt::AfterDraw, 0.0, true); break;
        case 17:
            Line(195);
            if (Real_TruncateToInt32(Global_Real(global_slot::hard_mode)) > 0 ||
                Real_TruncateToInt32(Global_Real(global_slot::coop_mode)) > 0)
                Create(196, game_object::obj_gelShape_2);
            break;
        case 18: ShortWallEntry(200, PaintedAt::AfterDraw, 0.0, true); break;
        default:
            break;
        }
    }

    // The wall entry of wall type 0 (code 33) and of the other types below 3 (the type read again),
    // with all seven group settings.
    void FullWallEntry(int32_t firstLine, bool storesOwnType)
    {
        Append(firstLine, slot::xx, Get(slot::xx));
        Append(firstLine + 1, slot::qm, Get(slot::qm));
        Append(firstLine + 2, slot::draw, 0.0);
        Append(firstLine + 3, slot::spawned, 0.0);
        Append(firstLine + 4, slot::painted, 0.0);
        if (storesOwnType) Append(firstLine + 5, slot::wall_type, [this] { return ItemValue("wall type ", 7.0); });
        else Append(firstLine + 5, slot::wall_type, 33.0);
        Append(firstLine + 6, slot::outline, m_outline);
        Append(firstLine + 7, slot::group, Get(slot::g));
        Append(firstLine + 8, slot::subgroup_bool, [this] { return GroupValue("subgroup "); });
        const struct {
            int32_t array;
            const char* section;
        } settings[] = {
            {slot::group_subgroup_bool, "subgroup "},  {slot::group_master, "subgroup master "},
            {slot::group_anim_type, "wall animation type "}, {slot::group_delay_time, "wall delay "},
            {slot::group_delay_sound, "wall delay sound "}, {slot::group_leadup_time, "wall delay leadup "},
            {slot::group_leadup_sound, "wall delay leadup sound "},
        };
        int32_t line = firstLine + 9;
        for (const auto& setting : settings) {
            Line(line);
            SetGroupElement(line, setting.array, GroupValue(setting.section));
            ++line;
        }
        CountRecord(firstLine + 16);
    }

    // The wall entry of the types 8, 9, 11 to 14, 16 and 18: the type read again (plus `codeOffset`),
    // the group's subgroup flag (or 0) and its subgroup master only. Each list gets the same
    // value in either order; the order decides the lines.
    void ShortWallEntry(int32_t firstLine, PaintedAt paintedAt, double codeOffset, bool readsSubgroupFlag)
    {
        int32_t line = firstLine;
        Append(line++, slot::xx, Get(slot::xx));
        Append(line++, slot::qm, Get(slot::qm));
        Append(line++, slot::draw, 0.0);
        if (paintedAt == PaintedAt::AfterDraw) Append(line++, slot::painted, 0.0);
        Append(line++, slot::spawned, 0.0);
        Append(line++, slot::wall_type, [this, codeOffset] { return ItemValue("wall type ", 7.0) + codeOffset; });
        Append(line++, slot::outline, m_outline);
        if (paintedAt == PaintedAt::AfterOutline) Append(line++, slot::painted, 0.0);
        Append(line++, slot::group, Get(slot::g));
        if (readsSubgroupFlag) Append(line++, slot::subgroup_bool, [this] { return GroupValue("subgroup "); });
        else Append(line++, slot::subgroup_bool, 0.0);
        Line(line);
        SetGroupElement(line++, slot::group_master, GroupValue("subgroup master "));
        CountRecord(line);
    }

    void ReadEnemies()
    {
        ReadCount(slot::max_enemy, "max enemy", "max enemy ", 218);
        Line(227);
        if (Real_IsZero(Get(slot::max_enemy))) return;
        TallyCount("max enemy ", slot::max_enemy);
        Line(228);
        Set(slot::i, 0.0);
        while (MoreItems(slot::max_enemy)) {
            Line(229);
            Set(slot::xx, ItemValue("x enemy ", 0.0));
            Line(230);
            Set(slot::qm, ItemValue("y enemy ", 0.0));
            Line(231);
            Set(slot::wall_type, ItemValue("enemy type ", 7.0));
            Append(232, slot::xx, Get(slot::xx));
            Append(233, slot::qm, Get(slot::qm));
            Append(234, slot::spawned, 0.0);
            Append(235, slot::painted, 1.0);
            Append(236, slot::group, Get(slot::g));
            Append(237, slot::outline, m_outline);
            Append(238, slot::draw, 0.0);
            Line(239);
            if (Real_IsZero(Get(slot::g)))
                Append(240, slot::subgroup_bool, 0.0);
            else
                Append(242, slot::subgroup_bool, 1.0);
            Append(244, slot::wall_type, [this] { return ItemValue("enemy type ", 7.0) + 100.0; });
            CountRecord(245);
            SetGroupElement(246, slot::group_master, Get(slot::g));
            Line(228);
            Set(slot::i, Get(slot::i) + 1.0);
        }
    }

    void ReadTriangles(const Triangles& direction)
    {
        const int32_t first = direction.firstLine;
        ReadCount(direction.countSlot, direction.countSection, direction.countPrefix, first);
        TallyCount(direction.countPrefix, direction.countSlot);
        Line(first + 9);
        Set(slot::i, 0.0);
        while (MoreItems(direction.countSlot)) {
            Line(first + 10);
            Set(slot::xx, ItemValue(direction.xSection, 0.0));
            Line(first + 11);
            Set(slot::qm, ItemValue(direction.ySection, 0.0));
            Append(first + 12, slot::xx, Get(slot::xx));
            Append(first + 13, slot::qm, Get(slot::qm));
            Append(first + 14, slot::draw, 0.0);
            Append(first + 15, slot::spawned, 0.0);
            Append(first + 16, slot::painted, 0.0);
            Append(first + 17, slot::wall_type, direction.code);
            Append(first + 18, slot::outline, m_outline);
            Append(first + 19, slot::group, Get(slot::g));
            Append(first + 20, slot::subgroup_bool, [this, &direction] { return GroupValue(direction.flagSection); });
            Line(first + 21);
            SetGroupElement(first + 21, slot::group_subgroup_bool, GroupValue("subgroup "));
            Line(first + 22);
            SetGroupElement(first + 22, slot::group_master, GroupValue(direction.masterSection));
            CountRecord(first + 23);
            Line(first + 9);
            Set(slot::i, Get(slot::i) + 1.0);
        }
    }

    void ReadPath()
    {
        ReadCount(slot::max_path, "max path", "max path ", 355);
        Line(364);
        if (!Real_Above(Get(slot::max_path), 0.0)) return;
        m_itemsAsked += 1.0;
        if (!TakeItem()) return;
        Line(365);
        Set(slot::xx, GroupValue("x path "));
        Line(366);
        Set(slot::qm, GroupValue("y path "));
        Append(368, slot::xx, Get(slot::xx));
        Append(369, slot::qm, Get(slot::qm));
        Append(370, slot::spawned, 0.0);
        Append(371, slot::group, Get(slot::g));
        Append(372, slot::outline, m_outline);
        Append(373, slot::painted, 1.0);
        Append(374, slot::draw, 0.0);
        Append(375, slot::subgroup_bool, [this] { return GroupValue("path subgroup "); });
        Line(376);
        SetGroupElement(376, slot::group_master, GroupValue("path subgroup master "));
        Append(377, slot::wall_type, [this] { return IniReal(Section("path type "), "0", 7.0) + 50.0; });
        CountRecord(378);
    }

    struct KnownCell {
        int32_t variable = 0;
        ScriptValue* cell = nullptr;
    };
    static constexpr uint32_t kKnownCells = 64;
    struct GroupValueRead {
        const char* prefix;
        double value;
    };
    static constexpr int32_t kGroupValuesKept = 16;

    GameCode m_code;
    KnownCell m_known[kKnownCells];
    KnownCell m_controllerCells[kKnownCells];
    CInstance* m_controller = nullptr;
    double m_controllerTarget = 0.0;
    bool m_controllerKnown = false;
    const ScriptValue& m_layers;
    double m_outline = 0.0;
    std::string m_section;
    std::string m_groupSuffix;
    double m_groupK = 0.0;
    double m_groupG = 0.0;
    bool m_groupKnown = false;
    GroupValueRead m_groupValues[kGroupValuesKept] = {};
    std::string m_itemKey;
    double m_item = 0.0;
    bool m_itemKnown = false;
    int32_t m_groupValueCount = 0;
    // The list each statement read last, by its source line (the script has fewer lines).
    static constexpr size_t kScriptLines = 384;
    HeldValue m_heldLists[kScriptLines];
    // The items read so far, and those the counts asked for (each within its kind's bound).
    double m_recordsHeld = 0.0;   // the records the level's counts may read in all
    double m_itemsRead = 0.0;
    double m_itemsAsked = 0.0;
};

}  // namespace

void ksl_Script_level_controller_read_level(CInstance* self, CInstance* other, ScriptValue&, int32_t,
                                            ScriptValue** arguments)
{
    LevelRead(self, other, *arguments[0]).Run();
}
