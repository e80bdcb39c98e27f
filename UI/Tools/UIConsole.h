// The console log control: a one-column grid with a row per line the script console printed,
// coloured by level, growing as lines arrive and keeping a scroll container at the bottom.
#pragma once

#include "Platform/ConsoleOutput.h"
#include "Platform/ResourceManager.h"
#include "UI/Lists/UIHierarchy.h"

// Main thread only. Script class "CUIConsole".
class CUIConsole : public CUIHierarchy
{
  public:
    // Where the lines come from: the console log unless a test installs another.
    using LogSource = void (*)(const Con::ConsoleLogEntry*& entries, RHXu32& count);
    static void SetLogSource(LogSource source); // null: the console log

    CUIConsole();
    ~CUIConsole() override;
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIHierarchy::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods() {}
    static CUIClass<CUIConsole> sClassRecord;

    bool OnWakeUp() override;
    void BeforeFrame() override;
    void DrawCellText(RHXi32 x, RHXi32 y, RHXi32 column, RHXi32 row, bool selected, bool hovered) override;
    void ResetSelection() override;

  private:
    CResourceRef m_consoleFont;
};
