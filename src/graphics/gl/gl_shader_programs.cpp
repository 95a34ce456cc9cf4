// The GL device's programs made from the game's shader texts.
#include <cstring>
#include <string>

#include "graphics/gl/gl_device.h"
#include "graphics/lights.h"
#include "graphics/vertex_attributes.h"

namespace {

// Setters multiply elements by columns by rows to learn how many values to read, so a wrong entry
// makes them read past the caller's values or stop short of them.
struct UniformShape {
    GLenum type;
    UniformBase base;
    int32_t columns;   // values per register (a GL column's components)
    int32_t rows;      // registers per element (GL columns)
};
// GL names a matrix by columns then rows of components, so GL_FLOAT_MAT2x3 is 2 columns of 3
// floats: columns 3, rows 2, 6 values per element. Unsigned types share the Int base, and only
// deviceType still tells them apart.
constexpr UniformShape kShapes[] = {
    {GL_FLOAT, UniformBase::Float, 1, 1},        {GL_FLOAT_VEC2, UniformBase::Float, 2, 1},
    {GL_FLOAT_VEC3, UniformBase::Float, 3, 1},   {GL_FLOAT_VEC4, UniformBase::Float, 4, 1},
    {GL_INT, UniformBase::Int, 1, 1},            {GL_INT_VEC2, UniformBase::Int, 2, 1},
    {GL_INT_VEC3, UniformBase::Int, 3, 1},       {GL_INT_VEC4, UniformBase::Int, 4, 1},
    {GL_UNSIGNED_INT, UniformBase::Int, 1, 1},   {GL_UNSIGNED_INT_VEC2, UniformBase::Int, 2, 1},
    {GL_UNSIGNED_INT_VEC3, UniformBase::Int, 3, 1}, {GL_UNSIGNED_INT_VEC4, UniformBase::Int, 4, 1},
    {GL_BOOL, UniformBase::Bool, 1, 1},          {GL_BOOL_VEC2, UniformBase::Bool, 2, 1},
    {GL_BOOL_VEC3, UniformBase::Bool, 3, 1},     {GL_BOOL_VEC4, UniformBase::Bool, 4, 1},
    {GL_FLOAT_MAT2, UniformBase::Float, 2, 2},   {GL_FLOAT_MAT3, UniformBase::Float, 3, 3},
    {GL_FLOAT_MAT4, UniformBase::Float, 4, 4},   {GL_FLOAT_MAT2x3, UniformBase::Float, 3, 2},
    {GL_FLOAT_MAT2x4, UniformBase::Float, 4, 2}, {GL_FLOAT_MAT3x2, UniformBase::Float, 2, 3},
    {GL_FLOAT_MAT3x4, UniformBase::Float, 4, 3}, {GL_FLOAT_MAT4x2, UniformBase::Float, 2, 4},
    {GL_FLOAT_MAT4x3, UniformBase::Float, 3, 4},
    {GL_SAMPLER_1D, UniformBase::Sampler, 1, 1}, {GL_SAMPLER_2D, UniformBase::Sampler, 1, 1},
    {GL_SAMPLER_3D, UniformBase::Sampler, 1, 1}, {GL_SAMPLER_CUBE, UniformBase::Sampler, 1, 1},
    {GL_SAMPLER_2D_SHADOW, UniformBase::Sampler, 1, 1}, {GL_SAMPLER_2D_ARRAY, UniformBase::Sampler, 1, 1},
    {GL_SAMPLER_2D_RECT, UniformBase::Sampler, 1, 1}, {GL_INT_SAMPLER_2D, UniformBase::Sampler, 1, 1},
    {GL_UNSIGNED_INT_SAMPLER_2D, UniformBase::Sampler, 1, 1},
};

// Gives null for a type the table lacks; Reflect then leaves that uniform out, so it never reaches
// the build's list and, if it is a sampler, takes no stage.
const UniformShape* ShapeOf(GLenum type)
{
    for (const UniformShape& shape : kShapes)
        if (shape.type == type) return &shape;
    return nullptr;
}

// GL refuses the signed glUniform calls on an unsigned uniform with an error, so
// SetShaderUniformInts asks this before it picks a call.
bool IsUnsigned(uint32_t type)
{
    return type == GL_UNSIGNED_INT || type == GL_UNSIGNED_INT_VEC2 || type == GL_UNSIGNED_INT_VEC3 ||
           type == GL_UNSIGNED_INT_VEC4;
}

// On success the caller owns the shader returned and `error` is untouched. On failure the shader
// is already deleted, `error` holds GL's log and 0 comes back.
GLuint CompileStage(GLenum stage, const char* text, std::string& error)
{
    const GLuint shader = glCreateShader(stage);
    GS_GL(glShaderSource(shader, 1, &text, nullptr));
    GS_GL(glCompileShader(shader));
    GLint ok = GL_FALSE, length = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the closing zero. One byte at least is kept so that the log call has room
    // for that zero when the length is 0; the resize after it cuts the text at the zero.
    error.assign(size_t(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, GLsizei(error.size()), nullptr, error.data());
    error.resize(std::strlen(error.c_str()));
    glDeleteShader(shader);
    return 0;
}

// The reflected uniforms, samplers given stages: cl_BaseTexture 0, the others from 1 in order.
void Reflect(GLuint program, std::vector<ShaderUniformInfo>& out)
{
    GLint count = 0, longest = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
    std::string name(size_t(longest > 0 ? longest : 1), '\0');
    // Stage 0 stays reserved even when the program has no cl_BaseTexture. With cl_BaseTexture,
    // then an array of two samplers, then one more, the stages are 0, 1 to 2, and 3.
    int32_t nextStage = 1;
    // glUniform1i writes to the program in use, so this one must be bound before the samplers get
    // their stages. It is left bound, and BuildShaderProgram binds the current one again.
    GS_GL(glUseProgram(program));
    for (GLint i = 0; i < count; ++i) {
        GLint size = 0;
        GLenum type = 0;
        GLsizei length = 0;
        glGetActiveUniform(program, GLuint(i), GLsizei(name.size()), &length, &size, &type, name.data());
        const UniformShape* shape = ShapeOf(type);
        if (!shape) continue;
        ShaderUniformInfo uniform;
        uniform.name.assign(name.data(), size_t(length));
        // GL lists an array as "name[0]". The suffix is cut only at the very end, so "a[0].b"
        // keeps its index while "a[0]" becomes "a".
        const size_t bracket = uniform.name.find("[0]");
        if (bracket != std::string::npos && bracket + 3 == uniform.name.size()) uniform.name.resize(bracket);
        // Asked with the buffer GL filled, not the shortened name. The location is -1 for a member
        // of a uniform block, and the setters ignore such a uniform.
        uniform.location = glGetUniformLocation(program, name.c_str());
        uniform.base = shape->base;
        uniform.columns = shape->columns;
        uniform.rows = shape->rows;
        uniform.elements = size;
        uniform.deviceType = type;
        if (uniform.base == UniformBase::Sampler) {
            // An array called cl_BaseTexture does not count as the base texture; it takes stages
            // from nextStage like other samplers.
            const bool base = uniform.name == "cl_BaseTexture" && size == 1;
            uniform.samplerStage = base ? 0 : nextStage;
            // Moves on by the whole array so that the next sampler cannot share a stage with it.
            // Elements that would fall past the last stage are not sent.
            if (!base) nextStage += size;
            for (GLint element = 0; element < size && uniform.samplerStage + element < kSamplerStageCount; ++element)
                GS_GL(glUniform1i(uniform.location + element, uniform.samplerStage + element));
        }
        out.push_back(std::move(uniform));
    }
}

}  // namespace

// Returns a handle of the device's own, not a GL name, because the GL program behind it may be
// deleted and linked anew from its binary. On failure no record is added, and errorStage is 0 for
// the vertex text, 1 for the fragment text or the link.
ShaderProgramBuild GlGraphicsDevice::BuildShaderProgram(const ShaderProgramSource& source)
{
    ShaderProgramBuild build;
    if (!m_initialised) return build;
    const GLuint vertex = CompileStage(GL_VERTEX_SHADER, source.vertex, build.error);
    if (!vertex) {
        build.errorStage = 0;
        return build;
    }
    const GLuint fragment = CompileStage(GL_FRAGMENT_SHADER, source.fragment, build.error);
    if (!fragment) {
        // The vertex stage has compiled by now and nothing else owns it, so this early return must
        // delete it.
        glDeleteShader(vertex);
        build.errorStage = 1;
        return build;
    }
    const GLuint program = glCreateProgram();
    GS_GL(glAttachShader(program, vertex));
    GS_GL(glAttachShader(program, fragment));
    // Attribute locations take effect only at a link, so they are bound before it. A name that
    // VertexAttribute_LocationOfName does not know is left for the linker to place.
    for (int32_t i = 0; i < source.attributeCount; ++i) {
        const int32_t location = VertexAttribute_LocationOfName(source.attributes[i]);
        if (location >= 0) GS_GL(glBindAttribLocation(program, GLuint(location), source.attributes[i]));
    }
    // Like the locations, the hint counts only for a link that follows it.
    if (KeepsShaderProgramBinaries()) GS_GL(glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE));
    GS_GL(glLinkProgram(program));
    // Detached, the stages go when deleted: the program keeps only what its link made.
    GS_GL(glDetachShader(program, vertex));
    GS_GL(glDetachShader(program, fragment));
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        build.error.assign(size_t(length > 0 ? length : 1), '\0');
        glGetProgramInfoLog(program, GLsizei(build.error.size()), nullptr, build.error.data());
        build.error.resize(std::strlen(build.error.c_str()));
        build.errorStage = 1;
        glDeleteProgram(program);
        return build;
    }
    Reflect(program, build.uniforms);
    GlUserProgram record;
    record.name = program;
    // The uniform list goes to the caller, so the record keeps its own copy of the sampler stages:
    // LinkFromBinary must set them again on the new program.
    for (const ShaderUniformInfo& uniform : build.uniforms)
        if (uniform.base == UniformBase::Sampler)
            record.samplers.push_back({uniform.location, uniform.samplerStage, uniform.elements});
    record.wholePixels = ProgramTakesWholePixels(source.vertex, source.fragment);
    record.writesOpaque = ProgramWritesOpaque(source.fragment);
    record.mayDiscard = ProgramMayDiscard(source.fragment);
    record.samplesOwnTexel = ProgramSamplesOwnTexel(source.vertex, source.fragment);
    // These locations are read while the program is still linked, since KeepAsBinary may delete
    // it. LinkFromBinary does not ask for them again. One the program does not use is -1.
    record.matrices = glGetUniformLocation(program, "cl_Matrices");
    record.lightingEnabled = glGetUniformLocation(program, "cl_LightingEnabled");
    record.lights.direction = glGetUniformLocation(program, "cl_Lights_Direction");
    record.lights.positionRange = glGetUniformLocation(program, "cl_Lights_PosRange");
    record.lights.colour = glGetUniformLocation(program, "cl_Lights_Colour");
    record.lights.ambient = glGetUniformLocation(program, "cl_AmbientColour");
    if (KeepsShaderProgramBinaries()) KeepAsBinary(record);
    const uint32_t handle = m_nextProgramHandle++;
    m_userPrograms[handle] = std::move(record);
    // Reflect left the new program bound. If KeepAsBinary has deleted it, GL frees it only once
    // another program, or none, is in use, so this call also completes that deletion.
    GS_GL(glUseProgram(CurrentGlProgram()));
    build.program = handle;
    return build;
}

