// The console front end: native functions for scripts, calls into scripts by name, evaluation of
// script text, the global script variables and the console's start and stop. Main thread only.
// Warnings, errors and consumers of console output are in Platform/ConsoleOutput.h.
#pragma once

#include <cstddef>

#include "Common/Types.h"
#include "Script/Runtime/Namespace.h"

class CObjectBase;

namespace Con
{
// An argument vector of Con::callFunction holds this many texts, the name included; one of
// Con::callMethod holds the method name, the object slot and kMaxCallArgs - 2 arguments.
constexpr RHXi32 kMaxCallArgs = 128;
// Con::evaluateFormatted formats into this many bytes and cuts longer text.
constexpr std::size_t kEvaluateFormattedSize = 4096;
// Variable names with their "$" or "%" are built in a buffer of this size.
constexpr std::size_t kVariableNameSize = 4096;

// ---- Start and stop ----
// Marks the console active, creates the global namespace, installs the declared functions, sets
// $Con::prompt to "> ", binds $Con::printLevel and initialises every class record. The console
// types must be registered first (Con::registerBuiltinTypes).
void init();
// Marks the console inactive, closes the log file, releases every script function's code and
// frees the namespaces, frames and global variables.
void shutdown();
bool isActive();

// ---- Declaring functions ----
// Installs every CConsoleFunctionDecl (the one declared last first). Con::init runs it.
void registerDeclaredFunctions();
void addStringFunction(const char* name, StringCallback cb, const char* usage, RHXi32 minArgs, RHXi32 maxArgs);
void addIntFunction(const char* name, IntCallback cb, const char* usage, RHXi32 minArgs, RHXi32 maxArgs);
void addFloatFunction(const char* name, FloatCallback cb, const char* usage, RHXi32 minArgs, RHXi32 maxArgs);
void addVoidFunction(const char* name, VoidCallback cb, const char* usage, RHXi32 minArgs, RHXi32 maxArgs);
void addBoolFunction(const char* name, BoolCallback cb, const char* usage, RHXi32 minArgs, RHXi32 maxArgs);
// Into the namespace of the class name (created when missing; null selects the global one).
void addStringMethod(const char* className, const char* name, StringCallback cb, const char* usage, RHXi32 minArgs,
                     RHXi32 maxArgs);
void addIntMethod(const char* className, const char* name, IntCallback cb, const char* usage, RHXi32 minArgs,
                  RHXi32 maxArgs);
void addFloatMethod(const char* className, const char* name, FloatCallback cb, const char* usage, RHXi32 minArgs,
                    RHXi32 maxArgs);
void addVoidMethod(const char* className, const char* name, VoidCallback cb, const char* usage, RHXi32 minArgs,
                   RHXi32 maxArgs);
void addBoolMethod(const char* className, const char* name, BoolCallback cb, const char* usage, RHXi32 minArgs,
                   RHXi32 maxArgs);

// The global namespace for null, else the namespace of the interned name outside packages.
CNamespace* findNamespace(const char* name);
// Makes parent the parent of child; null names select the global namespace, a null namespace
// makes the call do nothing.
void setParentNamespaceByName(const char* parentName, const char* childName);
void setParentNamespace(CNamespace* parent, CNamespace* child);

// ---- Calls ----
// Calls the global function name with argc - 1 argument texts after it. An unknown name warns
// "%s: Unknown command." and gives "". More than kMaxCallArgs texts are refused with a warning.
// The result stays valid until the next call.
const char* callFunction(RHXi32 argc, const char* name, ...);
// The same for an argument vector whose first text is the name.
const char* executeGlobal(RHXi32 argc, const char** argv);
// Calls the method of object; argc counts the method name and the arguments, not the object.
const char* callMethod(CObjectBase* object, RHXi32 argc, const char* methodName, ...);
// Calls argv[0] as a method of object; argv[1] is overwritten with the object's id text. The
// current object is the object for the duration of the call.
const char* execute(CObjectBase* object, RHXi32 argc, const char** argv);
// Compiles and runs text (named fileName, or anonymous) and returns what it returns.
const char* evaluate(const char* text, bool echo = false, const char* fileName = nullptr);
const char* evaluateFormatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Whether the name is interned already and names a global function (interns nothing).
bool isFunction(const char* name);
// Expands "~/" (the running script's first folder) and "./" (its own folder) against the running
// script's file name; other names are copied. False, with an error and an empty destination, when the result does not
// fit or the running file has no folder.
bool expandScriptFileName(char* destination, std::size_t size, const char* name);
// The same against a given running file name (null: no script runs).
bool expandFileNameFrom(char* destination, std::size_t size, const char* name, const char* runningFile);
// Console completion over the global variables ("$" texts) or the global functions; "" for an
// empty text, null when nothing matches.
const char* tabComplete(const char* previousText, RHXu32 baseLength, bool forward);

// ---- Variables ----
// Globals: "$" is added to a name that lacks it; names ignore letter case.
void setVariable(const char* name, const char* value);
void setBoolVariable(const char* name, bool value);
void setIntVariable(const char* name, RHXi32 value);
void setFloatVariable(const char* name, RHXf32 value);
// The value text, "" when missing. A name without "$" containing "." that is not a global function
// reads a field of an object: "Object.field".
const char* getVariable(const char* name);
bool getBoolVariable(const char* name, bool defaultValue = false);
RHXi32 getIntVariable(const char* name, RHXi32 defaultValue = 0);
RHXf32 getFloatVariable(const char* name, RHXf32 defaultValue = 0.0f);
bool isVariable(const char* name);
// Locals ("%") of the innermost call frame; outside every frame they are refused with a warning.
void setLocalVariable(const char* name, const char* value);
const char* getLocalVariable(const char* name);
// Binds the global (a "$" added) to native storage of a console type.
void bindVariable(const char* name, RHXi32 consoleType, void* address);
} // namespace Con
