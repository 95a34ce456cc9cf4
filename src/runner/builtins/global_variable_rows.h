#pragma once
// The runs of the global built-in variable rows that live in their own files, each registered by
// BuiltinVariables_RegisterGlobal at its place in the fixed order.

// argument_relative, argument, argument0 to argument15, argument_count.
void GlobalVariables_RegisterArgumentRows();
// room, room_first, room_last.
void GlobalVariables_RegisterRoomIndexRows();
// instance_count, instance_id.
void GlobalVariables_RegisterRoomInstanceRows();
// room_width to view_camera: the current room's settings, backgrounds and views.
void GlobalVariables_RegisterRoomSettingRows();
// mouse_x to keyboard_string.
void GlobalVariables_RegisterInputRows();
