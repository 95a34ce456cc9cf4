#pragma once
// The title's roads walked by a person (menu_person.h): the options' "Unlock everything", the
// new-game menu's items, the chapter hub of the level select and a chapter's select, each
// screen looked at until it is drawn and answered with the keys the README gives.
#include <cstdint>

#include "game/levels/menu_person.h"

namespace title_roads {

// From the title: Options, "Unlock everything", its "yes", and back to the title with Escape.
bool UnlockEverything(menu_person::Person& person);

// From the title: New game, then the new-game menu's item `item` (0 the tutorials, 1 the level
// select, 2 the hard game) confirmed.
bool ChooseNewGameItem(menu_person::Person& person, int item);

// In the level select's chapter hub: chapter `chapter` (1 to 3) chosen, then the first level of its
// select confirmed; true once the title room has been left.
bool FirstLevelOfChapter(menu_person::Person& person, int chapter);

// In a level: the pause menu's "Level Select"; true once the level's room has been left.
bool BackToTheLevelSelect(menu_person::Person& person);

// Back at chapter 3's select from one of its levels: the cursor found on the map at its start, held
// on to the first marker and on past it to the second, whose level is confirmed; true once the title
// room has been left.
bool SecondLevelOfChapterThree(menu_person::Person& person);

}  // namespace title_roads
