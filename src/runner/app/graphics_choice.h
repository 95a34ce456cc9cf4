#pragma once
// The graphics device of a run: the GL device, with the window layer behind the focus and
// full-screen services, unless the run is headless; a headless run keeps the device installed (the
// null one, or a test's own). The display the built-in variables read is the device's.
void Runner_ChooseGraphicsDevice();

class WindowFocusService;
// The focus of the main window, as the GL device's runs install it.
WindowFocusService& WindowFocus_MainWindow();
