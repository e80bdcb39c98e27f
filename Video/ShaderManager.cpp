// Shader program manager on GLSL: profiles, program files, compiling and linking, binding,
// uniforms, reloading around context changes.
#include "Video/ShaderManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Common/Stream.h"
#include "Common/StringTable.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GLLog.h"
#include "Platform/ResourceManager.h"

CCgShaderManager gCgShaderManager;

namespace
{
// The GLSL entry points, looked up in the current context when the profiles are found.
struct GLSLEntryPoints
{
    PFNGLCREATESHADERPROC glCreateShader;
    PFNGLSHADERSOURCEPROC glShaderSource;
    PFNGLCOMPILESHADERPROC glCompileShader;
    PFNGLGETSHADERIVPROC glGetShaderiv;
    PFNGLGETSHADERINFOLOGPROC glGetShaderInfoLog;
    PFNGLDELETESHADERPROC glDeleteShader;
    PFNGLCREATEPROGRAMPROC glCreateProgram;
    PFNGLATTACHSHADERPROC glAttachShader;
    PFNGLLINKPROGRAMPROC glLinkProgram;
    PFNGLGETPROGRAMIVPROC glGetProgramiv;
    PFNGLGETPROGRAMINFOLOGPROC glGetProgramInfoLog;
    PFNGLDELETEPROGRAMPROC glDeleteProgram;
    PFNGLUSEPROGRAMPROC glUseProgram;
    PFNGLGETUNIFORMLOCATIONPROC glGetUniformLocation;
    PFNGLUNIFORM1FPROC glUniform1f;
    PFNGLUNIFORM2FPROC glUniform2f;
    PFNGLUNIFORM3FPROC glUniform3f;
    PFNGLUNIFORM4FPROC glUniform4f;
    PFNGLUNIFORMMATRIX4FVPROC glUniformMatrix4fv;
    PFNGLUNIFORM1IPROC glUniform1i;
};

GLSLEntryPoints gGL{};

template <typename T> bool Resolve(T& entry, const char* name)
{
    entry = GLActiveTable.wglGetProcAddress ? reinterpret_cast<T>(GLActiveTable.wglGetProcAddress(name)) : nullptr;
    return entry != nullptr;
}

bool ResolveEntryPoints()
{
    bool ok = true;
    ok &= Resolve(gGL.glCreateShader, "glCreateShader");
    ok &= Resolve(gGL.glShaderSource, "glShaderSource");
    ok &= Resolve(gGL.glCompileShader, "glCompileShader");
    ok &= Resolve(gGL.glGetShaderiv, "glGetShaderiv");
    ok &= Resolve(gGL.glGetShaderInfoLog, "glGetShaderInfoLog");
    ok &= Resolve(gGL.glDeleteShader, "glDeleteShader");
    ok &= Resolve(gGL.glCreateProgram, "glCreateProgram");
    ok &= Resolve(gGL.glAttachShader, "glAttachShader");
    ok &= Resolve(gGL.glLinkProgram, "glLinkProgram");
    ok &= Resolve(gGL.glGetProgramiv, "glGetProgramiv");
    ok &= Resolve(gGL.glGetProgramInfoLog, "glGetProgramInfoLog");
    ok &= Resolve(gGL.glDeleteProgram, "glDeleteProgram");
    ok &= Resolve(gGL.glUseProgram, "glUseProgram");
    ok &= Resolve(gGL.glGetUniformLocation, "glGetUniformLocation");
    ok &= Resolve(gGL.glUniform1f, "glUniform1f");
    ok &= Resolve(gGL.glUniform2f, "glUniform2f");
    ok &= Resolve(gGL.glUniform3f, "glUniform3f");
    ok &= Resolve(gGL.glUniform4f, "glUniform4f");
    ok &= Resolve(gGL.glUniformMatrix4fv, "glUniformMatrix4fv");
    ok &= Resolve(gGL.glUniform1i, "glUniform1i");
    return ok;
}

// Whole blank-separated word of the probed extension string (hidden names are already removed).
bool HasExtension(const char* name)
{
    const char* list = getProbedGLExtensions();
    const std::size_t length = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += length)
        if ((p == list || p[-1] == ' ') && (p[length] == 0 || p[length] == ' '))
            return true;
    return false;
}

bool HasGLSLVersion()
{
    const char* version =
        GLActiveTable.glGetString ? reinterpret_cast<const char*>(GLActiveTable.glGetString(GL_VERSION)) : nullptr;
    return version && std::atoi(version) >= 2;
}

Platform::GLContextHandle CurrentContext()
{
    return GLActiveTable.wglGetCurrentContext ? GLActiveTable.wglGetCurrentContext() : nullptr;
}

