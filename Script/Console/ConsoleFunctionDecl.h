// Static declarations of the script-visible native functions and methods.
#pragma once

#include "Common/Types.h"
#include "Script/Runtime/Namespace.h"

// One function or method declared at static initialisation. Declarations push themselves at the
// head of one list; Con::init installs them, so the one initialised last is installed first.
// Exactly one callback is set; a declaration without any is never installed.
class CConsoleFunctionDecl
{
  public:
    // A declaration filled later by one of the Init operations.
    CConsoleFunctionDecl() = default;
    // Declare and push at once (className null for a global function).
    CConsoleFunctionDecl(const char* className, const char* name, StringCallback cb, const char* usage, RHXi32 minArgs,
                         RHXi32 maxArgs);
    CConsoleFunctionDecl(const char* className, const char* name, IntCallback cb, const char* usage, RHXi32 minArgs,
                         RHXi32 maxArgs);
    CConsoleFunctionDecl(const char* className, const char* name, FloatCallback cb, const char* usage, RHXi32 minArgs,
                         RHXi32 maxArgs);
    CConsoleFunctionDecl(const char* className, const char* name, VoidCallback cb, const char* usage, RHXi32 minArgs,
                         RHXi32 maxArgs);
    CConsoleFunctionDecl(const char* className, const char* name, BoolCallback cb, const char* usage, RHXi32 minArgs,
                         RHXi32 maxArgs);
    CConsoleFunctionDecl(const CConsoleFunctionDecl&) = delete;
    CConsoleFunctionDecl& operator=(const CConsoleFunctionDecl&) = delete;

    void InitString(const char* className, const char* name, StringCallback cb, const char* usage, RHXi32 minArgs,
                    RHXi32 maxArgs);
    void InitInt(const char* className, const char* name, IntCallback cb, const char* usage, RHXi32 minArgs,
                 RHXi32 maxArgs);
    void InitFloat(const char* className, const char* name, FloatCallback cb, const char* usage, RHXi32 minArgs,
                   RHXi32 maxArgs);
    void InitVoid(const char* className, const char* name, VoidCallback cb, const char* usage, RHXi32 minArgs,
                  RHXi32 maxArgs);
    void InitBool(const char* className, const char* name, BoolCallback cb, const char* usage, RHXi32 minArgs,
                  RHXi32 maxArgs);
    // Pushes the declaration without a callback; it is never installed.
    void InitNone(const char* className, const char* name, const char* usage, RHXi32 minArgs, RHXi32 maxArgs);

    // Head of the declaration list (the declaration initialised last).
    static CConsoleFunctionDecl* First();

    StringCallback m_stringCallback = nullptr;
    IntCallback m_intCallback = nullptr;
    FloatCallback m_floatCallback = nullptr;
    VoidCallback m_voidCallback = nullptr;
    BoolCallback m_boolCallback = nullptr;
    RHXi32 m_minArgs = 0;
    RHXi32 m_maxArgs = 0;
    const char* m_usage = nullptr;
    const char* m_functionName = nullptr;
    const char* m_className = nullptr;
    CConsoleFunctionDecl* m_next = nullptr;

  private:
    void Fill(const char* className, const char* name, const char* usage, RHXi32 minArgs, RHXi32 maxArgs);
};
