#pragma once
// The groups of the miscellaneous family, each appending its rows to the built-in table. The
// family's registrar calls them in its fixed order, interleaved with the date group.

class CInstance;

// event_inherited and action_inherited: the parent object's handler of the running event, on self
// and other, when the running object exists and has an existing parent.
void Event_RunInherited(CInstance* self, CInstance* other);

// event_inherited, event_perform, event_user, event_perform_object.
void Misc_RegisterEventBuiltins();
// show_debug_message, show_debug_overlay, debug_event.
void Misc_RegisterDebugBuiltins();
// alarm_set, alarm_get.
void Misc_RegisterAlarmBuiltins();
// The fourteen variable_global_* and variable_local_* built-ins.
void Misc_RegisterVariableBuiltins();
// game_set_speed, game_get_speed.
void Misc_RegisterSpeedBuiltins();
