#include "runner/rooms/game_save_record.h"

#include <bit>
#include <cstring>

#include "core/byte_stream.h"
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

void PutI32(CByteStream& s, int32_t v) { s.WriteInt32(v); }
void PutFlag(CByteStream& s, bool v) { s.WriteInt32(v ? 1 : 0); }
void PutF32(CByteStream& s, float v) { s.WriteInt32(std::bit_cast<int32_t>(v)); }
void PutF64(CByteStream& s, double v) { s.WriteInt64(std::bit_cast<int64_t>(v)); }
void PutText(CByteStream& s, const char* text)
{
    const char* t = text != nullptr ? text : "";
    s.Write(t, int64_t(std::strlen(t)) + 1);
}
const char* TextOf(const CountedString* record) { return record != nullptr ? record->text : nullptr; }

void WriteBackground(CByteStream& s, const RoomBackground& b)
{
    PutFlag(s, b.visible);
    PutFlag(s, b.foreground);
    PutI32(s, b.backgroundIndex);
    PutF32(s, b.x);
    PutF32(s, b.y);
    PutFlag(s, b.tileHorizontal);
    PutFlag(s, b.tileVertical);
    PutF32(s, b.hspeed);
    PutF32(s, b.vspeed);
    PutF32(s, b.xscale);
    PutF32(s, b.yscale);
    PutI32(s, b.blend);
    PutF32(s, b.alpha);
}

void WriteView(CByteStream& s, const RoomView& v)
{
    PutFlag(s, v.visible);
    // The view's rectangle is stored truncated towards zero.
    for (float value : {v.viewX, v.viewY, v.viewWidth, v.viewHeight}) PutI32(s, Float_TruncateToInt32(value));
    for (int32_t value : {v.portX, v.portY, v.portWidth, v.portHeight}) PutI32(s, value);
    PutF32(s, v.angle);
    for (int32_t value : {v.hborder, v.vborder, v.hspeed, v.vspeed, v.followObject, v.surfaceId}) PutI32(s, value);
}

void WriteTile(CByteStream& s, const RoomTile& t)
{
    PutF32(s, t.x);
    PutF32(s, t.y);
    for (int32_t value : {t.backgroundIndex, t.left, t.top, t.width, t.height}) PutI32(s, value);
    PutF32(s, t.depth);
    PutI32(s, t.id);
    PutF32(s, t.xscale);
    PutF32(s, t.yscale);
    PutI32(s, t.blend);
    PutF32(s, t.alpha);
    PutFlag(s, t.visible);
}

void WriteInstances(CByteStream& s, const InstanceList& list)
{
    PutI32(s, list.count);
    for (CInstance* instance = list.first; instance != nullptr; instance = instance->next) Instance_Save(*instance, s);
}

void WriteRoom(CByteStream& s, CGameRoom& room)
{
    if (room.physicsEnabled)
        Error_ReportRuntime("ERROR: game_save unavailable for rooms using physics", true);
    PutText(s, room.caption);
    PutI32(s, room.width);
    PutI32(s, room.height);
    PutI32(s, room.speed);
    PutFlag(s, room.persistent);
    PutI32(s, room.colour);
    PutFlag(s, room.showColour);
    PutText(s, room.creationCodeText);
    for (const RoomBackground& background : room.backgrounds) WriteBackground(s, background);
    PutFlag(s, room.viewsEnabled);
    for (const RoomView& view : room.views) WriteView(s, view);
    PutI32(s, int32_t(room.tiles.size()));
    for (const RoomTile& tile : room.tiles) WriteTile(s, tile);
    WriteInstances(s, room.activeInstances);
    WriteInstances(s, room.deactivatedInstances);
}

// ---- reading ----

// Reads that fail once the stream runs out: every later read answers 0 and `ok` stays false.
class Reader {
public:
    explicit Reader(CByteStream& stream) : m_stream(stream) {}

    bool ok = true;

    int64_t Remaining() const { return m_stream.GetSize() - m_stream.GetPosition(); }
    CByteStream& Stream() { return m_stream; }

    int32_t I32()
    {
        if (!ok || Remaining() < 4) return Fail(), 0;
        return m_stream.ReadInt32();
    }
    bool Flag() { return I32() != 0; }
    float F32() { return std::bit_cast<float>(I32()); }
    double F64()
    {
        if (!ok || Remaining() < 8) return Fail(), 0.0;
        return std::bit_cast<double>(m_stream.ReadInt64());
    }
    // The text up to its zero byte; fails when no zero byte follows.
    std::string Text()
    {
        if (!ok) return {};
        const int64_t at = m_stream.GetPosition();
        if (at < 0) return Fail(), std::string();
        const auto* bytes = reinterpret_cast<const char*>(m_stream.GetBuffer()) + at;
        const void* end = std::memchr(bytes, 0, size_t(Remaining()));
        if (end == nullptr) return Fail(), std::string();
        std::string text(bytes, static_cast<const char*>(end));
        m_stream.SetPosition(at + int64_t(text.size()) + 1);
        return text;
    }
    // A count that at least `bytesEach` bytes per item of what remains can hold.
    int32_t Count(int64_t bytesEach)
    {
        const int32_t count = I32();
        if (count < 0 || count > Remaining() / bytesEach) Fail();
        return ok ? count : 0;
    }
    void Fail() { ok = false; }

private:
    CByteStream& m_stream;
};