// The program stays linked when GL gives no binary of it.
void GlGraphicsDevice::KeepAsBinary(GlUserProgram& record)
{
    // A length of 0 means GL offers no binary. The record then keeps its name, and
    // UseShaderProgram has nothing to link.
    GLint length = 0;
    glGetProgramiv(record.name, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    record.binary.resize(size_t(length));
    GLsizei written = 0;
    GS_GL(glGetProgramBinary(record.name, length, &written, &record.binaryFormat, record.binary.data()));
    if (written <= 0) {
        record.binary = {};
        return;
    }
    record.binary.resize(size_t(written));
    record.binary.shrink_to_fit();
    GS_GL(glDeleteProgram(record.name));
    // Name 0 with bytes in `binary` marks a program that must be linked before use;
    // UseShaderProgram tests for exactly this.
    record.name = 0;
}

// On failure the record is unchanged, binary included, so choosing the program again tries the
// link again. On success the new program is left bound, and the caller restores the binding.
bool GlGraphicsDevice::LinkFromBinary(GlUserProgram& record)
{
    const GLuint program = glCreateProgram();
    GS_GL(glProgramBinary(program, record.binaryFormat, record.binary.data(), GLsizei(record.binary.size())));
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GS_GL(glDeleteProgram(program));
        return false;
    }
    // Uniforms start at their initial values: the stages as the build gave them, the cl_ values
    // sent again at the next draw.
    GS_GL(glUseProgram(program));
    for (const GlUserProgram::SamplerStages& sampler : record.samplers)
        for (int32_t element = 0; element < sampler.count && sampler.firstStage + element < kSamplerStageCount; ++element)
            GS_GL(glUniform1i(sampler.location + element, sampler.firstStage + element));
    record.name = program;
    // The new program holds none of the values set earlier, so their keys go too: DrawKey folds
    // uniformKey in, and a stale one would describe values GL no longer has. Lighting -1 matches
    // neither 0 nor 1, so FeedShaderBuiltins sends the switch again if the program has one.
    record.uniformKeys.clear();
    record.uniformKey = 0;
    record.matrixVersion = 0;
    record.lightVersion = 0;
    record.lighting = -1;
    record.binary = {};
    return true;
}

