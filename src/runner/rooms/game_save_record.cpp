/*
 * Turns the running game into one sequential record and back again. Writing walks the game state,
 * globals, kept rooms and virtual buttons in a fixed order, and the reading helpers take the items
 * back in that order, so a change on one side needs the same change on the other. Loading goes
 * through GameSave_Stage, which builds rooms and instances apart from the running game, then
 * GameSave_Apply, which tears the running game down and moves them in. The ok flag of SaveRecordIn
 * carries a failure out of the nested reads.
 */
#include "runner/rooms/game_save_record.h"

#include <string>

#include "core/byte_stream.h"
#include "core/save_record.h"
#include "core/counted_string.h"
#include "core/error_report.h"
#include "core/game_state.h"
#include "core/global_variables.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/instance_queue.h"
#include "runner/rooms/presentation_fit.h"
#include "runner/input/virtual_buttons.h"
#include "runner/instances/instance_lifecycle.h"
#include "runner/instances/instance_save.h"
#include "runner/load/load_state.h"
#include "runner/objects/game_object.h"
#include "runner/objects/object_table.h"
#include "runner/rooms/room.h"
#include "runner/rooms/room_layer_service.h"
#include "runner/rooms/room_table.h"
#include "runner/rooms/rooms_state.h"

namespace {

// ---- writing ----

void PutFlag(SaveRecordWriter& s, bool v) { s.PutS32(v ? 1 : 0); }
const char* TextOf(const CountedString* record) { return record != nullptr ? record->text : nullptr; }

// The items carry no names or tags, so ReadBackground must mirror this order and these item kinds
// exactly.
void WriteBackground(SaveRecordWriter& s, const RoomBackground& b)
{
    PutFlag(s, b.visible);
    PutFlag(s, b.foreground);
    s.PutS32(b.backgroundIndex);
    s.PutF32(b.x);
    s.PutF32(b.y);
    PutFlag(s, b.tileHorizontal);
    PutFlag(s, b.tileVertical);
    s.PutF32(b.hspeed);
    s.PutF32(b.vspeed);
    s.PutF32(b.xscale);
    s.PutF32(b.yscale);
    s.PutS32(b.blend);
    s.PutF32(b.alpha);
}

// Fractions of the rectangle are lost in a save: a viewX of 10.75 is stored as 10 and one of
// -10.75 as -10, and ReadView turns them back into whole floats. The angle keeps its fraction.
void WriteView(SaveRecordWriter& s, const RoomView& v)
{
    PutFlag(s, v.visible);
    // The view's rectangle is stored truncated towards zero.
    for (float value : {v.viewX, v.viewY, v.viewWidth, v.viewHeight}) s.PutS32(Float_TruncateToInt32(value));
    for (int32_t value : {v.portX, v.portY, v.portWidth, v.portHeight}) s.PutS32(value);
    s.PutF32(v.angle);
    for (int32_t value : {v.hborder, v.vborder, v.hspeed, v.vspeed, v.followObject, v.surfaceId}) s.PutS32(value);
}

void WriteTile(SaveRecordWriter& s, const RoomTile& t)
{
    s.PutF32(t.x);
    s.PutF32(t.y);
    for (int32_t value : {t.backgroundIndex, t.left, t.top, t.width, t.height}) s.PutS32(value);
    s.PutF32(t.depth);
    s.PutS32(t.id);
    s.PutF32(t.xscale);
    s.PutF32(t.yscale);
    s.PutS32(t.blend);
    s.PutF32(t.alpha);
    PutFlag(s, t.visible);
}

void WriteInstances(SaveRecordWriter& s, const InstanceList& list)
{
    // The count comes first because ReadInstances loops by it, while the writing loop follows the
    // links. The two must agree, or the reader would take the next section for instances.
    s.PutS32(list.count);
    for (CInstance* instance = list.first; instance != nullptr; instance = instance->next) Instance_Save(*instance, s);
}

void WriteRoom(SaveRecordWriter& s, CGameRoom& room)
{
    if (room.physicsEnabled)
        Error_ReportRuntime("ERROR: game_save unavailable for rooms using physics", true);
    s.PutText(room.caption);
    s.PutS32(room.width);
    s.PutS32(room.height);
    s.PutS32(room.speed);
    PutFlag(s, room.persistent);
    s.PutU32(uint32_t(room.colour));
    PutFlag(s, room.showColour);
    // Written to keep its place in the record, though ReadRoom discards it and keeps the
    // template's code.
    s.PutText(room.creationCodeText);
    for (const RoomBackground& background : room.backgrounds) WriteBackground(s, background);
    PutFlag(s, room.viewsEnabled);
    for (const RoomView& view : room.views) WriteView(s, view);
    s.PutS32(int32_t(room.tiles.size()));
    for (const RoomTile& tile : room.tiles) WriteTile(s, tile);
    // The active list goes before the deactivated one. ReadRoom tells them apart by this order
    // alone.
    WriteInstances(s, room.activeInstances);
    WriteInstances(s, room.deactivatedInstances);
}

// ---- reading ----

// Fixed bytes of the records, for counts read ahead of them.
constexpr int64_t kTileRecordBytes = 14 * 4;

void ReadBackground(SaveRecordIn& r, RoomBackground& b)
{
    b.visible = r.Flag();
    b.foreground = r.Flag();
    b.backgroundIndex = r.S32();
    b.x = r.F32();
    b.y = r.F32();
    b.tileHorizontal = r.Flag();
    b.tileVertical = r.Flag();
    b.hspeed = r.F32();
    b.vspeed = r.F32();
    b.xscale = r.F32();
    b.yscale = r.F32();
    b.blend = r.S32();
    b.alpha = r.F32();
}

void ReadView(SaveRecordIn& r, RoomView& v)
{
    v.visible = r.Flag();
    for (float* field : {&v.viewX, &v.viewY, &v.viewWidth, &v.viewHeight}) *field = float(r.S32());
    for (int32_t* field : {&v.portX, &v.portY, &v.portWidth, &v.portHeight}) *field = r.S32();
    v.angle = r.F32();
    for (int32_t* field : {&v.hborder, &v.vborder, &v.hspeed, &v.vspeed, &v.followObject, &v.surfaceId})
        *field = r.S32();
}

void ReadTile(SaveRecordIn& r, RoomTile& t)
{
    t.x = r.F32();
    t.y = r.F32();
    for (int32_t* field : {&t.backgroundIndex, &t.left, &t.top, &t.width, &t.height}) *field = r.S32();
    t.depth = r.F32();
    t.id = r.S32();
    t.xscale = r.F32();
    t.yscale = r.F32();
    t.blend = r.S32();
    t.alpha = r.F32();
    t.visible = r.Flag();
}

// Reads `count` instance records into new instances filed nowhere but the list. An instance
// deactivated or activated in the step of the save is still in the list it was in, with its new
// flag: it goes back there, and the next activation pass moves it.
void ReadInstances(SaveRecordIn& r, InstanceList& list, bool active)
{
    // The fixed part of an instance record is the least that each one can take, which lets the
    // count be checked against the bytes left before anything is created.
    const int32_t count = r.Count(kInstanceRecordFixedBytes);
    for (int32_t i = 0; i < count && r.ok; ++i) {
        CInstance* instance = Instance_Create(0.0f, 0.0f, 0, 0, false);
        // An instance of an object this game does not have is kept without one, as the instance
        // commands make one: nothing of an object happens to it.
        if (!Instance_Load(*instance, r.Reader(), false)) {
            // The instance is not in the list yet, so the room's cleanup would not reach it and it
            // has to be deleted here.
            Instance_Delete(instance);
            r.Fail();
            return;
        }
        // True when flag and list disagree: deactivated set in the active list, or clear in the
        // deactivated list. Only then is a walk of the instances needed to move it.
        if (instance->deactivated == active)
            InstanceQueue_RequestWalk();
        // The active list is rebuilt by depth. The deactivated list simply keeps the order of the
        // record.
        if (active)
            list.InsertByDepth(instance);
        else
            list.Append(instance);
    }
}

// The room record into a copy of the room's template (its layers, physics settings and shared
// creation code come from there).
bool ReadRoom(SaveRecordIn& r, CGameRoom& room, int32_t index)
{
    const CGameRoom* source = Room_Get(index);
    if (source == nullptr) return false;
    room.CopyFrom(source, false);
    // The template's tiles go, since the record holds the room's full set and the vector is later
    // sized to its count.
    room.tiles.clear();
    const std::string caption = r.Text();
    room.SetCaption(caption.c_str());
    room.width = r.S32();
    room.height = r.S32();
    room.speed = r.S32();
    room.persistent = r.Flag();
    room.colour = int32_t(r.U32());
    room.showColour = r.Flag();
    r.Text();  // the creation code is the template's
    for (RoomBackground& background : room.backgrounds) ReadBackground(r, background);
    room.viewsEnabled = r.Flag();
    for (RoomView& view : room.views) ReadView(r, view);
    // A tile record is 14 items of 4 bytes, 56 bytes in all, so 10 tiles need 560 bytes. Adding a
    // field to WriteTile means raising kTileRecordBytes as well.
    const int32_t tileCount = r.Count(kTileRecordBytes);
    room.tiles.resize(size_t(tileCount));
    for (RoomTile& tile : room.tiles) ReadTile(r, tile);
    ReadInstances(r, room.activeInstances, true);
    ReadInstances(r, room.deactivatedInstances, false);
    // A failure in any read above surfaces here. The half-filled room stays with the caller, which
    // owns it.
    return r.ok;
}

}  // namespace

