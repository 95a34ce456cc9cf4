#pragma once
// The layer between the drawing code and the graphics device: the view, projection and world
// matrices and their products, the half-pixel shift of the projection, the viewport, the view
// rectangle and the region of the room it shows, the cull bounds that sprite drawing uses, clears,
// and the frame's open and close. The device only receives what this layer decides.
#include <cstdint>

#include "graphics/matrix.h"
#include "core/pass_slot.h"

enum MatrixIndex : int32_t { kMatrixView = 0, kMatrixProjection = 1, kMatrixWorld = 2, kMatrixWorldView = 3, kMatrixWorldViewProjection = 4 };

constexpr float kViewNear = 1.0f;
constexpr float kViewFar = 32000.0f;

struct IntRect {
    int32_t left, top, right, bottom;
};

struct DeviceLayerState {
    // view, projection, world, world x view, world x view x projection; the projection as stored
    // keeps its half-pixel shift.
    Matrix matrices[5] = {Matrix_Identity(), Matrix_Identity(), Matrix_Identity(), Matrix_Identity(), Matrix_Identity()};
    // The shift that was added to the stored projection (the device gets it without).
    float projectionShiftX = 0.0f;
    float projectionShiftY = 0.0f;
    bool halfPixel = true;
    int32_t viewport[4] = {-1, -1, -1, -1};
    float viewArea[5] = {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f};   // x, y, width, height, angle
    IntRect viewRegion = {0, 0, 0, 0};
    IntRect cullBounds = {0, 0, 0, 0};
    bool cullDirty = true;
    bool orthographic = true;
    float zNear = kViewNear;
    float zFar = kViewFar;
    int32_t displayWidth = 0;
    int32_t displayHeight = 0;
    int64_t presentMicroseconds = 0;
};
extern constinit PassSlot<DeviceLayerState> DeviceLayerPass;
inline DeviceLayerState& DeviceLayer_State() { return DeviceLayerPass.Get(); }

void GR_D3D_GetMatrix(int32_t index, Matrix& out);
// Stores matrix 0..2 and sends it; nothing without a device. The projection takes the half-pixel
// shift while that is on: x translation - 1 / viewport width, y translation + 1 / viewport height.
void GR_D3D_SetMatrix(int32_t index, const Matrix& matrix);
void GR_D3D_SetHalfPixel(bool on);
void GR_D3D_SetViewport(int32_t x, int32_t y, int32_t width, int32_t height);
void GR_D3D_GetDisplaySize(int32_t& width, int32_t& height);
void GR_D3D_SetDisplaySize(int32_t width, int32_t height);
// The region of the room that a view rectangle at that angle (degrees) shows.
void GR_D3D_SetViewArea(float x, float y, float width, float height, float angle);
// The view area and region, the view matrix and the projection (orthographic unless 3D mode and
// perspective are on).
void GR_D3D_SetView(float x, float y, float width, float height, float angle);
void GR_D3D_MarkCullDirty();
void GR_D3D_UpdateCullBounds();
// Clears the viewport of the current target: colour a script colour (0x00BBGGRR, the top byte its
// alpha), flags 1 target, 2 depth, 4 stencil. Nothing without a device, with flags 0, or outside a
// frame.
void GR_D3D_Clear(uint32_t colour, float depth, uint32_t stencil, uint32_t flags);

// The frame's open and close; false without a device.
bool Start_Frame();
bool End_Frame(bool present);