void GlGraphicsDevice::ReleaseShaderProgram(uint32_t program)
{
    // Held draws are made first, while the program they may need still exists.
    MakeHeldDraws();
    const auto found = m_userPrograms.find(program);
    if (found == m_userPrograms.end()) return;
    // m_userRecord points into the entry erased below, so the program is put out of use before
    // that.
    if (m_userProgram == program) UseShaderProgram(0);
    // The name is 0 while only the binary is kept, and then GL has nothing to delete.
    if (found->second.name != 0) GS_GL(glDeleteProgram(found->second.name));
    m_userPrograms.erase(found);
}

// The handle counter is not reset here, so handles given out before do not come to mean later
// programs.
void GlGraphicsDevice::ReleaseShaderPrograms()
{
    for (const auto& [program, record] : m_userPrograms)
        if (record.name != 0) GS_GL(glDeleteProgram(record.name));
    m_userPrograms.clear();
    m_userProgram = 0;
    m_userRecord = nullptr;
}

// 0 means either an unknown handle or a program not yet linked from its binary.
GLuint GlGraphicsDevice::ShaderProgramName(uint32_t program) const
{
    const auto found = m_userPrograms.find(program);
    return found != m_userPrograms.end() ? found->second.name : 0;
}

// The GL program to bind when no change of choice is meant: the game's if one is chosen, else the
// one m_programs has in use.
GLuint GlGraphicsDevice::CurrentGlProgram() const
{
    return m_userRecord ? m_userRecord->name : m_programs.InUse();
}

