// The console front end: native functions for scripts, calls into scripts by name, evaluation of
// script text, the global script variables and the console's start and stop.
#include "Script/Console/Console.h"

#include <cstdarg>
#include <cstring>
#include <strings.h>

#include "Common/StringTable.h"
#include "Common/StringUtil.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Objects/ClassBase.h"
#include "Script/Runtime/CodeBlock.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleObjects.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Runtime/EvalState.h"

namespace Con
{
// Defined with the script functions of the core services; calling it keeps their declarations
// in every program that starts the console (a static library member nothing calls is left out).
void linkCoreFunctions();
// The same for the built-in script library (text, files, math, random, file and spline objects).
void linkLibraryFunctions();
} // namespace Con

namespace
{
bool gActive = false;
// $Con::printLevel is bound to this; nothing reads it.
RHXi32 gPrintLevel = 10;
CNamespace* gGlobalNamespace = nullptr;

// Shared buffers of the front end: the prefixed variable name, the object id text of
// Con::execute and the text of Con::evaluateFormatted. Results must be copied before the next call.
char gNameBuffer[Con::kVariableNameSize];
char gIdText[16];
char gFormatted[Con::kEvaluateFormattedSize];

CNamespace* GlobalNamespace()
{
    if (!gGlobalNamespace)
        gGlobalNamespace = CNamespace::FindOrCreate(nullptr, nullptr);
    return gGlobalNamespace;
}

// The interned name with the prefix character added when it lacks it.
const char* PrefixedName(char prefix, const char* name)
{
    if (name[0] == prefix)
        return gStringTable->Intern(name);
    // Names longer than the buffer are cut; no variable name comes near it.
    std::size_t length = std::strlen(name);
    if (length > sizeof gNameBuffer - 2)
        length = sizeof gNameBuffer - 2;
    gNameBuffer[0] = prefix;
    std::memcpy(gNameBuffer + 1, name, length);
    gNameBuffer[length + 1] = 0;
    return gStringTable->Intern(gNameBuffer);
}

RHXu32 CallDepth()
{
    return gEvalState.FrameCount();
}

const char* ReadVariable(const char* name)
{
    return Con::getVariable(name);
}

// "Object.field[.field...]": the first part names an object, the next a field of it; each further
// part is a field of the object that the previous value names.
const char* ReadObjectPath(const char* name)
{
    FormatString(gNameBuffer, sizeof gNameBuffer, "%s", name);
    char* part = gNameBuffer;
    char* dot = std::strchr(part, '.');
    *dot = 0;
    CObjectBase* object = Con::lookupObject(part);
    const char* value = "";
    while (object)
    {
        part = dot + 1;
        dot = std::strchr(part, '.');
        if (dot)
            *dot = 0;
        value = Con::getObjectFieldText(object, gStringTable->Intern(part), nullptr);
        if (!dot)
            return value;
        object = Con::lookupObject(value);
    }
    return "";
}

void AddEntry(CNamespace* ns, const char* name, RHXi32 kind, void* cb, const char* usage, RHXi32 minArgs,
              RHXi32 maxArgs)
{
    const char* interned = gStringTable->Intern(name);
    switch (kind)
    {
    case EntryStringCallback:
        ns->DefineCallback(interned, reinterpret_cast<StringCallback>(cb), usage, minArgs, maxArgs);
        break;
    case EntryIntCallback:
        ns->DefineCallback(interned, reinterpret_cast<IntCallback>(cb), usage, minArgs, maxArgs);
        break;
    case EntryFloatCallback:
        ns->DefineCallback(interned, reinterpret_cast<FloatCallback>(cb), usage, minArgs, maxArgs);
        break;
    case EntryVoidCallback:
        ns->DefineCallback(interned, reinterpret_cast<VoidCallback>(cb), usage, minArgs, maxArgs);
        break;
    case EntryBoolCallback:
        ns->DefineCallback(interned, reinterpret_cast<BoolCallback>(cb), usage, minArgs, maxArgs);
        break;
    default:
        break;
    }
}

CNamespace* MethodNamespace(const char* className)
{
    return Con::findNamespace(className ? gStringTable->Intern(className) : nullptr);
}

// ---- Script functions of the namespaces and frames ----
void ActivatePackageFunction(CObjectBase*, RHXi32, const char** argv)
{
    ActivatePackage(gStringTable->Intern(argv[1]));
}

void DeactivatePackageFunction(CObjectBase*, RHXi32, const char** argv)
{
    DeactivatePackage(gStringTable->Intern(argv[1]));
}

bool IsPackageFunction(CObjectBase*, RHXi32, const char** argv)
{
    // A name never interned is no package; looking it up interns nothing.
    const char* name = gStringTable->Lookup(argv[1]);
    return name && IsPackage(name);
}

void BacktraceFunction(CObjectBase*, RHXi32, const char**)
{
    Con::printf("%s", gEvalState.BuildBacktrace().c_str());
}

CConsoleFunctionDecl gActivatePackageDecl(nullptr, "activatePackage", ActivatePackageFunction,
                                          "activatePackage(packageName)", 2, 2);
CConsoleFunctionDecl gDeactivatePackageDecl(nullptr, "deactivatePackage", DeactivatePackageFunction,
                                            "deactivatePackage(packageName)", 2, 2);
CConsoleFunctionDecl gIsPackageDecl(nullptr, "isPackage", IsPackageFunction, "isPackage(packageName)", 2, 2);
CConsoleFunctionDecl gBacktraceDecl(nullptr, "backtrace", BacktraceFunction, "backtrace();", 1, 1);
} // namespace