// A compiled shader object, or 0 after logging the compiler's info log.
RHXu32 Compile(GLenum stage, const char* file, const std::string& source)
{
    const GLuint shader = gGL.glCreateShader(stage);
    if (!shader)
        return 0;
    const GLchar* text = source.c_str();
    const GLint length = GLint(source.size());
    gGL.glShaderSource(shader, 1, &text, &length);
    gGL.glCompileShader(shader);
    GLint ok = GL_FALSE;
    gGL.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return shader;
    GLint logLength = 0;
    gGL.glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
    std::vector<GLchar> log(std::size_t(logLength > 0 ? logLength : 1), 0);
    gGL.glGetShaderInfoLog(shader, GLsizei(log.size()), nullptr, log.data());
    GLLogError("GLSL: %s did not compile: %s", file, log.data());
    gGL.glDeleteShader(shader);
    return 0;
}
} // namespace

bool ReadCgProgramFile(const char* name, std::string& text)
{
    if (!name || !gResourceManager)
        return false;
    char path[kShaderPathSize];
    const int length = std::snprintf(path, sizeof(path), "%s%s", kShaderFolder, name);
    if (length < 0 || RHXu32(length) >= sizeof(path))
        return false;
    CStreamGuard stream(gResourceManager->OpenStream(path));
    if (!stream || stream->GetStatus() != CStream::StreamOk)
        return false;
    char line[kShaderLineSize * 2];
    while (stream->GetStatus() == CStream::StreamOk)
    {
        std::memset(line, 0, sizeof(line));
        stream->ReadLine(line, kShaderLineSize + 1);
        const CStream::Status status = stream->GetStatus();
        if (status != CStream::StreamOk && status != CStream::StreamEOS)
            break;
        // The end of the stream right after a final line feed reads an empty line: not a line.
        if (status == CStream::StreamEOS && line[0] == 0)
            break;
        text += line;
        text += '\n';
    }
    return true;
}

CCgShaderManager::~CCgShaderManager()
{
    m_shaders.clear();
}

void CCgShaderManager::findProfiles()
{
    const bool entries = HasGLSLVersion() && ResolveEntryPoints();
    if (vertexProfile == kShaderProfileUnknown && entries && HasExtension("GL_ARB_vertex_shader"))
        vertexProfile = kShaderProfileGLSLVertex;
    if (fragmentProfile == kShaderProfileUnknown && entries && HasExtension("GL_ARB_fragment_shader"))
        fragmentProfile = kShaderProfileGLSLFragment;
    if (vertexProfile == kShaderProfileUnknown || fragmentProfile == kShaderProfileUnknown)
        GLLogPrint("CG: no valid profile found...");
}

CCgShader* CCgShaderManager::createShader(const char* vertexFile, const char* fragmentFile)
{
    if (vertexProfile == kShaderProfileUnknown || fragmentProfile == kShaderProfileUnknown)
        findProfiles();
    if (!vertexFile && !fragmentFile)
        return nullptr;
    auto shader = std::make_unique<CCgShader>();
    shader->vertexFile = vertexFile && gStringTable ? gStringTable->Intern(vertexFile) : vertexFile;
    shader->fragmentFile = fragmentFile && gStringTable ? gStringTable->Intern(fragmentFile) : fragmentFile;
    CCgShader* raw = shader.get();
    m_shaders.emplace(raw, std::move(shader));
    build(*raw);
    return raw;
}

void CCgShaderManager::build(CCgShader& shader)
{
    shader.context = CurrentContext();
    struct Stage
    {
        const char* file;
        RHXi32 profile;
        GLenum type;
        RHXu32* object;
    } stages[] = {{shader.vertexFile, vertexProfile, GL_VERTEX_SHADER, &shader.vertexProgram},
                  {shader.fragmentFile, fragmentProfile, GL_FRAGMENT_SHADER, &shader.fragmentProgram}};
    bool ok = true;
    for (Stage& s : stages)
    {
        if (!s.file)
            continue;
        std::string source;
        if (s.profile == kShaderProfileUnknown)
        {
            ok = false;
            continue;
        }
        if (!ReadCgProgramFile(s.file, source))
        {
            GLLogError("GLSL: cannot read %s%s", kShaderFolder, s.file);
            ok = false;
            continue;
        }
        *s.object = Compile(s.type, s.file, source);
        ok &= *s.object != 0;
    }
    if (!ok)
    {
        deleteObjects(shader);
        return;
    }
    const GLuint program = gGL.glCreateProgram();
    if (shader.vertexProgram)
        gGL.glAttachShader(program, shader.vertexProgram);
    if (shader.fragmentProgram)
        gGL.glAttachShader(program, shader.fragmentProgram);
    gGL.glLinkProgram(program);
    GLint linked = GL_FALSE;
    gGL.glGetProgramiv(program, GL_LINK_STATUS, &linked);
    shader.program = program;
    if (linked == GL_TRUE)
        return;
    GLint logLength = 0;
    gGL.glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
    std::vector<GLchar> log(std::size_t(logLength > 0 ? logLength : 1), 0);
    gGL.glGetProgramInfoLog(program, GLsizei(log.size()), nullptr, log.data());
    GLLogError("GLSL: %s with %s did not link: %s", shader.vertexFile ? shader.vertexFile : "(none)",
               shader.fragmentFile ? shader.fragmentFile : "(none)", log.data());
    deleteObjects(shader);
}

