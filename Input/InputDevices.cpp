// Input start-up and the input-device controls, and their script functions.
#include "Input/InputDevices.h"

#include "Input/InputState.h"
#include "Input/KeyboardLayout.h"
#include "Input/WindowMessage.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleFunctionDecl.h"

namespace
{
void (*gRaiseMainWindow)() = nullptr;
bool gDeviceInputActive = false;

void ActivateDirectInputFunction(CObjectBase*, RHXi32, const char**)
{
    ActivateDeviceInput();
}

void NothingFunction(CObjectBase*, RHXi32, const char**) {}

// Keyboard, mouse and joystick devices are never opened: their input comes as window messages.
bool NoDeviceFunction(CObjectBase*, RHXi32, const char**)
{
    return false;
}

void EchoInputStateFunction(CObjectBase*, RHXi32, const char**)
{
    Con::printf("Input is not active.");
}

CConsoleFunctionDecl gActivateDirectInputDecl(nullptr, "activateDirectInput", ActivateDirectInputFunction,
                                              "activateDirectInput()", 1, 1);
CConsoleFunctionDecl gDeactivateDirectInputDecl(nullptr, "deactivateDirectInput", NothingFunction,
                                                "deactivateDirectInput()", 1, 1);
CConsoleFunctionDecl gActivateKeyboardDecl(nullptr, "activateKeyboard", NoDeviceFunction, "activateKeyboard()", 1, 1);
CConsoleFunctionDecl gDeactivateKeyboardDecl(nullptr, "deactivateKeyboard", NothingFunction, "deactivateKeyboard()", 1,
                                             1);
CConsoleFunctionDecl gEnableMouseDecl(nullptr, "enableMouse", NoDeviceFunction, "enableMouse()", 1, 1);
CConsoleFunctionDecl gDisableMouseDecl(nullptr, "disableMouse", NothingFunction, "disableMouse()", 1, 1);
CConsoleFunctionDecl gEnableJoystickDecl(nullptr, "enableJoystick", NoDeviceFunction, "enableJoystick()", 1, 1);
CConsoleFunctionDecl gDisableJoystickDecl(nullptr, "disableJoystick", NothingFunction, "disableJoystick()", 1, 1);
CConsoleFunctionDecl gEchoInputStateDecl(nullptr, "echoInputState", EchoInputStateFunction, "echoInputState()", 1, 1);
} // namespace

void InitInput()
{
    gDeviceInputActive = false;
    BuildKeyboardLayout();
}

void ShutdownInput() {}

void ActivateWindowInput()
{
    if (gRaiseMainWindow)
        gRaiseMainWindow();
    PostWindowMessage(kMsgActivate, 1, 0);
}

void SetRaiseMainWindowHook(void (*hook)())
{
    gRaiseMainWindow = hook;
}

void ActivateDeviceInput()
{
    SetModifierBits(0);
}

void DeactivateDeviceInput() {}

bool IsDeviceInputActive()
{
    return gDeviceInputActive;
}

void StepInputDevices() {}
