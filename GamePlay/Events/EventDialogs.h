// IEventDialogs: the message boxes that gameplay events open (the revive question, the death
// dialogue, the summon confirmation), shown on the canvas unless a test replaces them.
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

    // The dialogs in use; null restores the canvas's.
    static IEventDialogs& Get();
    static void Set(IEventDialogs* dialogs);
};
