#pragma once
// Connects the physics layer to the runner: the rooms' worlds, the instances' bodies, the phy_
// variables and what the physics layer needs of rooms, objects and events.
void Physics_Wire();
