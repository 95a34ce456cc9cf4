// Draws that a multisampled back buffer would take the same as a single-sampled one. A rectangle
// whose sides lie on pixel borders (or beyond the viewport, which clips them onto its own borders)
// covers each pixel it reaches wholly: every sample of the pixel or none. Split into two triangles
// along a diagonal, with the same colour, texture coordinates and depth at all its corners, each
// sample gets what the pixel centre gets whichever triangle reaches it, so the samples of a pixel
// all hold its single-sampled colour and resolve to it. Attributes that differ from corner to
// corner do the same when they are linear over the rectangle (a sprite's texture coordinates): the
// two triangles then lie in one plane of values, and without per-sample shading GL runs the
// fragment program once per pixel and triangle at the pixel's centre, so a pixel the diagonal
// cuts gets the same colour from either triangle. A game's program may too, when it places and
// hands on vertices as the device's program does (or hands on values worked out from uniforms
// alone, the same at every corner) and asks for nothing per sample. Full-window overlays (a fade
// over the GUI) are such rectangles: drawn into the picture, they leave the samples, and their
// memory, untouched.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/gl/gl_device.h"
#include "graphics/vertex_attributes.h"
#include "graphics/vertex_formats.h"

namespace {

// How far from a pixel border a side may lie: far less than the nearest sample (an eighth of a
// pixel away), and snapped onto the border by the rasteriser's sub-pixel grid.
constexpr double kBorderTolerance = 1.0 / 1024.0;

bool OnBorder(double value) { return std::fabs(value - std::nearbyint(value)) <= kBorderTolerance; }

bool Same(double a, double b) { return std::fabs(a - b) <= kBorderTolerance; }

struct WindowPoint {
    double x, y;
};

// Corner index 0..3 of a point on the rectangle's corners (bit 0 right, bit 1 bottom), -1 when it
// is not on one.
int Corner(const WindowPoint& p, double left, double top, double right, double bottom)
{
    const int column = Same(p.x, left) ? 0 : Same(p.x, right) ? 1 : -1;
    const int row = Same(p.y, top) ? 0 : Same(p.y, bottom) ? 2 : -1;
    return column < 0 || row < 0 ? -1 : column | row;
}

// The corner a triangle of three distinct corners leaves out, -1 when they are not distinct.
int LeftOut(int a, int b, int c)
{
    if (a < 0 || b < 0 || c < 0 || a == b || b == c || a == c) return -1;
    return 6 - a - b - c;
}

// Per vertex byte: 1 where a linear attribute lies, compared by the plane test instead of byte for
// byte. Vertices wider than this keep the byte-for-byte rule everywhere.
constexpr int32_t kMaxLinearStride = 256;

int32_t ComponentsOf(int32_t type)
{
    if (type >= kVertexFloat1 && type <= kVertexFloat4) return type - kVertexFloat1 + 1;
    return type == kVertexColour || type == kVertexUByte4 ? 4 : 0;
}

// The bytes a linear attribute takes in a vertex (0 for a type it does not take).
int32_t BytesOf(int32_t type)
{
    const int32_t components = ComponentsOf(type);
    return type >= kVertexFloat1 && type <= kVertexFloat4 ? components * int32_t(sizeof(float)) : components;
}

double Component(const uint8_t* vertex, const VertexElement& e, int32_t component)
{
    if (e.type == kVertexColour || e.type == kVertexUByte4) return double(vertex[e.offset + component]);
    float value = 0.0f;
    std::memcpy(&value, vertex + e.offset + component * int32_t(sizeof(float)), sizeof(float));
    return double(value);
}

}  // namespace

bool GlProgramTokens(const char* text, std::vector<std::string>& out)
{
    out.clear();
    if (!text) return false;
    for (const char* p = text; *p;) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (std::isspace(c)) {
            ++p;
        } else if (p[0] == '/' && p[1] == '/') {
            while (*p && *p != '\n') ++p;
        } else if (p[0] == '/' && p[1] == '*') {
            const char* end = std::strstr(p + 2, "*/");
            if (!end) return false;
            p = end + 2;
        } else if (c == '#') {
            if (std::strncmp(p, "#version", 8) != 0) return false;
            while (*p && *p != '\n') ++p;
        } else if (std::isalnum(c) || c == '_' || c == '.') {
            const char* start = p;
            while (std::isalnum(static_cast<unsigned char>(*p)) || *p == '_' || *p == '.') ++p;
            out.emplace_back(start, size_t(p - start));
        } else {
            out.emplace_back(1, *p++);
        }
    }
    return true;
}