// Binaries need the three calls and a format to write them in; a core 3.3 context without them
// answers the query with an error, taken off here.
void GlGraphicsDevice::ReadProgramBinaryFormats()
{
    m_programBinaryFormats = 0;
    // A null entry point means the call was not loaded; the count then stays 0.
    if (!glGetProgramBinary || !glProgramBinary || !glProgramParameteri) return;
    // The loop that follows empties every error flag, as GL may hold several, and a single one
    // found sets the count back to 0.
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &m_programBinaryFormats);
    while (glGetError() != GL_NO_ERROR) m_programBinaryFormats = 0;
}

// The compiler's tables (its built-in function library is most of them, several MiB) are held
// from the first compile on, even when the driver's cache spares the compile itself.
void GlGraphicsDevice::ReleaseShaderCompiler()
{
    // Only gives the compiler's resources back: GL loads them again if another shader is compiled.
    if (m_initialised) GS_GL(glReleaseShaderCompiler());
}

// A program kept as a binary is linked from it when first chosen, and stays linked from then on:
// the uniforms the game sets while it is in use are GL's to keep.
void GlGraphicsDevice::UseShaderProgram(uint32_t program)
{
    // A draw waiting over the window's copy keeps its program.
    if (program != m_userProgram) MakeHeldTargetDraws();
    // A handle not in the map is no error: it puts the game's program out of use, and
    // CurrentGlProgram falls back to m_programs.
    const auto found = m_userPrograms.find(program);
    if (found == m_userPrograms.end()) {
        m_userProgram = 0;
        m_userRecord = nullptr;
        return;
    }
    GlUserProgram& record = found->second;
    if (record.name == 0) {
        const bool linked = LinkFromBinary(record);
        // m_userRecord still names the previous choice here, so this undoes the binding
        // LinkFromBinary made. The newly chosen program is bound later, by FeedShaderBuiltins or a
        // uniform setter.
        GS_GL(glUseProgram(CurrentGlProgram()));
        if (!linked) {
            m_userProgram = 0;
            m_userRecord = nullptr;
            return;
        }
    }
    m_userProgram = program;
    // A pointer into the map: it must be dropped before its entry is erased, and entries must stay
    // in place while BuildShaderProgram adds others.
    m_userRecord = &record;
}

