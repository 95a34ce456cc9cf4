#pragma once
// The frame's keyboard pass: for every key code from 8 to 255 held or pressed, its keyboard event;
// pressed, its key-press event; released, its key-release event; then vk_anykey or vk_nokey of each
// kind. It reads the frame's input state (device 0) and walks the per-event object lists as every
// event pass does (objects/event_list_walk.h).
void HandleKeyboard();