// Everything Stage has read that Apply still has to put in place. Globals and virtual buttons are
// not here, because they are read straight into the running game.
struct StagedGame {
    int32_t gameId = 0;
    int32_t roomIndex = -1;
    int32_t pendingRoom = -1;
    int32_t transitionKind = 0;
    int32_t score = 0;
    bool showScore = false;
    bool captionChanged = false;
    std::string captionScore;
    int32_t lives = 0;
    bool showLives = false;
    std::string captionLives;
    double health = 0;
    bool showHealth = false;
    std::string captionHealth;
    int32_t cursorSprite = -1;
    int32_t stepCounter = 0;
    bool drawEnabled = true;
    int32_t lastInstanceId = 0;
    int32_t lastTileId = 0;
    std::vector<CGameRoom*> rooms;   // owned until applied

    ~StagedGame()
    {
        // Empty slots are null, and deleting null does nothing. After Apply the vector is empty,
        // so the rooms now in play are not deleted.
        for (CGameRoom* room : rooms) delete room;
    }
};

// Defined here because the header only declares StagedGame, and a delete needs the complete type
// to run its destructor.
void StagedGameDeleter::operator()(StagedGame* staged) const { delete staged; }

void GameSave_WriteRecord(SaveRecordWriter& s)
{
    const GameState& g = GameState_Get();
    const RoomsState& rooms = RoomsState_Get();
    s.PutS32(kGameSaveMark);
    s.PutS32(g.gameId);
    s.PutS32(rooms.currentRoomIndex);
    s.PutS32(g.pendingRoomChange);
    s.PutS32(g.transitionKind);
    s.PutS32(g.score);
    PutFlag(s, g.showScore);
    PutFlag(s, g.captionChanged);
    s.PutText(TextOf(g.captionScore));
    s.PutS32(g.lives);
    PutFlag(s, g.showLives);
    s.PutText(TextOf(g.captionLives));
    s.PutF64(g.health);
    PutFlag(s, g.showHealth);
    s.PutText(TextOf(g.captionHealth));
    s.PutS32(g.cursorSprite);
    s.PutS32(g.stepCounter);
    PutFlag(s, g.drawEnabled);

    GlobalVar_SaveToBuffer(s);

    // The position in keptRooms is the room index, so empty slots are written too. Slots of room,
    // null, room become flag 1 and a record, flag 0, flag 1 and a record.
    s.PutS32(int32_t(rooms.keptRooms.size()));
    s.PutS32(LoadState_Get().header.lastInstanceId);
    s.PutS32(LoadState_Get().header.lastTileId);
    for (CGameRoom* room : rooms.keptRooms) {
        PutFlag(s, room != nullptr);
        if (room != nullptr) WriteRoom(s, *room);
    }

    IO_WriteVirtualButtons(s);
}