// cl_Matrices: view, projection, world, world x view, world x view x projection, the projection
// as GL takes it; the lights and the lighting switch when they changed since this program had them.
void GlGraphicsDevice::FeedShaderBuiltins()
{
    // Needs a chosen program, as m_userRecord is not tested here.
    GlUserProgram& record = *m_userRecord;
    GS_GL(glUseProgram(record.name));
    if (record.matrices >= 0 && record.matrixVersion != m_matrixVersion) {
        // The five matrices go up in one call from set[0].m, 5 x 16 = 80 floats, so they must lie
        // back to back. The fourth is computed before the fifth, which is made from it.
        Matrix set[5] = {m_matrices[0], GlProjection(), m_matrices[2], {}, {}};
        Matrix_Multiply(set[3], m_matrices[2], m_matrices[0]);
        Matrix_Multiply(set[4], set[3], set[1]);
        GS_GL(glUniformMatrix4fv(record.matrices, 5, GL_FALSE, set[0].m));
        record.matrixVersion = m_matrixVersion;
    }
    if (record.lightVersion != Lights_Cache().version) {
        GlLights_Upload(record.lights);
        record.lightVersion = Lights_Cache().version;
    }
    const int32_t lighting = m_fixed.lighting ? 1 : 0;
    if (record.lightingEnabled >= 0 && record.lighting != lighting) {
        GS_GL(glUniform1i(record.lightingEnabled, lighting));
        record.lighting = lighting;
    }
}

// `values` must hold elements x columns x rows floats: 2 elements of a GL_FLOAT_MAT3x4 take 2 x 4
// x 3 = 24. With no program chosen or a negative location nothing is set.
void GlGraphicsDevice::SetShaderUniformFloats(const ShaderUniformInfo& uniform, const float* values, int32_t elements)
{
    MakeCoveredDraw();
    if (!m_userRecord || uniform.location < 0 || elements < 1) return;
    if (uniform.base != UniformBase::Float) {
        m_uniformInts.resize(size_t(elements) * size_t(uniform.columns * uniform.rows));
        // The cast drops the fraction, so 2.7 becomes 2 and -1.5 becomes -1.
        for (size_t i = 0; i < m_uniformInts.size(); ++i) m_uniformInts[i] = GLint(values[i]);
        SetShaderUniformInts(uniform, m_uniformInts.data(), elements);
        return;
    }
    GS_GL(glUseProgram(m_userRecord->name));
    const GLint at = uniform.location;
    // Folds the new value into the program's uniformKey, which DrawKey reads. Without it a draw
    // with a changed uniform could pass for a repeat and be left out.
    NoteUniform(at, values, sizeof(float) * size_t(elements) * size_t(uniform.columns * uniform.rows));
    // Chosen by GL type, not by size: MAT2x3 and MAT3x2 both hold 6 floats but need different
    // calls. The cases cover each Float entry of kShapes.
    switch (uniform.deviceType) {
    case GL_FLOAT: GS_GL(glUniform1fv(at, elements, values)); break;
    case GL_FLOAT_VEC2: GS_GL(glUniform2fv(at, elements, values)); break;
    case GL_FLOAT_VEC3: GS_GL(glUniform3fv(at, elements, values)); break;
    case GL_FLOAT_VEC4: GS_GL(glUniform4fv(at, elements, values)); break;
    case GL_FLOAT_MAT2: GS_GL(glUniformMatrix2fv(at, elements, GL_FALSE, values)); break;
    case GL_FLOAT_MAT3: GS_GL(glUniformMatrix3fv(at, elements, GL_FALSE, values)); break;
    case GL_FLOAT_MAT4: GS_GL(glUniformMatrix4fv(at, elements, GL_FALSE, values)); break;
    case GL_FLOAT_MAT2x3: GS_GL(glUniformMatrix2x3fv(at, elements, GL_FALSE, values)); break;
    case GL_FLOAT_MAT2x4: GS_GL(glUniformMatrix2x4fv(at, elements, GL_FALSE, values)); break;
    case GL_FLOAT_MAT3x2: GS_GL(glUniformMatrix3x2fv(at, elements, GL_FALSE, values)); break;
    case GL_FLOAT_MAT3x4: GS_GL(glUniformMatrix3x4fv(at, elements, GL_FALSE, values)); break;
    case GL_FLOAT_MAT4x2: GS_GL(glUniformMatrix4x2fv(at, elements, GL_FALSE, values)); break;
    case GL_FLOAT_MAT4x3: GS_GL(glUniformMatrix4x3fv(at, elements, GL_FALSE, values)); break;
    default: break;
    }
}

