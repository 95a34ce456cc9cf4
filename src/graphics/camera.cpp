/*
 * Holds a view's matrices and turns a room rectangle into them. Both matrix setters end in
 * Recompute, which refreshes the product, its inverse and the 2-D flag. The Build methods read
 * angle, viewWidth and viewHeight, so those must be set first, and pass their matrices to the
 * setters. Apply sends the result to the device, working back from the inverse to a view area when
 * there is no perspective. Follow_Axis stands apart and uses no camera state.
 */
#include "graphics/camera.h"

#include <cmath>

#include "graphics/device_layer.h"

namespace {

constexpr float kOrthoEyeDistance = -16000.0f;
constexpr float kTwoPi = 6.2831855f;

// A matrix's inverse, or the matrix itself when it has none.
Matrix InverseOrSelf(const Matrix& m)
{
    // Starting from m supplies the fallback, which relies on Matrix_Inverse leaving its output
    // alone when there is no inverse.
    Matrix inverse = m;
    Matrix_Inverse(inverse, m);
    return inverse;
}

// The point (x, y, z, 1) through m, without the divide.
Vector3 TransformPoint(const Matrix& m, float x, float y, float z)
{
    // Points are row vectors with the translation in row 3, which is why Recompute multiplies view
    // by projection in that order.
    return {x * m.At(0, 0) + y * m.At(1, 0) + z * m.At(2, 0) + m.At(3, 0),
            x * m.At(0, 1) + y * m.At(1, 1) + z * m.At(2, 1) + m.At(3, 1),
            x * m.At(0, 2) + y * m.At(1, 2) + z * m.At(2, 2) + m.At(3, 2)};
}

float Length(const Vector3& v)
{
    const float squared = v.x * v.x + v.y * v.y + v.z * v.z;
    // A NaN fails the comparison too and comes out as 0.
    return squared > 0.0f ? std::sqrt(squared) : 0.0f;
}

Vector3 UpForAngle(float degrees)
{
    const float a = degrees * kDegreesToRadians;
    // 0 degrees gives (0, 1, 0) and 90 gives about (-1, 0, 0).
    return {std::sin(-a), std::cos(-a), 0.0f};
}

}  // namespace

CViewCamera::CViewCamera()
    : m_projection(Matrix_Identity()),
      m_view(Matrix_Identity()),
      m_viewProjection(Matrix_Identity()),
      m_inverseProjection(Matrix_Identity()),
      m_inverseView(Matrix_Identity()),
      m_inverseViewProjection(Matrix_Identity())
{
}

void CViewCamera::SetProjMatrix(const Matrix& m)
{
    m_projection = m;
    m_inverseProjection = InverseOrSelf(m);
    Recompute();
}

void CViewCamera::SetViewMatrix(const Matrix& m)
{
    m_view = m;
    m_inverseView = InverseOrSelf(m);
    Recompute();
}

void CViewCamera::Recompute()
{
    Matrix_Multiply(m_viewProjection, m_view, m_projection);
    m_inverseViewProjection = InverseOrSelf(m_viewProjection);
    const Matrix& p = m_projection;
    // A camera turned about z still counts as 2-D, since that turn leaves view elements [0][2] and
    // [1][2] at 0.
    m_is2D = p.At(2, 3) == 0.0f && p.At(1, 0) == 0.0f && p.At(2, 0) == 0.0f && p.At(0, 1) == 0.0f &&
             p.At(2, 1) == 0.0f && p.At(0, 2) == 0.0f && p.At(1, 2) == 0.0f && m_view.At(0, 2) == 0.0f &&
             m_view.At(1, 2) == 0.0f;
}

void CViewCamera::BuildOrthoView(float cx, float cy)
{
    Matrix view, projection;
    Matrix_BuildLookAt(view, {cx, cy, kOrthoEyeDistance}, {cx, cy, 0.0f}, UpForAngle(angle));
    Matrix_BuildProjectionOrtho(projection, viewWidth, viewHeight, kViewNear, kViewFar);
    // Until the second setter has run, the product pairs the new view with the old projection.
    SetViewMatrix(view);
    SetProjMatrix(projection);
}

