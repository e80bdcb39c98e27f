// CUIPlayerInfo: the data source of the character-sheet window. It fills text fields with the
// local player's name, title, attributes, damage ranges, critical value, PK value and kill counts,
// which the window's script reads as the control's fields, and while awake and visible calls the
// sheet's page script "SelectViewStatusInfo" once per UpdateInterval.
#pragma once

#include "UI/Core/UIControlBase.h"

// Main thread only. Script class "CUIPlayerInfo"; the global script function GetPlayerName
// belongs with it.
class CUIPlayerInfo : public CUIControlBase
{
  public:
    static constexpr RHXu32 kTextSize = 32;
    enum Text : RHXi32
    {
        PlayerName,
        PlayerPKValue,
        PlayerTitleString,
        Yinian,
        Physical,
        Operation,
        Points,
        Baoji,
        Energy,
        Jisha,
        Eyijisha,
        PlayerAssistant,
        PlayerMainHand,
        PlayerLeftShoulder,
        PlayerLaserFastness,
        PlayerElectromagnetism,
        PlayerNucleus,
        PlayerBiology,
        PlayerMiss,
        PlayerHit,
        kTextCount,
    };
    static const char* const kTextNames[kTextCount];

    CUIPlayerInfo();
    ~CUIPlayerInfo() override;
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUIPlayerInfo> sClassRecord;

    bool OnWakeUp() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;

    // Script methods. n = 0 fills the text fields from the local player (nothing without one) and
    // sets the status index to 0; any other n only becomes the status index.
    void UpdateInterfaceInfo(RHXi32 n);
    // The title id in the player's slot at the index (0..18); 0 outside or without a player.
    static RHXi32 GetTitleId(RHXi32 index);
    // Its name from the title table; "" when there is none.
    static const char* GetTitleName(RHXi32 index);
    // The periodic page call: "SelectViewStatusInfo" with the status index once per interval while
    // awake and visible.
    void PeriodicCall();
    const char* GetText(Text which) const { return m_fields[which]; }

    RHXi32 m_playerInfoType = 0;
    RHXi32 m_updateInterval = 1000;
    // The fields the scripts read; each points at its own buffer (again after every fill).
    const char* m_fields[kTextCount];
    char m_texts[kTextCount][kTextSize] = {};
    RHXi32 m_statusIndex = 0;
    RHXu32 m_lastCall = 0;

  private:
    void Write(Text which, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void CallPage();
};