// The twin of SetShaderUniformFloats. Each hands over to the other only when the base type is not
// its own, so a call crosses at most once.
void GlGraphicsDevice::SetShaderUniformInts(const ShaderUniformInfo& uniform, const int32_t* values, int32_t elements)
{
    MakeCoveredDraw();
    if (!m_userRecord || uniform.location < 0 || elements < 1) return;
    const size_t count = size_t(elements) * size_t(uniform.columns * uniform.rows);
    if (uniform.base == UniformBase::Float) {
        m_uniformFloats.resize(count);
        // Whole numbers stay exact up to 16777216; 16777217 becomes 16777216.
        for (size_t i = 0; i < count; ++i) m_uniformFloats[i] = float(values[i]);
        SetShaderUniformFloats(uniform, m_uniformFloats.data(), elements);
        return;
    }
    GS_GL(glUseProgram(m_userRecord->name));
    const GLint at = uniform.location;
    if (uniform.base == UniformBase::Sampler) {
        // A sampler reads one of the device's stages.
        m_uniformInts.assign(values, values + count);
        // Held within the stages there are: -1 becomes 0, and kSamplerStageCount becomes the last
        // stage. The key is taken after this, so it describes what GL receives.
        for (GLint& stage : m_uniformInts) stage = stage < 0 ? 0 : stage >= kSamplerStageCount ? kSamplerStageCount - 1 : stage;
        NoteUniform(at, m_uniformInts.data(), sizeof(GLint) * m_uniformInts.size());
        GS_GL(glUniform1iv(at, elements, m_uniformInts.data()));
        return;
    }
    NoteUniform(at, values, sizeof(int32_t) * count);
    if (IsUnsigned(uniform.deviceType)) {
        // The bits are passed on unchanged, so -1 arrives as 4294967295.
        const GLuint* words = reinterpret_cast<const GLuint*>(values);
        switch (uniform.columns) {
        case 1: GS_GL(glUniform1uiv(at, elements, words)); break;
        case 2: GS_GL(glUniform2uiv(at, elements, words)); break;
        case 3: GS_GL(glUniform3uiv(at, elements, words)); break;
        default: GS_GL(glUniform4uiv(at, elements, words)); break;
        }
        return;
    }
    // Bool uniforms come this way too: GL accepts the signed calls for them and takes any value
    // but 0 as true. No integer or bool shape has more than one row, so the column count alone
    // picks the call.
    switch (uniform.columns) {
    case 1: GS_GL(glUniform1iv(at, elements, values)); break;
    case 2: GS_GL(glUniform2iv(at, elements, values)); break;
    case 3: GS_GL(glUniform3iv(at, elements, values)); break;
    default: GS_GL(glUniform4iv(at, elements, values)); break;
    }
}