// Fixed bytes of the records, for counts read ahead of them.
constexpr int64_t kTileRecordBytes = 14 * 4;

void ReadBackground(Reader& r, RoomBackground& b)
{
    b.visible = r.Flag();
    b.foreground = r.Flag();
    b.backgroundIndex = r.I32();
    b.x = r.F32();
    b.y = r.F32();
    b.tileHorizontal = r.Flag();
    b.tileVertical = r.Flag();
    b.hspeed = r.F32();
    b.vspeed = r.F32();
    b.xscale = r.F32();
    b.yscale = r.F32();
    b.blend = r.I32();
    b.alpha = r.F32();
}

void ReadView(Reader& r, RoomView& v)
{
    v.visible = r.Flag();
    for (float* field : {&v.viewX, &v.viewY, &v.viewWidth, &v.viewHeight}) *field = float(r.I32());
    for (int32_t* field : {&v.portX, &v.portY, &v.portWidth, &v.portHeight}) *field = r.I32();
    v.angle = r.F32();
    for (int32_t* field : {&v.hborder, &v.vborder, &v.hspeed, &v.vspeed, &v.followObject, &v.surfaceId})
        *field = r.I32();
}

void ReadTile(Reader& r, RoomTile& t)
{
    t.x = r.F32();
    t.y = r.F32();
    for (int32_t* field : {&t.backgroundIndex, &t.left, &t.top, &t.width, &t.height}) *field = r.I32();
    t.depth = r.F32();
    t.id = r.I32();
    t.xscale = r.F32();
    t.yscale = r.F32();
    t.blend = r.I32();
    t.alpha = r.F32();
    t.visible = r.Flag();
}

// Reads `count` instance records into new instances filed nowhere but the list. An instance
// deactivated or activated in the step of the save is still in the list it was in, with its new
// flag: it goes back there, and the next activation pass moves it.
void ReadInstances(Reader& r, InstanceList& list, bool active)
{
    const int32_t count = r.Count(kInstanceRecordFixedBytes);
    for (int32_t i = 0; i < count && r.ok; ++i) {
        CInstance* instance = Instance_Create(0.0f, 0.0f, 0, 0, false);
        if (!Instance_Load(*instance, r.Stream(), false) || Object_Get(instance->objectIndex) == nullptr) {
            Instance_Delete(instance);
            r.Fail();
            return;
        }
        if (instance->deactivated == active)
            InstanceQueue_RequestWalk();
        if (active)
            list.InsertByDepth(instance);
        else
            list.Append(instance);
    }
}

// The room record into a copy of the room's template (its layers, physics settings and shared
// creation code come from there).
bool ReadRoom(Reader& r, CGameRoom& room, int32_t index)
{
    const CGameRoom* source = Room_Get(index);
    if (source == nullptr) return false;
    room.CopyFrom(source, false);
    room.tiles.clear();
    const std::string caption = r.Text();
    room.SetCaption(caption.c_str());
    room.width = r.I32();
    room.height = r.I32();
    room.speed = r.I32();
    room.persistent = r.Flag();
    room.colour = r.I32();
    room.showColour = r.Flag();
    r.Text();  // the creation code is the template's
    for (RoomBackground& background : room.backgrounds) ReadBackground(r, background);
    room.viewsEnabled = r.Flag();
    for (RoomView& view : room.views) ReadView(r, view);
    const int32_t tileCount = r.Count(kTileRecordBytes);
    room.tiles.resize(size_t(tileCount));
    for (RoomTile& tile : room.tiles) ReadTile(r, tile);
    ReadInstances(r, room.activeInstances, true);
    ReadInstances(r, room.deactivatedInstances, false);
    return r.ok;
}

}  // namespace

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
        for (CGameRoom* room : rooms) delete room;
    }
};

void StagedGameDeleter::operator()(StagedGame* staged) const { delete staged; }

