// A GL function table whose entries do nothing and whose queries answer as the real context did.
#include "NullGLTable.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "Video/ShaderManager.h"

namespace
{
// The table being recorded through or bound: the entries are plain functions and find it here.
NullGLTable* gActive = nullptr;

// An entry of any type that does nothing and answers zero (null, false).
template <typename F> struct Nothing;
template <typename R, typename... A> struct Nothing<R (*)(A...)>
{
    static R Call(A...)
    {
        if constexpr (!std::is_void_v<R>)
            return R{};
    }
};

// Entries the real table lacks stay null: the probe's flags and the client's paths depend on it.
template <typename F> void DoNothing(F& entry)
{
    if (entry)
        entry = &Nothing<F>::Call;
}

template <typename F, typename G> void Replace(F& entry, G* with)
{
    if (entry)
        entry = with;
}

// How many values a state query writes for the name.
std::size_t ValueCount(GLenum name)
{
    switch (name)
    {
    case GL_MODELVIEW_MATRIX:
    case GL_PROJECTION_MATRIX:
    case GL_TEXTURE_MATRIX:
    case GL_TRANSPOSE_MODELVIEW_MATRIX_ARB:
    case GL_TRANSPOSE_PROJECTION_MATRIX_ARB:
    case GL_TRANSPOSE_TEXTURE_MATRIX_ARB:
        return 16;
    case GL_VIEWPORT:
    case GL_SCISSOR_BOX:
    case GL_COLOR_CLEAR_VALUE:
    case GL_COLOR_WRITEMASK:
    case GL_CURRENT_COLOR:
    case GL_CURRENT_TEXTURE_COORDS:
    case GL_CURRENT_RASTER_POSITION:
    case GL_CURRENT_RASTER_COLOR:
    case GL_FOG_COLOR:
    case GL_LIGHT_MODEL_AMBIENT:
    case GL_TEXTURE_ENV_COLOR:
    case GL_ACCUM_CLEAR_VALUE:
        return 4;
    case GL_CURRENT_NORMAL:
        return 3;
    case GL_DEPTH_RANGE:
    case GL_MAX_VIEWPORT_DIMS:
    case GL_POLYGON_MODE:
    case GL_POINT_SIZE_RANGE:
    case GL_LINE_WIDTH_RANGE:
    case GL_ALIASED_POINT_SIZE_RANGE:
    case GL_ALIASED_LINE_WIDTH_RANGE:
        return 2;
    default:
        return 1;
    }
}
} // namespace

struct NullGLEntries
{
    using Q = NullGLTable;
    static NullGLTable& T() { return *gActive; }

    // While recording: the real answers, kept.
    static void GetIntegervRecorded(GLenum name, GLint* values)
    {
        T().m_real.glGetIntegerv(name, values);
        T().Record(Q::Integer, 0, name, values, ValueCount(name) * sizeof *values);
    }
    static void GetFloatvRecorded(GLenum name, GLfloat* values)
    {
        T().m_real.glGetFloatv(name, values);
        T().Record(Q::Float, 0, name, values, ValueCount(name) * sizeof *values);
    }
    static void GetDoublevRecorded(GLenum name, GLdouble* values)
    {
        T().m_real.glGetDoublev(name, values);
        T().Record(Q::Double, 0, name, values, ValueCount(name) * sizeof *values);
    }
    static void GetBooleanvRecorded(GLenum name, GLboolean* values)
    {
        T().m_real.glGetBooleanv(name, values);
        T().Record(Q::Boolean, 0, name, values, ValueCount(name) * sizeof *values);
    }
    static GLboolean IsEnabledRecorded(GLenum cap)
    {
        const GLboolean on = T().m_real.glIsEnabled(cap);
        T().Record(Q::Enabled, 0, cap, &on, sizeof on);
        return on;
    }
    static void GetTexEnvivRecorded(GLenum target, GLenum name, GLint* values)
    {
        T().m_real.glGetTexEnviv(target, name, values);
        T().Record(Q::TexEnvInteger, target, name, values, ValueCount(name) * sizeof *values);
    }
    static void GetTexEnvfvRecorded(GLenum target, GLenum name, GLfloat* values)
    {
        T().m_real.glGetTexEnvfv(target, name, values);
        T().Record(Q::TexEnvFloat, target, name, values, ValueCount(name) * sizeof *values);
    }
    static void BeginRecorded(GLenum mode)
    {
        T().CountDraw();
        T().m_real.glBegin(mode);
    }
    static void DrawArraysRecorded(GLenum mode, GLint first, GLsizei count)
    {
        T().CountDraw();
        T().m_real.glDrawArrays(mode, first, count);
    }
    static void DrawElementsRecorded(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices)
    {
        T().CountDraw();
        T().m_real.glDrawElements(mode, count, type, indices);
    }
    static void CallListRecorded(GLuint list)
    {
        T().CountDraw();
        T().m_real.glCallList(list);
    }
    static void CallListsRecorded(GLsizei n, GLenum type, const GLvoid* lists)
    {
        T().CountDraw();
        T().m_real.glCallLists(n, type, lists);
    }