void CCgShaderManager::deleteObjects(CCgShader& shader)
{
    // Objects of a context that is gone went with it; deleting their names here could hit objects
    // of the current one.
    if (shader.context && shader.context == CurrentContext() && gGL.glDeleteProgram)
    {
        if (shader.program)
            gGL.glDeleteProgram(shader.program);
        if (shader.vertexProgram)
            gGL.glDeleteShader(shader.vertexProgram);
        if (shader.fragmentProgram)
            gGL.glDeleteShader(shader.fragmentProgram);
    }
    shader.program = shader.vertexProgram = shader.fragmentProgram = 0;
}

void CCgShaderManager::reloadShaders()
{
    if (m_shaders.empty())
        return;
    if (vertexProfile == kShaderProfileUnknown || fragmentProfile == kShaderProfileUnknown)
        findProfiles();
    else
        ResolveEntryPoints(); // the new context's entry points
    for (auto& [key, shader] : m_shaders)
    {
        deleteObjects(*shader);
        build(*shader);
    }
}

void CCgShaderManager::releaseShaders()
{
    for (auto& [key, shader] : m_shaders)
        deleteObjects(*shader);
}

bool CCgShaderManager::bindShader(const CCgShader* shader)
{
    if (!gGL.glUseProgram)
        return false;
    const RHXu32 program = shader ? shader->program : 0;
    gGL.glUseProgram(program);
    return program != 0;
}

void CCgShaderManager::unbindShader()
{
    if (gGL.glUseProgram)
        gGL.glUseProgram(0);
}

namespace
{
GLint Location(const CCgShader* shader, const char* name)
{
    if (!shader || !shader->program || !name || !gGL.glGetUniformLocation)
        return -1;
    return gGL.glGetUniformLocation(shader->program, name);
}
} // namespace

// Uniforms go to the program in use: the pair is bound for the call.
bool CCgShaderManager::setParameter1f(const CCgShader* shader, const char* name, RHXf32 x)
{
    const GLint location = Location(shader, name);
    if (location < 0)
        return false;
    gGL.glUseProgram(shader->program);
    gGL.glUniform1f(location, x);
    return true;
}

bool CCgShaderManager::setParameter4f(const CCgShader* shader, const char* name, RHXf32 x, RHXf32 y, RHXf32 z,
                                      RHXf32 w)
{
    const GLint location = Location(shader, name);
    if (location < 0)
        return false;
    gGL.glUseProgram(shader->program);
    gGL.glUniform4f(location, x, y, z, w);
    return true;
}

bool CCgShaderManager::setParameter2f(const CCgShader* shader, const char* name, RHXf32 x, RHXf32 y)
{
    const GLint location = Location(shader, name);
    if (location < 0)
        return false;
    gGL.glUseProgram(shader->program);
    gGL.glUniform2f(location, x, y);
    return true;
}

bool CCgShaderManager::setParameter3f(const CCgShader* shader, const char* name, RHXf32 x, RHXf32 y, RHXf32 z)
{
    const GLint location = Location(shader, name);
    if (location < 0)
        return false;
    gGL.glUseProgram(shader->program);
    gGL.glUniform3f(location, x, y, z);
    return true;
}

bool CCgShaderManager::setParameterMatrix4f(const CCgShader* shader, const char* name, const RHXf32* columnMajor)
{
    const GLint location = Location(shader, name);
    if (location < 0 || !columnMajor)
        return false;
    gGL.glUseProgram(shader->program);
    gGL.glUniformMatrix4fv(location, 1, GL_FALSE, columnMajor);
    return true;
}

bool CCgShaderManager::setSampler(const CCgShader* shader, const char* name, RHXi32 textureUnit)
{
    const GLint location = Location(shader, name);
    if (location < 0)
        return false;
    gGL.glUseProgram(shader->program);
    gGL.glUniform1i(location, textureUnit);
    return true;
}
