#pragma once
// A view camera: the view and projection matrices through which a room view is drawn, their
// product and the inverses, the rectangle of the room the camera looks at, and what it follows
// (target, borders, speeds) with the scripts that run around its view. The follow rule is shared
// with the views that have no camera.
#include <cstdint>

#include "graphics/matrix.h"

class CViewCamera {
public:
    CViewCamera();

    int32_t GetID() const { return m_id; }
    void SetID(int32_t id) { m_id = id; }

    const Matrix& ViewMatrix() const { return m_view; }
    const Matrix& ProjMatrix() const { return m_projection; }
    const Matrix& GetViewProjMatrix() const { return m_viewProjection; }
    const Matrix& GetInvViewProjMatrix() const { return m_inverseViewProjection; }

    // Each setter recomputes the product, the inverses and the 2-D flag. A singular matrix is its
    // own inverse.
    void SetProjMatrix(const Matrix& m);
    void SetViewMatrix(const Matrix& m);
    bool Is2D() const { return m_is2D; }
    // The projection has a perspective divide (element [2][3] not 0).
    bool IsPerspective() const { return m_projection.At(2, 3) != 0.0f; }

    // Look-at from (cx, cy, -16000) with the camera's angle and an orthographic projection of the
    // view's size.
    void BuildOrthoView(float cx, float cy);
    // Look-at from (cx, cy, -view width) and a perspective projection of the view's aspect.
    void BuildPerspectiveView(float cx, float cy);
    // The view rebuilt at the centre of the view rectangle, in the kind of projection it has.
    void RebuildAtCentre();

    // Makes the camera the device's view: view area and region (for a projection without
    // perspective, derived from the matrices), view matrix, and the projection with y mirrored.
    void Apply() const;

    float viewX = 0.0f;
    float viewY = 0.0f;
    float viewWidth = 0.0f;
    float viewHeight = 0.0f;
    float speedX = 0.0f;        // greatest move per update while following; negative: no limit
    float speedY = 0.0f;
    float borderX = 0.0f;
    float borderY = 0.0f;
    float angle = 0.0f;         // degrees
    int32_t target = -1;        // instance id (100000 and above) or object index; -1 none
    int32_t beginScript = -1;
    int32_t endScript = -1;
    int32_t updateScript = -1;
    bool viewChanged = false;   // set by the position, size and angle setters; stays set

private:
    void Recompute();

    int32_t m_id = -1;
    Matrix m_projection;
    Matrix m_view;
    Matrix m_viewProjection;
    Matrix m_inverseProjection;
    Matrix m_inverseView;
    Matrix m_inverseViewProjection;
    bool m_is2D = true;
};

// One axis of the follow rule: the new start of a view at `position` of `size` that keeps the
// target at `target` (already floored) `border` inside its edges (centred when the borders meet),
// kept inside a room of `roomSize` (a view larger than the room ends at the room's far edge), and
// moved at most `speed` when that is not negative.
float Follow_Axis(float position, float size, float border, float speed, float target, float roomSize);
