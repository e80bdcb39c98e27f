// Static declarations of the script-visible native functions and methods.
#include "Script/Console/ConsoleFunctionDecl.h"

namespace
{
// Constant-initialised, so declarations of any translation unit may push before anything else runs.
CConsoleFunctionDecl* gDeclarations = nullptr;
} // namespace

void CConsoleFunctionDecl::Fill(const char* className, const char* name, const char* usage, RHXi32 minArgs,
                                RHXi32 maxArgs)
{
    m_className = className;
    m_functionName = name;
    m_usage = usage;
    m_minArgs = minArgs;
    m_maxArgs = maxArgs;
    m_next = gDeclarations;
    gDeclarations = this;
}

void CConsoleFunctionDecl::InitString(const char* className, const char* name, StringCallback cb, const char* usage,
                                      RHXi32 minArgs, RHXi32 maxArgs)
{
    m_stringCallback = cb;
    Fill(className, name, usage, minArgs, maxArgs);
}

void CConsoleFunctionDecl::InitInt(const char* className, const char* name, IntCallback cb, const char* usage,
                                   RHXi32 minArgs, RHXi32 maxArgs)
{
    m_intCallback = cb;
    Fill(className, name, usage, minArgs, maxArgs);
}

void CConsoleFunctionDecl::InitFloat(const char* className, const char* name, FloatCallback cb, const char* usage,
                                     RHXi32 minArgs, RHXi32 maxArgs)
{
    m_floatCallback = cb;
    Fill(className, name, usage, minArgs, maxArgs);
}

void CConsoleFunctionDecl::InitVoid(const char* className, const char* name, VoidCallback cb, const char* usage,
                                    RHXi32 minArgs, RHXi32 maxArgs)
{
    m_voidCallback = cb;
    Fill(className, name, usage, minArgs, maxArgs);
}

void CConsoleFunctionDecl::InitBool(const char* className, const char* name, BoolCallback cb, const char* usage,
                                    RHXi32 minArgs, RHXi32 maxArgs)
{
    m_boolCallback = cb;
    Fill(className, name, usage, minArgs, maxArgs);
}

void CConsoleFunctionDecl::InitNone(const char* className, const char* name, const char* usage, RHXi32 minArgs,
                                    RHXi32 maxArgs)
{
    Fill(className, name, usage, minArgs, maxArgs);
}

CConsoleFunctionDecl::CConsoleFunctionDecl(const char* className, const char* name, StringCallback cb,
                                           const char* usage, RHXi32 minArgs, RHXi32 maxArgs)
{
    InitString(className, name, cb, usage, minArgs, maxArgs);
}

CConsoleFunctionDecl::CConsoleFunctionDecl(const char* className, const char* name, IntCallback cb, const char* usage,
                                           RHXi32 minArgs, RHXi32 maxArgs)
{
    InitInt(className, name, cb, usage, minArgs, maxArgs);
}

CConsoleFunctionDecl::CConsoleFunctionDecl(const char* className, const char* name, FloatCallback cb, const char* usage,
                                           RHXi32 minArgs, RHXi32 maxArgs)
{
    InitFloat(className, name, cb, usage, minArgs, maxArgs);
}

CConsoleFunctionDecl::CConsoleFunctionDecl(const char* className, const char* name, VoidCallback cb, const char* usage,
                                           RHXi32 minArgs, RHXi32 maxArgs)
{
    InitVoid(className, name, cb, usage, minArgs, maxArgs);
}

CConsoleFunctionDecl::CConsoleFunctionDecl(const char* className, const char* name, BoolCallback cb, const char* usage,
                                           RHXi32 minArgs, RHXi32 maxArgs)
{
    InitBool(className, name, cb, usage, minArgs, maxArgs);
}

CConsoleFunctionDecl* CConsoleFunctionDecl::First()
{
    return gDeclarations;
}
