// Shader program manager: vertex and fragment programs in GLSL behind the manager calls the
// renderers use (profiles, pairs created from program files, binding, parameters, reloading after
// every new GL context). "No GLSL" is the unknown profile, so the renderers' fallbacks run.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "Common/Types.h"
#include "Platform/Display.h"

// Profile values. A profile stays unknown while the driver has no GLSL for that stage.
constexpr RHXi32 kShaderProfileUnknown = 0x1801;
constexpr RHXi32 kShaderProfileGLSLVertex = 0x1901;
constexpr RHXi32 kShaderProfileGLSLFragment = 0x1902;

// Program files are read from this folder through the resource manager; their paths are built in
// kShaderPathSize characters (a longer name is not read).
constexpr const char* kShaderFolder = "Client/CG/";
constexpr RHXu32 kShaderPathSize = 128;
// Lines of a program file are read up to this many characters.
constexpr RHXu32 kShaderLineSize = 1024;

// One vertex and fragment program pair and the GL program linked from them.
struct CCgShader
{
    RHXu32 vertexProgram = 0;          // GL shader object, 0 without a vertex program
    const char* vertexFile = nullptr;  // interned file name, or null
    RHXu32 fragmentProgram = 0;        // GL shader object, 0 without a fragment program
    const char* fragmentFile = nullptr;
    RHXu32 program = 0; // the linked GL program, 0 when compiling or linking failed
    // The context the GL objects were made in; they are deleted only while it is current.
    Platform::GLContextHandle context = nullptr;
};

// The manager of the process (gCgShaderManager). Main thread only, inside the video device's context.
class CCgShaderManager
{
  public:
    CCgShaderManager() = default;
    // Frees the pair records; their GL objects went with the last context.
    ~CCgShaderManager();
    CCgShaderManager(const CCgShaderManager&) = delete;
    CCgShaderManager& operator=(const CCgShaderManager&) = delete;

    // Reads and compiles the named files (either may be null) and links them. Null only when both
    // names are null. A file that cannot be read, or a compile or link failure, leaves the pair
    // without a program (program 0) after a console line with the GLSL info log.
    CCgShader* createShader(const char* vertexFile, const char* fragmentFile);
    // Compiles and links every pair again (after a new context). Objects still held from the
    // current context are deleted first; those of a context that is gone are forgotten.
    void reloadShaders();
    // Deletes every pair's GL objects while their context is still current (before it goes).
    void releaseShaders();
    // Decides the profiles from the current context's version and extension string; they stay
    // fixed once known.
    void findProfiles();

    // glUseProgram of the pair's program (0 for null or a pair without one); false when nothing
    // is bound.
    bool bindShader(const CCgShader* shader);
    void unbindShader();
    // Uniforms of a pair's program by name; false when the pair has no program or no such uniform.
    bool setParameter1f(const CCgShader* shader, const char* name, RHXf32 x);
    bool setParameter4f(const CCgShader* shader, const char* name, RHXf32 x, RHXf32 y, RHXf32 z, RHXf32 w);
    bool setParameter2f(const CCgShader* shader, const char* name, RHXf32 x, RHXf32 y);
    bool setParameter3f(const CCgShader* shader, const char* name, RHXf32 x, RHXf32 y, RHXf32 z);
    // A mat4 uniform from 16 floats in GL's column-major order.
    bool setParameterMatrix4f(const CCgShader* shader, const char* name, const RHXf32* columnMajor);
    bool setSampler(const CCgShader* shader, const char* name, RHXi32 textureUnit);

    RHXi32 vertexProfile = kShaderProfileUnknown;
    RHXi32 fragmentProfile = kShaderProfileUnknown;

    RHXu32 shaderCount() const { return RHXu32(m_shaders.size()); }

  private:
    void build(CCgShader& shader);
    void deleteObjects(CCgShader& shader);

    std::map<CCgShader*, std::unique_ptr<CCgShader>> m_shaders;
};

extern CCgShaderManager gCgShaderManager;

// Appends the lines of kShaderFolder + name to text, each ended by one line feed (carriage returns
// dropped); false when the file does not exist.
bool ReadCgProgramFile(const char* name, std::string& text);