void GameSave_WriteRecord(CByteStream& s)
{
    const GameState& g = GameState_Get();
    const RoomsState& rooms = RoomsState_Get();
    PutI32(s, kGameSaveMark);
    PutI32(s, g.gameId);
    PutI32(s, rooms.currentRoomIndex);
    PutI32(s, g.pendingRoomChange);
    PutI32(s, g.transitionKind);
    PutI32(s, g.score);
    PutFlag(s, g.showScore);
    PutFlag(s, g.captionChanged);
    PutText(s, TextOf(g.captionScore));
    PutI32(s, g.lives);
    PutFlag(s, g.showLives);
    PutText(s, TextOf(g.captionLives));
    PutF64(s, g.health);
    PutFlag(s, g.showHealth);
    PutText(s, TextOf(g.captionHealth));
    PutI32(s, g.cursorSprite);
    PutI32(s, g.stepCounter);
    PutFlag(s, g.drawEnabled);

    GlobalVar_SaveToBuffer(s);

    PutI32(s, int32_t(rooms.keptRooms.size()));
    PutI32(s, LoadState_Get().header.lastInstanceId);
    PutI32(s, LoadState_Get().header.lastTileId);
    for (CGameRoom* room : rooms.keptRooms) {
        PutFlag(s, room != nullptr);
        if (room != nullptr) WriteRoom(s, *room);
    }

    IO_WriteVirtualButtons(s);
}

StagedGamePtr GameSave_Stage(CByteStream& stream)
{
    const int64_t start = stream.GetPosition();
    Reader r(stream);
    StagedGamePtr staged(new StagedGame);
    StagedGame& g = *staged;
    if (r.I32() != kGameSaveMark) return nullptr;
    g.gameId = r.I32();
    if (!r.ok) return nullptr;
    g.roomIndex = r.I32();
    g.pendingRoom = r.I32();
    g.transitionKind = r.I32();
    g.score = r.I32();
    g.showScore = r.Flag();
    g.captionChanged = r.Flag();
    g.captionScore = r.Text();
    g.lives = r.I32();
    g.showLives = r.Flag();
    g.captionLives = r.Text();
    g.health = r.F64();
    g.showHealth = r.Flag();
    g.captionHealth = r.Text();
    g.cursorSprite = r.I32();
    g.stepCounter = r.I32();
    g.drawEnabled = r.Flag();
    if (!r.ok) return nullptr;

    // The globals are read in place; the values they had are kept to be put back should any later
    // part of the record fail.
    CByteStream previousGlobals;
    GlobalVar_SaveToBuffer(previousGlobals);
    if (!GlobalVar_LoadFromBuffer(stream)) return nullptr;
    auto restoreGlobals = [&previousGlobals] {
        previousGlobals.SetPosition(0);
        GlobalVar_LoadFromBuffer(previousGlobals);
    };

    // Each slot takes at least its present flag.
    const int32_t slotCount = r.Count(4);
    g.lastInstanceId = r.I32();
    g.lastTileId = r.I32();
    if (r.ok && slotCount > Room_Count()) r.Fail();
    for (int32_t i = 0; i < slotCount && r.ok; ++i) {
        g.rooms.push_back(nullptr);
        if (!r.Flag() || !r.ok) continue;
        g.rooms.back() = new CGameRoom();
        if (!ReadRoom(r, *g.rooms.back(), i)) r.Fail();
    }
    const bool currentSaved = g.roomIndex >= 0 && g.roomIndex < int32_t(g.rooms.size()) && g.rooms[size_t(g.roomIndex)];
    if (!r.ok || !currentSaved || !IO_ReadVirtualButtons(stream)) {
        restoreGlobals();
        stream.SetPosition(start);
        return nullptr;
    }
    return staged;
}

void GameSave_Apply(StagedGamePtr staged)
{
    StagedGame& g = *staged;
    RoomsState& rooms = RoomsState_Get();
    if (CGameRoom* current = GameState_Get().currentRoom) {
        current->ClearActiveInstances();
        current->ClearDeactivatedInstances();
    }
    Object_ClearInstanceLists();
    InstanceIdMap.Clear(InstanceDispose::None);
    GameState_SetCurrentRoom(nullptr);
    for (CGameRoom* kept : rooms.keptRooms) delete kept;
    rooms.keptRooms = std::move(g.rooms);
    g.rooms.clear();

    LoadState_Get().header.lastInstanceId = g.lastInstanceId;
    LoadState_Get().header.lastTileId = g.lastTileId;
    rooms.currentRoomIndex = g.roomIndex;
    GameState_Get().pendingRoomChange = g.pendingRoom;
    CGameRoom* room = rooms.keptRooms[size_t(g.roomIndex)];
    GameState_SetCurrentRoom(room);
    for (CInstance* instance = room->activeInstances.first; instance != nullptr; instance = instance->next) {
        if (instance->object != nullptr) instance->object->AddInstance(instance);
        InstanceIdMap.Insert(instance->id, instance);
        RoomLayers().PlaceInstance(*room, instance);
    }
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
    Window_FitToRoom();
}
