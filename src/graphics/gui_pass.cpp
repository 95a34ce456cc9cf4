/*
 * Turns the GUI settings into a view matrix, its inverse and the visible GUI bounds. The two
 * setters only store settings in GuiState, unless the GUI events are running, when they also
 * rebuild the view at once. GUI_Begin sets up the whole window and then calls GUI_ApplyView, which
 * publishes what GUI_BuildMatrices computes.
 */
#include "graphics/gui_pass.h"

#include <cmath>

#include "graphics/device_layer.h"
#include "graphics/window_ops.h"

void Gui_SetSize(int32_t width, int32_t height)
{
    GuiState& gui = Gui_State();
    gui.width = width;
    gui.height = height;
    gui.maximise = false;
    gui.maximiseScaleX = gui.maximiseScaleY = 1.0f;
    gui.maximiseOffsetX = gui.maximiseOffsetY = kGuiNoOffset;
    if (gui.inGuiPass) GUI_ApplyView();
}

void Gui_SetMaximise(float scaleX, float scaleY, float offsetX, float offsetY)
{
    GuiState& gui = Gui_State();
    gui.maximise = true;
    gui.width = gui.height = -1;
    gui.maximiseScaleX = scaleX;
    gui.maximiseScaleY = scaleY;
    gui.maximiseOffsetX = offsetX;
    gui.maximiseOffsetY = offsetY;
    if (gui.inGuiPass) GUI_ApplyView();
}

// View space has its origin at the window's centre, so the translation moves GUI (0, 0) to a
// top-left corner. With a 1280 x 720 window and application rectangle and a 640 x 360 GUI, the
// scale is 2 and the translation (-640, -360): GUI x 640 lands on 640 * 2 - 640 = 640, the right
// edge.
GuiView GUI_BuildMatrices()
{
    GuiView gui;
    const float windowWidth = float(Window_GetWidth());
    const float windowHeight = float(Window_GetHeight());
    if (Gui_State().maximise) {
        gui.translateX = -std::floor(windowWidth * 0.5f);
        // The exact comparison is reliable because the marker is a power of two, which a float
        // holds exactly.
        if (Gui_State().maximiseOffsetX != kGuiNoOffset) gui.translateX += Gui_State().maximiseOffsetX;
        gui.translateY = -std::floor(windowHeight * 0.5f);
        if (Gui_State().maximiseOffsetY != kGuiNoOffset) gui.translateY += Gui_State().maximiseOffsetY;
        gui.scaleX = Gui_State().maximiseScaleX;
        gui.scaleY = Gui_State().maximiseScaleY;
    } else {
        const WindowRect rect = Window_GetApplicationRect();
        const float shownWidth = float(rect.right - rect.left);
        const float shownHeight = float(rect.bottom - rect.top);
        gui.scaleX = Gui_State().width < 0 ? 1.0f : shownWidth / float(Gui_State().width);
        gui.scaleY = Gui_State().height < 0 ? 1.0f : shownHeight / float(Gui_State().height);
        gui.translateX = -std::floor(shownWidth * 0.5f);
        gui.translateY = -std::floor(shownHeight * 0.5f);
    }
    gui.view = Matrix_Identity();
    gui.view.m[0] = gui.scaleX;
    gui.view.m[5] = gui.scaleY;
    gui.view.m[12] = gui.translateX;
    gui.view.m[13] = gui.translateY;
    gui.view.m[14] = 1.0f;
    gui.inverse = Matrix_Identity();
    gui.inverse.m[0] = 1.0f / gui.scaleX;
    gui.inverse.m[5] = 1.0f / gui.scaleY;
    // The inverse starts from pixels counted from the window's corner, not its centre, hence the
    // added half window. With a 960-wide rectangle centred in 1280 pixels, translateX is -480, and
    // pixel 160 maps to GUI x 0.
    gui.inverse.m[12] = -(windowWidth * 0.5f + gui.translateX) / gui.scaleX;
    gui.inverse.m[13] = -(windowHeight * 0.5f + gui.translateY) / gui.scaleY;
    gui.inverse.m[14] = -1.0f;
    return gui;
}

void GUI_ApplyView()
{
    const GuiView gui = GUI_BuildMatrices();
    GR_D3D_SetMatrix(kMatrixView, gui.view);
    Gui_State().inverse = gui.inverse;
    const float halfWidth = float(Window_GetWidth()) * 0.5f;
    const float halfHeight = float(Window_GetHeight()) * 0.5f;
    IntRect& region = DeviceLayer_State().viewRegion;
    // Rounded outwards so that partly visible units count. At scale 1 in a window 1281 wide,
    // translateX is -640, so left is floor(-0.5) = -1 and right is ceil(1280.5) = 1281.
    region.left = int32_t(std::floor((-halfWidth - gui.translateX) / gui.scaleX));
    region.top = int32_t(std::floor((-halfHeight - gui.translateY) / gui.scaleY));
    region.right = int32_t(std::ceil((halfWidth - gui.translateX) / gui.scaleX));
    region.bottom = int32_t(std::ceil((halfHeight - gui.translateY) / gui.scaleY));
    GR_D3D_MarkCullDirty();
}

void GUI_Begin()
{
    const int32_t width = Window_GetWidth();
    const int32_t height = Window_GetHeight();
    GR_D3D_SetViewport(0, 0, width, height);
    Matrix projection;
    // The negated height makes y grow downwards, matching the view's top edge at minus half the
    // height.
    Matrix_BuildProjectionOrtho(projection, float(width), -float(height), kViewNear, kViewFar);
    GR_D3D_SetMatrix(kMatrixProjection, projection);
    GUI_ApplyView();
}
