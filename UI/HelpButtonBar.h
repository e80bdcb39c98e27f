// The help button bar: the help buttons raised when the player first meets a topic. Not built yet:
// only the call a help button's click makes is declared; the help issue builds the bar.
#pragma once

class HelpButtonBar
{
  public:
    // The one bar of the program.
    static HelpButtonBar& Instance();
    // A help button of the bar was clicked and closed. Not built yet: the bar keeps no topics, so
    // there is nothing to record and nothing happens.
    void HelpButtonClosed();
};