StagedGamePtr GameSave_Stage(SaveRecordReader& reader)
{
    const int64_t start = reader.ReadPlace();
    // Each refusal goes through here, so the reader is back at the start of the record whichever
    // check failed. The staged game is freed as the function returns.
    auto refuse = [&] {
        reader.ReturnTo(start);
        return StagedGamePtr();
    };
    SaveRecordIn r(reader);
    StagedGamePtr staged(new StagedGame);
    StagedGame& g = *staged;
    if (r.S32() != kGameSaveMark) return refuse();
    g.gameId = r.S32();
    if (!r.ok) return refuse();
    g.roomIndex = r.S32();
    g.pendingRoom = r.S32();
    g.transitionKind = r.S32();
    g.score = r.S32();
    g.showScore = r.Flag();
    g.captionChanged = r.Flag();
    g.captionScore = r.Text();
    g.lives = r.S32();
    g.showLives = r.Flag();
    g.captionLives = r.Text();
    g.health = r.F64();
    g.showHealth = r.Flag();
    g.captionHealth = r.Text();
    g.cursorSprite = r.S32();
    g.stepCounter = r.S32();
    g.drawEnabled = r.Flag();
    // Last check before the running game is touched: up to here a refusal has no globals to put
    // back.
    if (!r.ok) return refuse();

    // The globals are read in place; the values they had are kept to be put back should any later
    // part of the record fail.
    CByteStream previousGlobals;
    GlobalVar_SaveToBuffer(previousGlobals);
    if (!GlobalVar_LoadFromBuffer(reader)) return refuse();
    auto restoreGlobals = [&previousGlobals] {
        // Saving left the position at the end of the stream, so it must go back to 0 before the
        // old values can be read.
        previousGlobals.SetPosition(0);
        GlobalVar_LoadFromBuffer(previousGlobals);
    };

    // Each slot takes at least its present flag.
    const int32_t slotCount = r.Count(4);
    g.lastInstanceId = r.S32();
    g.lastTileId = r.S32();
    // Slot i is read as room i, so more slots than the game has rooms cannot be matched to
    // templates. Fewer are accepted.
    if (r.ok && slotCount > Room_Count()) r.Fail();
    for (int32_t i = 0; i < slotCount && r.ok; ++i) {
        // The slot is added before its flag is read, so an absent room still takes up its index.
        g.rooms.push_back(nullptr);
        if (!r.Flag() || !r.ok) continue;
        // The room goes into the vector before it is read, so the staged game frees it if ReadRoom
        // fails halfway.
        g.rooms.back() = new CGameRoom();
        if (!ReadRoom(r, *g.rooms.back(), i)) r.Fail();
    }
    // Apply indexes keptRooms with roomIndex unchecked and dereferences the result, so the index
    // must be in range and its slot filled. With 3 slots, index 3 or -1 is refused, and so is
    // index 1 when slot 1 is empty.
    const bool currentSaved = g.roomIndex >= 0 && g.roomIndex < int32_t(g.rooms.size()) && g.rooms[size_t(g.roomIndex)];
    // The virtual buttons are read last, and only if the other tests pass, because this path puts
    // back the globals but not the buttons.
    if (!r.ok || !currentSaved || !IO_ReadVirtualButtons(reader)) {
        restoreGlobals();
        return refuse();
    }
    return staged;
}

