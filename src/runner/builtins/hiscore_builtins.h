#pragma once
// The high-score built-ins of the interaction family: adding, reading and clearing the table, and
// the display settings it stores.

// highscore_show ... highscore_name, in their registry order.
void HighScore_RegisterBuiltins();
