#pragma once
// The window width kept in the save file, brought within what the display allows before the window,
// the GUI, the port and the application surface take it (the height follows as 9/16 of it).

// The smallest window the game lays out (320 x 180).
constexpr double kSmallestWindowWidth = 320.0;

// A width that is not a number at least the smallest (NaN, 0, negative, too small) gives
// `fallback`; one wider than the display (displayWidth > 0), or with no display wider than the
// fallback, gives that width.
inline double WindowWidth_Fitted(double width, double displayWidth, double fallback)
{
    const double widest = displayWidth > 0.0 ? displayWidth : fallback;
    if (!(width >= kSmallestWindowWidth)) return fallback;
    return width > widest ? widest : width;
}