void GameSave_Apply(StagedGamePtr staged)
{
    StagedGame& g = *staged;
    RoomsState& rooms = RoomsState_Get();
    if (CGameRoom* current = GameState_Get().currentRoom) {
        // The old instances go first, while their room still exists, then the object lists and the
        // id map that refer to them.
        current->ClearActiveInstances();
        current->ClearDeactivatedInstances();
    }
    Object_ClearInstanceLists();
    InstanceIdMap.Clear(InstanceDispose::None);
    // The current room may be one of the kept rooms deleted next, so the pointer is cleared before
    // it can dangle.
    GameState_SetCurrentRoom(nullptr);
    for (CGameRoom* kept : rooms.keptRooms) delete kept;
    rooms.keptRooms = std::move(g.rooms);
    // Ownership has passed to keptRooms. Clearing makes sure the staged game's destructor finds no
    // room to delete, as a moved-from vector is not promised to be empty.
    g.rooms.clear();

    LoadState_Get().header.lastInstanceId = g.lastInstanceId;
    LoadState_Get().header.lastTileId = g.lastTileId;
    rooms.currentRoomIndex = g.roomIndex;
    GameState_Get().pendingRoomChange = g.pendingRoom;
    CGameRoom* room = rooms.keptRooms[size_t(g.roomIndex)];
    GameState_SetCurrentRoom(room);
    for (CInstance* instance = room->activeInstances.first; instance != nullptr; instance = instance->next) {
        // An instance whose object this game lacks has a null object. It still gets its id and its
        // layer place.
        if (instance->object != nullptr) instance->object->AddInstance(instance);
        InstanceIdMap.Insert(instance->id, instance);
        RoomLayers().PlaceInstance(*room, instance);
    }
    // Deactivated instances can be found by id and have a layer place, but they are not entered in
    // their object's list.
    for (CInstance* instance = room->deactivatedInstances.first; instance != nullptr; instance = instance->next) {
        InstanceIdMap.Insert(instance->id, instance);
        RoomLayers().PlaceInstance(*room, instance);
    }

    GameState& state = GameState_Get();
    state.gameId = g.gameId;
    state.transitionKind = g.transitionKind;
    state.score = g.score;
    state.showScore = g.showScore;
    state.captionChanged = g.captionChanged;
    // The old caption is released before its pointer is overwritten, otherwise the reference would
    // be lost. The same goes for the two captions below.
    CountedString_SafeRelease(state.captionScore);
    state.captionScore = new CountedString(g.captionScore.c_str());
    state.lives = g.lives;
    state.showLives = g.showLives;
    CountedString_SafeRelease(state.captionLives);
    state.captionLives = new CountedString(g.captionLives.c_str());
    state.health = g.health;
    state.showHealth = g.showHealth;
    CountedString_SafeRelease(state.captionHealth);
    state.captionHealth = new CountedString(g.captionHealth.c_str());
    state.cursorSprite = g.cursorSprite;
    state.stepCounter = g.stepCounter;
    state.drawEnabled = g.drawEnabled;
    // Comes after the staged room has become the current one, so the window is fitted to the
    // loaded room and not the old one.
    Window_FitToRoom();
}