    // While bound: the recorded answers.
    static void GetIntegerv(GLenum name, GLint* values)
    {
        T().Replay(Q::Integer, 0, name, values, ValueCount(name) * sizeof *values);
    }
    static void GetFloatv(GLenum name, GLfloat* values)
    {
        T().Replay(Q::Float, 0, name, values, ValueCount(name) * sizeof *values);
    }
    static void GetDoublev(GLenum name, GLdouble* values)
    {
        T().Replay(Q::Double, 0, name, values, ValueCount(name) * sizeof *values);
    }
    static void GetBooleanv(GLenum name, GLboolean* values)
    {
        T().Replay(Q::Boolean, 0, name, values, ValueCount(name) * sizeof *values);
    }
    static GLboolean IsEnabled(GLenum cap)
    {
        GLboolean on = GL_FALSE;
        T().Replay(Q::Enabled, 0, cap, &on, sizeof on);
        return on;
    }
    static void GetTexEnviv(GLenum target, GLenum name, GLint* values)
    {
        T().Replay(Q::TexEnvInteger, target, name, values, ValueCount(name) * sizeof *values);
    }
    static void GetTexEnvfv(GLenum target, GLenum name, GLfloat* values)
    {
        T().Replay(Q::TexEnvFloat, target, name, values, ValueCount(name) * sizeof *values);
    }
    static void Begin(GLenum) { T().CountDraw(); }
    static void DrawArrays(GLenum, GLint, GLsizei) { T().CountDraw(); }
    static void DrawElements(GLenum, GLsizei, GLenum, const GLvoid*) { T().CountDraw(); }
    static void CallList(GLuint) { T().CountDraw(); }
    static void CallLists(GLsizei, GLenum, const GLvoid*) { T().CountDraw(); }

    static GLenum GetError() { return GL_NO_ERROR; }
    static const GLubyte* GetString(GLenum name) { return T().String(name); }
    static void GenTextures(GLsizei n, GLuint* names)
    {
        for (GLsizei i = 0; i < n; ++i)
            names[i] = T().NewName(1);
    }
    static GLuint GenLists(GLsizei range) { return T().NewName(range); }
    static GLboolean Exists(GLuint) { return GL_TRUE; }
    static GLboolean AreTexturesResident(GLsizei n, const GLuint*, GLboolean* residences)
    {
        std::fill(residences, residences + std::max<GLsizei>(n, 0), GL_TRUE);
        return GL_TRUE;
    }

    // The context entries: the window and context current at Bind.
    static bool DescribePixelFormat(Platform::WindowHandle, Platform::PixelFormatInfo& out)
    {
        out = T().m_pixelFormat;
        return true;
    }
    static bool SwapBuffers(Platform::WindowHandle) { return true; }
    // No context can be made without a driver.
    static Platform::GLContextHandle CreateContext(Platform::WindowHandle) { return nullptr; }
    static bool DeleteContext(Platform::GLContextHandle) { return true; }
    static Platform::GLContextHandle CurrentContext() { return T().m_context; }
    static Platform::WindowHandle CurrentWindow() { return T().m_window; }
    static void* GetProcAddress(const char* name) { return T().EntryPoint(name); }
    static bool MakeCurrent(Platform::WindowHandle, Platform::GLContextHandle) { return true; }
    static bool SwapInterval(RHXi32) { return true; }