void CViewCamera::BuildPerspectiveView(float cx, float cy)
{
    Matrix view, projection;
    Matrix_BuildLookAt(view, {cx, cy, -viewWidth}, {cx, cy, 0.0f}, UpForAngle(angle));
    // The height is relative to a width of 1: a 1280 by 720 view gives -0.5625. viewWidth must not
    // be 0, since it divides.
    Matrix_BuildProjectionPerspective(projection, 1.0f, -viewHeight / viewWidth, kViewNear, kViewFar);
    SetViewMatrix(view);
    SetProjMatrix(projection);
}

void CViewCamera::RebuildAtCentre()
{
    const float cx = viewX + viewWidth / 2, cy = viewY + viewHeight / 2;
    if (IsPerspective())
        BuildPerspectiveView(cx, cy);
    else
        BuildOrthoView(cx, cy);
}

void CViewCamera::Apply() const
{
    if (!IsPerspective()) {
        // The centre is the screen's centre taken back into the room: for a turned camera the view
        // matrix's translation alone is the centre turned about the room's origin.
        const Matrix& m = m_inverseViewProjection;
        const Vector3 centre = TransformPoint(m, 0, 0, 0);
        const float cx = centre.x, cy = centre.y;
        const Vector3 l = TransformPoint(m, -1, 0, 0), r = TransformPoint(m, 1, 0, 0);
        const Vector3 t = TransformPoint(m, 0, 1, 0), b = TransformPoint(m, 0, -1, 0);
        const float width = Length({r.x - l.x, r.y - l.y, r.z - l.z});
        const float height = Length({t.x - b.x, t.y - b.y, t.z - b.z});
        // A camera that shows no height has no up direction: it counts as unturned.
        float degrees = 0.0f;
        if (height > 0.0f) {
            const float dx = (t.x - b.x) / height, dy = (t.y - b.y) / height;
            // Rounding can push dy just past 1, where acos gives NaN, hence the clamp. acos covers
            // half a turn, so dx picks the side: direction (-1, 0) gives 90 degrees, then 360 - 90
            // = 270.
            float radians = std::acos(std::fmax(-1.0f, std::fmin(1.0f, dy)));
            if (dx < 0.0f) radians = kTwoPi - radians;
            degrees = radians / kTwoPi * 360.0f;
        }
        const float area[5] = {cx - width / 2, cy - height / 2, width, height, degrees};
        for (int i = 0; i < 5; ++i) DeviceLayer_State().viewArea[i] = area[i];
        GR_D3D_SetViewArea(area[0], area[1], area[2], area[3], area[4]);
    }
    GR_D3D_SetMatrix(kMatrixView, m_view);
    Matrix mirrored = m_projection;
    // Negating column 1 flips y in the output. Working on a copy keeps m_projection in step with
    // the stored inverses.
    for (int row = 0; row < 4; ++row) mirrored.At(row, 1) = -mirrored.At(row, 1);
    GR_D3D_SetMatrix(kMatrixProjection, mirrored);
}

float Follow_Axis(float position, float size, float border, float speed, float target, float roomSize)
{
    float next = position;
    // With position 100, size 640, border 100 and target 700, the far border needs 800 but the
    // view ends at 740, so next is 160. A speed of 5 then cuts the move to 105.
    if (2 * border >= size)
        next = target - size / 2;
    else if (position > target - border)
        next = target - border;
    else if (target + border > position + size)
        next = target + border - size;
    if (next < 0.0f) next = 0.0f;
    if (next + size > roomSize) next = roomSize - size;
    // The limit comes after the room clamp, so a view at -50 with speed 4 moves to -46 and doesn't
    // jump to 0.
    if (speed >= 0.0f) {
        if (position > next && position - next > speed)
            next = position - speed;
        else if (position < next && next - position > speed)
            next = position + speed;
    }
    return next;
}
