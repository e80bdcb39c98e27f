// The client program's entry: the crash handler first, then program entry with the one
// application object. A quit request, SIGINT or SIGTERM ends the loop in order.
#include <SDL.h>
#include <signal.h>

#include <csignal>

#include "Client/ClientApp.h"
#include "Client/FrameInput.h"
#include "Client/ProgramEntry.h"
#include "Platform/ConsoleWindow.h"
#include "Platform/CrashReport.h"
#include "Script/Library/BuiltinFunctions.h"

namespace
{
// Constructed before main: its constructor makes it the one game interface.
ClientApp gClientApp;

volatile std::sig_atomic_t gTerminateRequested = 0;

void OnTerminateSignal(int)
{
    gTerminateRequested = 1;
}

// The input of the loop until the main window exists: a termination signal quits as the script
// function does, and lines typed (or piped) at the console become console events.
void ProgramInput()
{
    if (gTerminateRequested)
    {
        gTerminateRequested = 0;
        // As the script's quit does: in the world the server connection must go before the quit
        // steps free the pools its objects use.
        Builtins::Quit();
    }
    ConsoleWindowPollInput();
}
} // namespace

int main(int argc, char** argv)
{
    InstallCrashHandler();
    // SDL's own handlers would turn the signals into window-close events: these post the quit request.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action = {};
    action.sa_handler = OnTerminateSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    SetFrameInputProducer(ProgramInput);
    gClientApp.SetUseConsoleWindow(true);
    return ProgramEntry(argc, argv);
}
