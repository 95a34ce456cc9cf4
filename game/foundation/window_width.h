#pragma once
// The window width kept in the save file, brought within what the display and the options allow
// before the window, the GUI, the port and the application surface take it (the height follows as
// 9/16 of it).

// The smallest window the game lays out (320 x 180).
constexpr double kSmallestWindowWidth = 320.0;
// The widest window the options offer (2560 x 1440), whatever the display.
constexpr double kWidestOfferedWindowWidth = 2560.0;

// A width that is not a number at least the smallest (NaN, 0, negative, too small) gives
// `fallback`. One the options offer, or no wider than the display (displayWidth > 0; with no
// display the fallback), is kept as saved; any wider one gives that display width.
inline double WindowWidth_Fitted(double width, double displayWidth, double fallback)
{
    const double widest = displayWidth > 0.0 ? displayWidth : fallback;
    if (!(width >= kSmallestWindowWidth)) return fallback;
    if (width <= kWidestOfferedWindowWidth) return width;
    return width > widest ? widest : width;
}
