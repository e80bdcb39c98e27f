// The help button bar: the help buttons raised when the player first meets a topic, and the mask
// of topics already offered ($Config::HelpFlag).
#pragma once

#include "Common/Types.h"

// Main thread only. One bar for the whole run; its buttons and mask are read at the first
// ShowHelpButton. The mask reaches the configuration only through $Config::HelpFlag.
class HelpButtonBar
{
  public:
    static constexpr RHXi32 kButtonCount = 8;
    // Played when a button is raised.
    static constexpr const char* kRaiseSound = "GUI_0024";

    // The one bar of the program.
    static HelpButtonBar& Instance();

    // Offers a topic: nothing when help buttons are off ($Config::HelpFlagShow 0), when eight
    // are up, or when the topic's bit (topicId modulo 32) is set already. Otherwise the topic is
    // recorded (even when no button is free) and the first hidden button of "HelpButton1" to
    // "HelpButton8" is shown with the text as its help text.
    void ShowHelpButton(RHXi32 topicId, const char* topicText);
    // A help button was clicked and closed: the mask is written to $Config::HelpFlag and one
    // button fewer is up. The mask keeps the topic: a closed topic stays offered.
    void HelpButtonClosed();
    // CloseAllPlayerHelp: the mask becomes the value and $Config::HelpFlag its text.
    void SetShownMask(const char* value);

    RHXi32 GetShownCount() const { return m_shownCount; }
    RHXu32 GetShownMask() const { return m_shownMask; }
    // Back to the state at start (tests of the bar start from it).
    void Reset();

    // Integers of script texts: leading decimal digits after an optional sign, leading blanks
    // skipped, wrapping to 32 bits; text without digits reads as 0.
    static RHXi32 ReadInteger(const char* text);

  private:
    void ResolveButtons();

    RHXi32 m_shownCount = 0;
    RHXu32 m_shownMask = 0;
    RHXi32 m_showEnabled = 0;
    bool m_resolved = false;
    // The buttons by object id (0: no such object at the first lookup).
    RHXi32 m_buttons[kButtonCount] = {};
};