namespace {

bool IsName(const std::string& t) { return !t.empty() && (std::isalpha(static_cast<unsigned char>(t[0])) || t[0] == '_'); }

// A value worked out from uniforms alone (`vec2 rs = vec2(1.0 / size.x, 1.0);`, `rs.x *= k;`,
// `out = vec4(rs, k, 0.0);`), the same at every vertex of the draw: a new local, a local or a
// member of one set again, or a whole output. Answers the statement's length in tokens, or 0.
size_t UniformOnlyStatement(const std::vector<std::string>& t, size_t i, const std::vector<std::string>& inputs,
                            const std::vector<std::string>& outputs, const std::vector<std::string>& uniforms,
                            std::vector<std::string>& locals)
{
    static const char* const kTypes[] = {"float", "vec2", "vec3", "vec4"};
    static const char* const kOperators[] = {"+", "-", "*", "/", "(", ")", ","};
    const auto among = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    const auto base = [](const std::string& word) { return word.substr(0, word.find('.')); };
    const auto isType = [](const std::string& word) {
        return std::any_of(std::begin(kTypes), std::end(kTypes), [&word](const char* type) { return word == type; });
    };
    const size_t start = i;
    const bool declares = i < t.size() && isType(t[i]);
    if (declares) ++i;
    if (i >= t.size() || !IsName(t[i])) return 0;
    const std::string target = t[i++];
    // An output is set whole and at once: a part left unset is not known to be the same everywhere.
    const bool output = !declares && among(outputs, target);
    // A new local hides no other name: what reads that name later must read what was declared.
    const bool hides = among(locals, target) || among(inputs, target) || among(outputs, target) || among(uniforms, target);
    if (declares ? target.find('.') != std::string::npos || hides : !output && !among(locals, base(target))) return 0;
    // `=`, or an operator joined to it (`*=`) on a local already set.
    if (i < t.size() && !declares && !output && (t[i] == "+" || t[i] == "-" || t[i] == "*" || t[i] == "/")) ++i;
    if (i >= t.size() || t[i] != "=") return 0;
    size_t end = ++i;
    for (; end < t.size() && t[end] != ";"; ++end) {
        const std::string& word = t[end];
        const bool number = std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '.';
        const bool known = IsName(word) && (among(uniforms, base(word)) || among(locals, base(word)) || isType(word));
        const bool operation =
            std::any_of(std::begin(kOperators), std::end(kOperators), [&word](const char* op) { return word == op; });
        if (!number && !known && !operation) return 0;
    }
    if (end >= t.size() || end == i) return 0;
    if (declares) locals.push_back(target);
    return end + 1 - start;
}

// Declarations of inputs, outputs and uniforms, then main, whose statements are the device's
// placing of the position, outputs set to inputs (`out = in;`) and values worked out from uniforms
// alone, which an output may take too: the same at every corner, it is linear over any rectangle.
bool VertexPassesThrough(const char* text)
{
    std::vector<std::string> t;
    if (!GlProgramTokens(text, t)) return false;
    const std::vector<std::string> mainHead = {"void", "main", "(", ")", "{"};
    const std::vector<std::string> placing = {"gl_Position", "=", "cl_Matrices", "[", "4", "]", "*", "vec4", "(",
                                              "in_Position", ",", "1.0", ")", ";"};
    std::vector<std::string> inputs, outputs, uniforms, locals;
    bool positionIsVec3 = false;
    size_t i = 0;
    while (i < t.size() && t[i] != "void") {
        const size_t start = i;
        while (i < t.size() && t[i] != ";") {
            if (t[i] == "(" || t[i] == "=" || t[i] == "{") return false;
            ++i;
        }
        if (i >= t.size() || i - start < 3) return false;
        const std::string& kind = t[start];
        const std::string& name = t[i - 1];
        if (kind == "in") {
            if (i - start != 3) return false;
            inputs.push_back(name);
            if (name == "in_Position") positionIsVec3 = t[start + 1] == "vec3";
        } else if (kind == "out") {
            if (i - start != 3) return false;
            outputs.push_back(name);
        } else if (kind == "uniform") {
            // A sampler or an array is read only through calls or indices, which no worked value takes.
            if (IsName(name) && t[start + 1].rfind("sampler", 0) != 0) uniforms.push_back(name);
        } else if (kind != "precision") {
            return false;
        }
        ++i;
    }
    if (!positionIsVec3 || t.size() - i < mainHead.size() + placing.size() + 1) return false;
    for (const std::string& word : mainHead)
        if (t[i++] != word) return false;
    auto listed = [](const std::vector<std::string>& names, const std::string& name) {
        for (const std::string& n : names)
            if (n == name) return true;
        return false;
    };
    int32_t placed = 0;
    while (i < t.size() && t[i] != "}") {
        if (t.size() - i >= placing.size() && std::equal(placing.begin(), placing.end(), t.begin() + long(i))) {
            ++placed;
            i += placing.size();
        } else if (t.size() - i >= 4 && IsName(t[i]) && t[i + 1] == "=" && IsName(t[i + 2]) && t[i + 3] == ";" &&
                   listed(outputs, t[i]) && listed(inputs, t[i + 2])) {
            i += 4;
        } else if (const size_t length = UniformOnlyStatement(t, i, inputs, outputs, uniforms, locals); length > 0) {
            i += length;
        } else {
            return false;
        }
    }
    return placed == 1 && i + 1 == t.size();
}

// Nothing that makes GL shade per sample, interpolate anywhere but at the pixel's centre, or tell
// the rectangle's two triangles apart (a flat input takes each triangle's last corner).
bool FragmentShadesPerPixel(const char* text)
{
    static const char* const kRefused[] = {"sample", "centroid", "flat", "noperspective", "gl_FrontFacing",
                                           "gl_PrimitiveID", "gl_Layer", "gl_ViewportIndex"};
    std::vector<std::string> t;
    if (!GlProgramTokens(text, t)) return false;
    for (const std::string& word : t) {
        if (word.rfind("gl_Sample", 0) == 0 || word.rfind("interpolateAt", 0) == 0) return false;
        for (const char* refused : kRefused)
            if (word == refused) return false;
    }
    return true;
}

}  // namespace