    // The GLSL calls of the shader programs: every program compiles and links, every uniform is
    // found.
    static GLuint CreateShader(GLenum) { return T().NewName(1); }
    static GLuint CreateProgram() { return T().NewName(1); }
    static void GetShaderiv(GLuint, GLenum name, GLint* value) { *value = name == GL_COMPILE_STATUS ? GL_TRUE : 0; }
    static void GetProgramiv(GLuint, GLenum name, GLint* value) { *value = name == GL_LINK_STATUS ? GL_TRUE : 0; }
    static GLint GetUniformLocation(GLuint, const GLchar*) { return 0; }
};

NullGLTable::~NullGLTable()
{
    if (m_recording)
        StopRecording();
    if (m_bound)
        Unbind();
}

void NullGLTable::StartRecording()
{
    gActive = this;
    m_recording = true;
    m_real = GLActiveTable;
    m_series.clear();
    m_recordedDraws = 0;
    GLFunctionTable& t = GLActiveTable;
    Replace(t.glGetIntegerv, &NullGLEntries::GetIntegervRecorded);
    Replace(t.glGetFloatv, &NullGLEntries::GetFloatvRecorded);
    Replace(t.glGetDoublev, &NullGLEntries::GetDoublevRecorded);
    Replace(t.glGetBooleanv, &NullGLEntries::GetBooleanvRecorded);
    Replace(t.glIsEnabled, &NullGLEntries::IsEnabledRecorded);
    Replace(t.glGetTexEnviv, &NullGLEntries::GetTexEnvivRecorded);
    Replace(t.glGetTexEnvfv, &NullGLEntries::GetTexEnvfvRecorded);
    Replace(t.glBegin, &NullGLEntries::BeginRecorded);
    Replace(t.glDrawArrays, &NullGLEntries::DrawArraysRecorded);
    Replace(t.glDrawElements, &NullGLEntries::DrawElementsRecorded);
    Replace(t.glCallList, &NullGLEntries::CallListRecorded);
    Replace(t.glCallLists, &NullGLEntries::CallListsRecorded);
}

void NullGLTable::StopRecording()
{
    GLActiveTable = m_real;
    m_recording = false;
    gActive = nullptr;
}

