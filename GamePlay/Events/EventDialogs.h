// IEventDialogs: the message boxes that gameplay events and item windows open (the revive
// question, the death dialogue, the summon confirmation, the auction's refusals),
// shown on the canvas unless a test replaces them.
#pragma once

// Main thread only. The default forwards to the canvas (CUIMainWnd) and does nothing without one.
class IEventDialogs
{
  public:
    virtual ~IEventDialogs() = default;
    virtual void ShowYesNoDialog(const char* text, const char* yesScript, const char* noScript);
    // The revive box of a dead player.
    virtual void ShowDeathDialog(const char* text, const char* yesScript, const char* noScript);
    virtual void ShowConfirmDialog(const char* text, const char* yesScript, const char* noScript);
    // The one-button message box, with no script after it.
    virtual void ShowOkDialog(const char* text);

    // The dialogs in use; null restores the canvas's.
    static IEventDialogs& Get();
    static void Set(IEventDialogs* dialogs);
};
