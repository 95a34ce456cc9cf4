#pragma once
// What effects read of the playing room, answered from the runner's room and frame rate.
class EffectRoomService;

EffectRoomService& EffectRoom_Runner();