void NullGLTable::Bind()
{
    gActive = this;
    m_real = GLActiveTable;
    const auto text = [this](GLenum name)
    {
        const GLubyte* value = m_real.glGetString ? m_real.glGetString(name) : nullptr;
        return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
    };
    m_vendor = text(GL_VENDOR);
    m_renderer = text(GL_RENDERER);
    m_version = text(GL_VERSION);
    m_extensions = text(GL_EXTENSIONS);
    m_shadingLanguage = text(GL_SHADING_LANGUAGE_VERSION);
    m_context = m_real.wglGetCurrentContext ? m_real.wglGetCurrentContext() : nullptr;
    m_window = m_real.wglGetCurrentDC ? m_real.wglGetCurrentDC() : nullptr;
    if (m_real.wglDescribePixelFormat)
        m_real.wglDescribePixelFormat(m_window, m_pixelFormat);

    // What the entry-point lookup offers: every extension entry of the table and the GLSL calls
    // of the shader programs, all doing nothing.
    m_entryPoints.clear();
#define ZEV_GLEXT(name, type, group) m_entryPoints.emplace_back(#name, reinterpret_cast<void*>(&Nothing<type>::Call));
#include "Graphics/GrafX/GLExtensionList.inl"
#undef ZEV_GLEXT
    const std::pair<const char*, void*> glsl[] = {
        {"glCreateShader", reinterpret_cast<void*>(&NullGLEntries::CreateShader)},
        {"glShaderSource", reinterpret_cast<void*>(&Nothing<PFNGLSHADERSOURCEPROC>::Call)},
        {"glCompileShader", reinterpret_cast<void*>(&Nothing<PFNGLCOMPILESHADERPROC>::Call)},
        {"glGetShaderiv", reinterpret_cast<void*>(&NullGLEntries::GetShaderiv)},
        {"glGetShaderInfoLog", reinterpret_cast<void*>(&Nothing<PFNGLGETSHADERINFOLOGPROC>::Call)},
        {"glDeleteShader", reinterpret_cast<void*>(&Nothing<PFNGLDELETESHADERPROC>::Call)},
        {"glCreateProgram", reinterpret_cast<void*>(&NullGLEntries::CreateProgram)},
        {"glAttachShader", reinterpret_cast<void*>(&Nothing<PFNGLATTACHSHADERPROC>::Call)},
        {"glLinkProgram", reinterpret_cast<void*>(&Nothing<PFNGLLINKPROGRAMPROC>::Call)},
        {"glGetProgramiv", reinterpret_cast<void*>(&NullGLEntries::GetProgramiv)},
        {"glGetProgramInfoLog", reinterpret_cast<void*>(&Nothing<PFNGLGETPROGRAMINFOLOGPROC>::Call)},
        {"glDeleteProgram", reinterpret_cast<void*>(&Nothing<PFNGLDELETEPROGRAMPROC>::Call)},
        {"glUseProgram", reinterpret_cast<void*>(&Nothing<PFNGLUSEPROGRAMPROC>::Call)},
        {"glGetUniformLocation", reinterpret_cast<void*>(&NullGLEntries::GetUniformLocation)},
        {"glUniform1f", reinterpret_cast<void*>(&Nothing<PFNGLUNIFORM1FPROC>::Call)},
        {"glUniform2f", reinterpret_cast<void*>(&Nothing<PFNGLUNIFORM2FPROC>::Call)},
        {"glUniform3f", reinterpret_cast<void*>(&Nothing<PFNGLUNIFORM3FPROC>::Call)},
        {"glUniform4f", reinterpret_cast<void*>(&Nothing<PFNGLUNIFORM4FPROC>::Call)},
        {"glUniformMatrix4fv", reinterpret_cast<void*>(&Nothing<PFNGLUNIFORMMATRIX4FVPROC>::Call)},
        {"glUniform1i", reinterpret_cast<void*>(&Nothing<PFNGLUNIFORM1IPROC>::Call)},
    };
    for (const auto& [name, entry] : glsl)
        m_entryPoints.emplace_back(name, entry);

    GLFunctionTable t = m_real;
#define ZEV_GL11(ret, name, params) DoNothing(t.name);
#define ZEV_GLU(ret, name, params) DoNothing(t.name);
#include "Graphics/GrafX/GLFunctionList.inl"
#undef ZEV_GL11
#undef ZEV_GLU
#define ZEV_GLEXT(name, type, group) DoNothing(t.name);
#include "Graphics/GrafX/GLExtensionList.inl"
#undef ZEV_GLEXT
    // GLU's arithmetic and texts touch no context.
    t.gluProject = m_real.gluProject;
    t.gluUnProject = m_real.gluUnProject;
    t.gluErrorString = m_real.gluErrorString;
    t.gluGetString = m_real.gluGetString;

    Replace(t.glGetIntegerv, &NullGLEntries::GetIntegerv);
    Replace(t.glGetFloatv, &NullGLEntries::GetFloatv);
    Replace(t.glGetDoublev, &NullGLEntries::GetDoublev);
    Replace(t.glGetBooleanv, &NullGLEntries::GetBooleanv);
    Replace(t.glIsEnabled, &NullGLEntries::IsEnabled);
    Replace(t.glGetTexEnviv, &NullGLEntries::GetTexEnviv);
    Replace(t.glGetTexEnvfv, &NullGLEntries::GetTexEnvfv);
    Replace(t.glBegin, &NullGLEntries::Begin);
    Replace(t.glDrawArrays, &NullGLEntries::DrawArrays);
    Replace(t.glDrawElements, &NullGLEntries::DrawElements);
    Replace(t.glCallList, &NullGLEntries::CallList);
    Replace(t.glCallLists, &NullGLEntries::CallLists);
    Replace(t.glGetError, &NullGLEntries::GetError);
    Replace(t.glGetString, &NullGLEntries::GetString);
    Replace(t.glGenTextures, &NullGLEntries::GenTextures);
    Replace(t.glGenLists, &NullGLEntries::GenLists);
    Replace(t.glIsTexture, &NullGLEntries::Exists);
    Replace(t.glIsList, &NullGLEntries::Exists);
    Replace(t.glAreTexturesResident, &NullGLEntries::AreTexturesResident);
    Replace(t.wglDescribePixelFormat, &NullGLEntries::DescribePixelFormat);
    Replace(t.wglSwapBuffers, &NullGLEntries::SwapBuffers);
    Replace(t.wglCreateContext, &NullGLEntries::CreateContext);
    Replace(t.wglDeleteContext, &NullGLEntries::DeleteContext);
    Replace(t.wglGetCurrentContext, &NullGLEntries::CurrentContext);
    Replace(t.wglGetCurrentDC, &NullGLEntries::CurrentWindow);
    Replace(t.wglGetProcAddress, &NullGLEntries::GetProcAddress);
    Replace(t.wglMakeCurrent, &NullGLEntries::MakeCurrent);
    Replace(t.wglSwapIntervalEXT, &NullGLEntries::SwapInterval);

    // The programs go from the real context, and are made again through this table.
    gCgShaderManager.releaseShaders();
    GLActiveTable = t;
    m_bound = true;
    m_boundDraws = 0;
    m_unanswered = 0;
    gCgShaderManager.reloadShaders();
}