bool ProgramTakesWholePixels(const char* vertexText, const char* fragmentText)
{
    return VertexPassesThrough(vertexText) && FragmentShadesPerPixel(fragmentText);
}

bool GlGraphicsDevice::DrawCoversWholePixels(GLenum mode, const void* vertices, int32_t stride, int32_t positionOffset,
                                             int32_t positionType, int32_t count, const VertexElement* linear,
                                             int32_t linearCount) const
{
    if (!PlacesVerticesAsDevice() || mode != GL_TRIANGLES || count < 6 || count % 6 != 0 ||
        positionType != kVertexFloat3 || stride < positionOffset + int32_t(3 * sizeof(float)))
        return false;
    // Tests would let a sample through where the pixel centre is stopped (depth and stencil live
    // per sample); a culled or outlined triangle leaves half a rectangle.
    if (m_states[kRsDepthTest] || m_states[kRsStencilTest] || m_states[kRsCullMode] == 2 || m_states[kRsCullMode] == 3 ||
        m_states[kRsFillMode] == 1 || m_states[kRsFillMode] == 2)
        return false;
    // Which bytes of a vertex the plane test takes; the rest (the position's depth among them) must
    // be the same at every corner, the position's x and y aside.
    std::array<uint8_t, kMaxLinearStride> inPlane{};
    std::array<const VertexElement*, kVertexFormatMaxElements> planeElements{};
    int32_t planeCount = 0;
    // The device's program lights the normal per vertex: what it gives is not linear in it.
    const int32_t litNormal = m_userRecord ? -2 : VertexAttribute_Location(VertexUsage::Normal, 0);
    if (stride <= kMaxLinearStride) {
        for (int32_t e = 0; e < linearCount && planeCount < kVertexFormatMaxElements; ++e) {
            const VertexElement& element = linear[e];
            const int32_t size = BytesOf(element.type);
            if (size == 0 || element.location == litNormal || element.offset == positionOffset || element.offset < 0 ||
                element.offset + size > stride)
                continue;
            for (int32_t b = element.offset; b < element.offset + size; ++b) inPlane[size_t(b)] = 1;
            planeElements[size_t(planeCount++)] = &element;
        }
    }
    const int32_t xyEnd = positionOffset + int32_t(2 * sizeof(float));
    float transform[16];
    UploadTransform(transform);
    const uint8_t* bytes = static_cast<const uint8_t*>(vertices);
    const double viewLeft = m_viewport[0], viewTop = m_viewport[1];
    const double viewRight = viewLeft + m_viewport[2], viewBottom = viewTop + m_viewport[3];
    for (int32_t first = 0; first < count; first += 6) {
        const uint8_t* quad = bytes + size_t(first) * size_t(stride);
        WindowPoint points[6];
        float z = 0.0f;
        for (int32_t i = 0; i < 6; ++i) {
            const uint8_t* vertex = quad + size_t(i) * size_t(stride);
            if (i > 0)
                for (int32_t b = 0; b < stride; ++b) {
                    const bool free = (b >= positionOffset && b < xyEnd) || (b < kMaxLinearStride && inPlane[size_t(b)]);
                    if (!free && vertex[b] != quad[b]) return false;
                }
            float p[3];
            std::memcpy(p, vertex + positionOffset, sizeof(p));
            if (i == 0) z = p[2];
            double clip[4];
            for (int column = 0; column < 4; ++column)
                clip[column] = double(p[0]) * transform[column] + double(p[1]) * transform[4 + column] +
                               double(z) * transform[8 + column] + transform[12 + column];
            if (!std::isfinite(clip[0]) || !std::isfinite(clip[1]) || std::fabs(clip[3] - 1.0) > 1e-6) return false;
            points[i] = {viewLeft + (clip[0] + 1.0) * 0.5 * m_viewport[2], viewTop + (clip[1] + 1.0) * 0.5 * m_viewport[3]};
        }
        double left = points[0].x, right = points[0].x, top = points[0].y, bottom = points[0].y;
        for (const WindowPoint& p : points) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        if (!(right - left > kBorderTolerance) || !(bottom - top > kBorderTolerance)) return false;
        // Each side on a pixel border, or beyond the viewport on its side.
        if ((!OnBorder(left) && left > viewLeft) || (!OnBorder(right) && right < viewRight) ||
            (!OnBorder(top) && top > viewTop) || (!OnBorder(bottom) && bottom < viewBottom))
            return false;
        // Two triangles of the rectangle's corners leaving out opposite corners: they meet along
        // one diagonal and cover the rectangle once.
        int corners[6];
        for (int32_t i = 0; i < 6; ++i) corners[i] = Corner(points[i], left, top, right, bottom);
        const int firstOut = LeftOut(corners[0], corners[1], corners[2]);
        const int secondOut = LeftOut(corners[3], corners[4], corners[5]);
        if (firstOut < 0 || secondOut < 0 || firstOut != (3 - secondOut)) return false;
        // Each corner's attributes the same in both triangles, and in one plane over the four:
        // what the top corners differ by, the bottom ones differ by too.
        const uint8_t* at[4] = {nullptr, nullptr, nullptr, nullptr};
        for (int32_t i = 0; i < 6; ++i) {
            const uint8_t* vertex = quad + size_t(i) * size_t(stride);
            const uint8_t*& corner = at[corners[i]];
            if (!corner) {
                corner = vertex;
                continue;
            }
            for (int32_t p = 0; p < planeCount; ++p) {
                const VertexElement& e = *planeElements[size_t(p)];
                if (std::memcmp(vertex + e.offset, corner + e.offset, size_t(BytesOf(e.type))) != 0) return false;
            }
        }
        for (int32_t p = 0; p < planeCount; ++p) {
            const VertexElement& e = *planeElements[size_t(p)];
            for (int32_t c = 0; c < ComponentsOf(e.type); ++c) {
                const double v0 = Component(at[0], e, c), v1 = Component(at[1], e, c);
                const double v2 = Component(at[2], e, c), v3 = Component(at[3], e, c);
                if (!std::isfinite(v0 + v1 + v2 + v3) || v1 - v0 != v3 - v2) return false;
            }
        }
    }
    return true;
}
