#pragma once
// The service layer's life in the runner: its start-up (locks, the achievement cache, the
// platform's achievement set-up) and its rows of the built-in table, its step once per frame and
// its shut-down (its state: services/services_pass.h).

// Start-up steps, then the service rows in their fixed order.
void Services_RegisterServiceBuiltins();
// Loads the achievement cache once the save area is known: it is named after the game, which the
// header scan that registers the built-ins reads.
void Services_LoadAchievementCache();
// Once per frame after the input update: the platform's frame work (none here), the achievement
// cache step and the pause step.
void Services_Step();
// Saves the achievement cache.
void Services_Shutdown();