void NullGLTable::Unbind()
{
    gCgShaderManager.releaseShaders();
    GLActiveTable = m_real;
    m_bound = false;
    gCgShaderManager.reloadShaders();
    gActive = nullptr;
}

void NullGLTable::StartFrame()
{
    for (Series& series : m_series)
        series.next = 0;
}

NullGLTable::Series* NullGLTable::Find(Query query, GLenum target, GLenum name)
{
    for (Series& series : m_series)
        if (series.query == query && series.target == target && series.name == name)
            return &series;
    return nullptr;
}

void NullGLTable::Record(Query query, GLenum target, GLenum name, const void* values, std::size_t bytes)
{
    bytes = std::min(bytes, kMaxAnswerBytes);
    Series* series = Find(query, target, name);
    if (!series)
    {
        m_series.push_back(Series{query, target, name, bytes, {}, 0});
        series = &m_series.back();
    }
    Answer answer{};
    std::memcpy(answer.bytes, values, bytes);
    series->answers.push_back(answer);
}

void NullGLTable::Replay(Query query, GLenum target, GLenum name, void* values, std::size_t bytes)
{
    Series* series = Find(query, target, name);
    if (!series)
    {
        ++m_unanswered;
        std::memset(values, 0, std::min(bytes, kMaxAnswerBytes));
        return;
    }
    // A series holds at least the answer that made it.
    const Answer& answer = series->answers[std::min(series->next, series->answers.size() - 1)];
    ++series->next;
    std::memcpy(values, answer.bytes, std::min(bytes, series->bytes));
}

GLuint NullGLTable::NewName(GLsizei count)
{
    const GLuint first = m_nextName;
    m_nextName += static_cast<GLuint>(std::max<GLsizei>(count, 1));
    return first;
}

const GLubyte* NullGLTable::String(GLenum name) const
{
    const std::string* value = nullptr;
    switch (name)
    {
    case GL_VENDOR:
        value = &m_vendor;
        break;
    case GL_RENDERER:
        value = &m_renderer;
        break;
    case GL_VERSION:
        value = &m_version;
        break;
    case GL_EXTENSIONS:
        value = &m_extensions;
        break;
    case GL_SHADING_LANGUAGE_VERSION:
        value = &m_shadingLanguage;
        break;
    default:
        break;
    }
    return value && !value->empty() ? reinterpret_cast<const GLubyte*>(value->c_str()) : nullptr;
}

void* NullGLTable::EntryPoint(const char* name) const
{
    for (const auto& [known, entry] : m_entryPoints)
        if (name && known == name)
            return entry;
    return nullptr;
}
