#pragma once
// The GUI pass's coordinate space: after the room has been copied to the window, the GUI events
// draw in window space, scaled so that the GUI size (or the window size) fills the application
// rectangle, or, in maximise mode, by fixed factors from the window's top-left with optional
// offsets. The inverse matrix maps window pixels back to GUI coordinates for the input layer.
#include <cstdint>

#include "graphics/matrix.h"
#include "core/pass_slot.h"

// An offset given as this value stands for none.
constexpr float kGuiNoOffset = 2147483648.0f;

struct GuiState {
    // A negative size leaves that axis unscaled.
    int32_t width = -1;
    int32_t height = -1;
    bool maximise = false;
    float maximiseScaleX = 1.0f;
    float maximiseScaleY = 1.0f;
    float maximiseOffsetX = kGuiNoOffset;
    float maximiseOffsetY = kGuiNoOffset;
    // Window pixels to GUI coordinates, as the last GUI view was built.
    Matrix inverse = Matrix_Identity();
    // Set by the room pass while the GUI events run: a settings change then re-applies the view.
    bool inGuiPass = false;
};
extern constinit PassSlot<GuiState> GuiPass;
inline GuiState& Gui_State() { return GuiPass.Get(); }

// The GUI is `width` x `height` fitted to the application rectangle; maximise goes off.
void Gui_SetSize(int32_t width, int32_t height);
// Maximise mode: the GUI is scaled by fixed factors from the window's top-left, moved by the
// offsets when given (kGuiNoOffset for none).
void Gui_SetMaximise(float scaleX, float scaleY, float offsetX, float offsetY);

struct GuiView {
    Matrix view;
    Matrix inverse;
    float translateX = 0.0f, translateY = 0.0f;
    float scaleX = 1.0f, scaleY = 1.0f;
};
// The GUI view matrix (x' = sx x + tx, y' = sy y + ty, z' = z + 1) and its inverse.
GuiView GUI_BuildMatrices();
// Sets the GUI view, keeps its inverse and stores the visible GUI bounds as the view region.
void GUI_ApplyView();
// The viewport and projection of the whole window, then the GUI view.
void GUI_Begin();
