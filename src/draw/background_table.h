#pragma once
// The table of every background: slots by asset index, each with its background (null: empty) and
// name. Slots are never removed; a deleted background leaves an empty slot and new backgrounds take
// the next index, named "__newbackground<index>". Backgrounds named by an http(s) address are
// downloaded: the slot exists at once and is filled when the image arrives.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/byte_span.h"
#include "draw/background.h"
#include "core/pass_slot.h"

struct BackgroundTableState {
    std::vector<std::unique_ptr<CBackgroundImage>> backgrounds;
    std::vector<std::string> names;
};

extern constinit PassSlot<BackgroundTableState> BackgroundsPass;
inline BackgroundTableState& BackgroundTable_Get() { return BackgroundsPass.Get(); }
// Empties the table (before game data is loaded, and at each restart).
void BackgroundTable_Reset();

// Makes `count` empty slots (the loader fills them with Background_Fill).
void Background_MakeSlots(int32_t count);
// Puts the background and its name into an existing slot.
void Background_Fill(int32_t index, std::unique_ptr<CBackgroundImage> background, const std::string& name);
// Readies every background for drawing once the game data's textures are bound (the graphics
// start-up): game-data backgrounds read their page entries, run-time ones get their textures.
void Background_InitTextures(const ByteSpan& data);

int32_t Background_Count();
bool Background_Exists(int32_t index);
// "<undefined>" for an empty slot or an index out of range.
const char* Background_GetName(int32_t index);
// The first slot of that exact name, or -1.
int32_t Background_Find(std::string_view name);
// The background in the slot, or null.
CBackgroundImage* Background_Get(int32_t index);

// A new slot with an empty background; its index.
int32_t Background_AddEmpty();
// From an image file (save area first, then the game's files; -1 when in neither, or when it does
// not decode, and no background is made) or an http(s) address; the new index. Without remove
// background the image keeps its alpha.
int32_t Background_Add(const char* name, bool removeBackground, bool smooth, bool preload);
// The same into an existing slot (made when empty). False for an index out of range, a missing
// file or an address (whose image arrives later).
bool Background_Replace(int32_t index, const char* name, bool removeBackground, bool smooth, bool preload);
// A local file with its own alpha (remove background on, smooth off); -1 as for Background_Add.
int32_t Background_AddAlpha(const char* fileName, bool preload);
bool Background_ReplaceAlpha(int32_t index, const char* fileName, bool preload);
// A new slot holding a copy with its own pixels (a game-data background's are read back from its
// page); -1 when the source is absent.
int32_t Background_Duplicate(int32_t index);
// False when the source is absent or the destination out of range.
bool Background_Assign(int32_t destination, int32_t source);
bool Background_Delete(int32_t index);
// New backgrounds of a colour, a gradient (kinds 0-5) or a captured image (the screen, a surface).
int32_t Background_CreateColour(int32_t width, int32_t height, uint32_t colour, bool preload);
int32_t Background_CreateGradient(int32_t width, int32_t height, uint32_t colour1, uint32_t colour2, int32_t kind,
                                  bool preload);
// The rectangle of a surface (left empty when it cannot be read), keeping its alpha unless the
// background is removed.
int32_t Background_CreateFromSurface(int32_t surface, int32_t x, int32_t y, int32_t width, int32_t height,
                                     bool removeBackground, bool smooth, bool preload);
// The rectangle of the screen (Screen_CaptureBitmap); left empty when nothing could be read.
int32_t Background_CreateFromScreen(int32_t x, int32_t y, int32_t width, int32_t height, bool removeBackground,
                                    bool smooth, bool preload, bool keepAlpha);
int32_t Background_CreateFromBitmap(TBitmap& image, bool removeBackground, bool smooth, bool preload, bool keepAlpha);