namespace Con
{
void init()
{
    linkCoreFunctions();
    linkLibraryFunctions();
    gActive = true;
    GlobalNamespace();
    registerDeclaredFunctions();
    setVariable("Con::prompt", "> ");
    gPrintLevel = 10;
    bindVariable("Con::printLevel", TypeS32, &gPrintLevel);
    setCallDepthSource(CallDepth);
    setVariableReader(ReadVariable);
    CClassBase::InitAllClasses();
}

void shutdown()
{
    gActive = false;
    shutdownOutput();
    CNamespace::ReleaseCode();
    // Beyond the release of the code: the frames, globals and namespaces go too, so a console
    // started again begins empty and nothing is left for the leak checks.
    setVariableReader(nullptr);
    setCallDepthSource(nullptr);
    gEvalState.Reset();
    CClassBase::ShutdownAllClasses();
    CNamespace::FreeAll();
    gGlobalNamespace = nullptr;
}

bool isActive()
{
    return gActive;
}

void registerDeclaredFunctions()
{
    for (CConsoleFunctionDecl* d = CConsoleFunctionDecl::First(); d; d = d->m_next)
    {
        RHXi32 kind = EntryUndefined;
        void* cb = nullptr;
        if (d->m_stringCallback)
            kind = EntryStringCallback, cb = reinterpret_cast<void*>(d->m_stringCallback);
        else if (d->m_intCallback)
            kind = EntryIntCallback, cb = reinterpret_cast<void*>(d->m_intCallback);
        else if (d->m_floatCallback)
            kind = EntryFloatCallback, cb = reinterpret_cast<void*>(d->m_floatCallback);
        else if (d->m_voidCallback)
            kind = EntryVoidCallback, cb = reinterpret_cast<void*>(d->m_voidCallback);
        else if (d->m_boolCallback)
            kind = EntryBoolCallback, cb = reinterpret_cast<void*>(d->m_boolCallback);
        else
            continue;
        AddEntry(MethodNamespace(d->m_className), d->m_functionName, kind, cb, d->m_usage, d->m_minArgs, d->m_maxArgs);
    }
}

void addStringFunction(const char* name, StringCallback cb, const char* usage, RHXi32 minArgs, RHXi32 maxArgs)
{
    AddEntry(GlobalNamespace(), name, EntryStringCallback, reinterpret_cast<void*>(cb), usage, minArgs, maxArgs);
}

void addIntFunction(const char* name, IntCallback cb, const char* usage, RHXi32 minArgs, RHXi32 maxArgs)
{
    AddEntry(GlobalNamespace(), name, EntryIntCallback, reinterpret_cast<void*>(cb), usage, minArgs, maxArgs);
}

void addFloatFunction(const char* name, FloatCallback cb, const char* usage, RHXi32 minArgs, RHXi32 maxArgs)
{
    AddEntry(GlobalNamespace(), name, EntryFloatCallback, reinterpret_cast<void*>(cb), usage, minArgs, maxArgs);
}

void addVoidFunction(const char* name, VoidCallback cb, const char* usage, RHXi32 minArgs, RHXi32 maxArgs)
{
    AddEntry(GlobalNamespace(), name, EntryVoidCallback, reinterpret_cast<void*>(cb), usage, minArgs, maxArgs);
}

void addBoolFunction(const char* name, BoolCallback cb, const char* usage, RHXi32 minArgs, RHXi32 maxArgs)
{
    AddEntry(GlobalNamespace(), name, EntryBoolCallback, reinterpret_cast<void*>(cb), usage, minArgs, maxArgs);
}

void addStringMethod(const char* className, const char* name, StringCallback cb, const char* usage, RHXi32 minArgs,
                     RHXi32 maxArgs)
{
    AddEntry(MethodNamespace(className), name, EntryStringCallback, reinterpret_cast<void*>(cb), usage, minArgs,
             maxArgs);
}

void addIntMethod(const char* className, const char* name, IntCallback cb, const char* usage, RHXi32 minArgs,
                  RHXi32 maxArgs)
{
    AddEntry(MethodNamespace(className), name, EntryIntCallback, reinterpret_cast<void*>(cb), usage, minArgs, maxArgs);
}

void addFloatMethod(const char* className, const char* name, FloatCallback cb, const char* usage, RHXi32 minArgs,
                    RHXi32 maxArgs)
{
    AddEntry(MethodNamespace(className), name, EntryFloatCallback, reinterpret_cast<void*>(cb), usage, minArgs,
             maxArgs);
}

void addVoidMethod(const char* className, const char* name, VoidCallback cb, const char* usage, RHXi32 minArgs,
                   RHXi32 maxArgs)
{
    AddEntry(MethodNamespace(className), name, EntryVoidCallback, reinterpret_cast<void*>(cb), usage, minArgs, maxArgs);
}

void addBoolMethod(const char* className, const char* name, BoolCallback cb, const char* usage, RHXi32 minArgs,
                   RHXi32 maxArgs)
{
    AddEntry(MethodNamespace(className), name, EntryBoolCallback, reinterpret_cast<void*>(cb), usage, minArgs, maxArgs);
}

CNamespace* findNamespace(const char* name)
{
    if (!name)
        return GlobalNamespace();
    return CNamespace::FindOrCreate(gStringTable->Intern(name), nullptr);
}

void setParentNamespaceByName(const char* parentName, const char* childName)
{
    setParentNamespace(findNamespace(parentName), findNamespace(childName));
}

void setParentNamespace(CNamespace* parent, CNamespace* child)
{
    if (!parent || !child)
        return;
    child->SetParent(parent);
}

const char* executeGlobal(RHXi32 argc, const char** argv)
{
    if (argc < 1 || !argv || !argv[0])
        return "";
    const char* name = gStringTable->Intern(argv[0]);
    CNamespaceEntry* entry = GlobalNamespace()->FindEntry(name);
    if (!entry)
    {
        warn("%s: Unknown command.", argv[0]);
        return "";
    }
    return entry->Call(argc, argv, &gEvalState);
}

const char* callFunction(RHXi32 argc, const char* name, ...)
{
    if (argc < 1)
        return "";
    // The vector is a local array: a longer call is refused before any argument is read.
    if (argc > kMaxCallArgs)
    {
        warn("%s: too many arguments (%d, at most %d).", name, argc - 1, kMaxCallArgs - 1);
        return "";
    }
    const char* argv[kMaxCallArgs];
    argv[0] = name;
    va_list args;
    va_start(args, name);
    for (RHXi32 i = 1; i < argc; ++i)
        argv[i] = va_arg(args, const char*);
    va_end(args);
    return executeGlobal(argc, argv);
}

const char* callMethod(CObjectBase* object, RHXi32 argc, const char* methodName, ...)
{
    if (argc < 1)
        return "";
    if (argc + 1 > kMaxCallArgs)
    {
        warn("%s: too many arguments (%d, at most %d).", methodName, argc - 1, kMaxCallArgs - 2);
        return "";
    }
    const char* argv[kMaxCallArgs];
    argv[0] = methodName;
    argv[1] = methodName; // the object's slot, filled by execute
    va_list args;
    va_start(args, methodName);
    for (RHXi32 i = 1; i < argc; ++i)
        argv[i + 1] = va_arg(args, const char*);
    va_end(args);
    return execute(object, argc + 1, argv);
}

const char* execute(CObjectBase* object, RHXi32 argc, const char** argv)
{
    if (argc < 2 || !argv || !argv[0])
        return "";
    if (!object)
    {
        warn("Con::execute - has no object: %s", argv[0]);
        return "";
    }
    CNamespace* ns = getObjectNamespace(object);
    if (!ns)
    {
        warn("Con::execute - %d has no namespace: %s", getObjectId(object), argv[0]);
        return "";
    }
    FormatString(gIdText, sizeof gIdText, "%d", getObjectId(object));
    argv[1] = gIdText;
    CNamespaceEntry* entry = ns->FindEntry(gStringTable->Intern(argv[0]));
    if (!entry)
        return "";
    CObjectBase* previous = gEvalState.m_thisObject;
    gEvalState.m_thisObject = object;
    const char* result = entry->Call(argc, argv, &gEvalState);
    gEvalState.m_thisObject = previous;
    return result;
}

const char* evaluate(const char* text, bool echo, const char* fileName)
{
    if (echo)
        getVariable("$Con::Prompt"); // the echo would show the prompt; plain printing is silent
    if (fileName)
        fileName = gStringTable->Intern(fileName);
    return CCodeBlock::CompileExec(fileName, text ? text : "", false);
}

const char* evaluateFormatted(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatStringV(gFormatted, sizeof gFormatted, format, args);
    va_end(args);
    return evaluate(gFormatted, false, nullptr);
}

bool isFunction(const char* name)
{
    const char* interned = name ? gStringTable->Lookup(name) : nullptr;
    return interned && GlobalNamespace()->FindEntry(interned);
}

bool expandScriptFileName(char* destination, std::size_t size, const char* name)
{
    return expandFileNameFrom(destination, size, name, CCodeBlock::GetRunningName());
}

bool expandFileNameFrom(char* destination, std::size_t size, const char* name, const char* running)
{
    if (!destination || size == 0)
        return false;
    destination[0] = 0;
    if (!name)
        return false;
    const std::size_t nameLength = std::strlen(name);
    auto overflow = [&]
    {
        error("Buffer overflow attempting to expand filename: %s", name);
        destination[0] = 0;
        return false;
    };
    const bool fromMod = name[0] == '~' && name[1] == '/';
    const bool fromHere = name[0] == '.' && name[1] == '/';
    if (!running || (!fromMod && !fromHere))
    {
        if (nameLength + 1 > size)
            return overflow();
        std::memcpy(destination, name, nameLength + 1);
        return true;
    }
    const char* slash = fromMod ? std::strchr(running, '/') : std::strrchr(running, '/');
    if (!slash)
    {
        error("Illegal CCodeBlock path detected (no mod directory): %s", running);
        return false;
    }
    // The prefix keeps the running file's text up to the slash; the name's "~" or "." is dropped
    // and its own "/" follows.
    const std::size_t prefixLength = static_cast<std::size_t>(slash - running);
    if (prefixLength + nameLength > size)
        return overflow();
    std::memcpy(destination, running, prefixLength);
    std::memcpy(destination + prefixLength, name + 1, nameLength);
    return true;
}

const char* tabComplete(const char* previousText, RHXu32 baseLength, bool forward)
{
    if (!previousText || !previousText[0])
        return "";
    if (previousText[0] == '$')
        return gEvalState.m_globalVars.CompleteName(previousText, baseLength, forward);
    return GlobalNamespace()->CompleteName(previousText, baseLength, forward);
}

void setVariable(const char* name, const char* value)
{
    if (!name)
        return;
    gEvalState.m_globalVars.SetValueText(PrefixedName('$', name), value);
}

void setBoolVariable(const char* name, bool value)
{
    setVariable(name, value ? "1" : "0");
}

void setIntVariable(const char* name, RHXi32 value)
{
    char text[16];
    FormatString(text, sizeof text, "%d", value);
    setVariable(name, text);
}

void setFloatVariable(const char* name, RHXf32 value)
{
    char text[64];
    FormatString(text, sizeof text, "%f", static_cast<double>(value));
    setVariable(name, text);
}

const char* getVariable(const char* name)
{
    if (!name)
        return "";
    if (name[0] != '$' && std::strchr(name, '.'))
    {
        const char* interned = gStringTable->Lookup(name);
        if (!interned || !GlobalNamespace()->FindEntry(interned))
            return ReadObjectPath(name);
    }
    return gEvalState.m_globalVars.GetValueText(PrefixedName('$', name));
}

bool getBoolVariable(const char* name, bool defaultValue)
{
    const char* value = getVariable(name);
    if (!value[0])
        return defaultValue;
    if (strcasecmp(value, "true") == 0)
        return true;
    return readNumber(value) != 0.0;
}

RHXi32 getIntVariable(const char* name, RHXi32 defaultValue)
{
    const char* value = getVariable(name);
    return value[0] ? readInt(value) : defaultValue;
}

RHXf32 getFloatVariable(const char* name, RHXf32 defaultValue)
{
    const char* value = getVariable(name);
    return value[0] ? static_cast<RHXf32>(readNumber(value)) : defaultValue;
}

bool isVariable(const char* name)
{
    if (!name)
        return false;
    const char* lookup = name;
    if (name[0] != '$')
    {
        gNameBuffer[0] = '$';
        FormatString(gNameBuffer + 1, sizeof gNameBuffer - 1, "%s", name);
        lookup = gNameBuffer;
    }
    return gEvalState.m_globalVars.FindText(lookup) != nullptr;
}

void setLocalVariable(const char* name, const char* value)
{
    if (!name)
        return;
    const char* interned = PrefixedName('%', name);
    CVariableDictionary* frame = gEvalState.TopFrame();
    if (!frame)
    {
        warn("Accessing local variable in global scope... failed: %s", interned);
        return;
    }
    frame->SetValueText(interned, value);
}

const char* getLocalVariable(const char* name)
{
    if (!name)
        return "";
    const char* interned = PrefixedName('%', name);
    CVariableDictionary* frame = gEvalState.TopFrame();
    if (!frame)
    {
        warn("Accessing local variable in global scope... failed: %s", interned);
        return "";
    }
    return frame->GetValueText(interned);
}

void bindVariable(const char* name, RHXi32 consoleType, void* address)
{
    if (!name)
        return;
    gEvalState.m_globalVars.BindEntry(PrefixedName('$', name), consoleType, address);
}
} // namespace Con
