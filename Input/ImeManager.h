// The IME manager: follows the input method for the game (composition and reading texts, the
// cursor in the composition, candidates, conversion mode) and turns typed characters, single-byte
// or GBK double-byte, into character input events.
#pragma once

#include "Common/Types.h"

// What the system says about keyboard layouts. This platform's text input has no IME layouts of
// its own (the desktop's input method feeds SDL), so the default answers "one layout, no IME".
struct ImeLayoutSystem
{
    bool (*currentIsIme)();
    int (*layoutCount)();
    void (*activateNext)();
    // The handle of the active layout, and switching back to one.
    RHXu32 (*currentLayout)();
    void (*activate)(RHXu32 layout);
    // The IME's description of the active layout (GBK); empty when none.
    const char* (*description)();
};
// Null members keep the defaults.
void SetImeLayoutSystem(const ImeLayoutSystem& system);
void ResetImeLayoutSystem();

// The main window's input context on this platform: what the window layer's text-input events
// leave for the composition handler. GBK texts.
void SetImeContextComposition(const char* gbk, RHXu32 cursor);
void SetImeContextResult(const char* gbk);
// The candidate list of the input context: its texts, the selected one and the page size. SDL
// reports no candidates, so on this platform the list stays empty unless a window layer that has
// them fills it.
void SetImeContextCandidates(const char* const* gbkTexts, RHXu32 count, RHXu32 selection, RHXu32 pageSize);
void ClearImeContext();
// Text input of the window system on or off (through the window layer's hook; null: nothing).
void SetImeTextInputHook(void (*hook)(bool on));

constexpr int kImeTextSize = 260;

class CImeManager
{
  public:
    CImeManager();
    ~CImeManager();
    CImeManager(const CImeManager&) = delete;
    CImeManager& operator=(const CImeManager&) = delete;

    // The one manager (the static instance).
    static CImeManager* Get();

    // "Initialize IME Manager" as a warning, "no find IME system" as an error when the system has
    // no double-byte support; arms the check, saves the layout, runs the check; registers the IME
    // operations of the script functions.
    void Init();
    // Acts only while armed, and disarms itself.
    void CheckLayouts();
    bool AcceptsLanguageChange() const { return m_checkArmed; }
    void OnInputLanguageChange();
    void OnNotify(RHXu32 command);
    // False when compositions are refused (every layout an IME, check done).
    bool OnComposition(RHXu32 changeFlags);
    void OnChar(RHXu32 character, RHXu32 lParam, RHXu32 modifiers);
    void BeginComposition() { m_composing = true; }
    void EndComposition() { m_composing = false; }
    // Switches the input method off whenever it is on: cancels a composition in progress (text
    // input stops and starts again) and clears the composition texts. The text edits call it on
    // every click.
    void SwitchOff();
    // Opens (restarts text input) or closes (as SwitchOff) the input method.
    void SetOpen(bool open);

    bool IsComposing() const { return m_composing; }
    bool IsImeActive() const { return m_imeActive; }
    bool AllLayoutsAreImes() const { return m_allLayoutsAreImes; }
    bool IsCheckArmed() const { return m_checkArmed; }
    bool IsDoubleBytePending() const { return m_doubleBytePending; }
    bool IsFullShape() const { return m_fullShape; }
    bool IsSymbolMode() const { return m_symbolMode; }
    bool AreCandidatesOpen() const { return m_candidatesOpen; }
    // The input context's candidates (none under SDL, which offers no candidate list).
    RHXu32 GetCandidateCount() const;
    // The candidate's text, "" beyond the list.
    const char* GetCandidate(RHXu32 index) const;
    RHXu32 GetCandidateSelection() const;
    RHXu32 GetCandidatePageSize() const;
    const char* GetCompositionText() const { return m_compositionText; }
    const char* GetReadingText() const { return m_readingText; }
    const char* GetShortName() const { return m_shortName; }
    RHXu32 GetCompositionCursor() const { return m_compositionCursor; }
    RHXu32 GetProperty() const { return m_property; }

  private:
    RHXu32 m_property = 0;
    bool m_doubleBytePending = false;
    RHXu32 m_savedLayout = 0;
    bool m_checkArmed = false;
    bool m_imeActive = false;
    bool m_allLayoutsAreImes = false;
    bool m_fullShape = false;
    bool m_symbolMode = false;
    bool m_composing = false;
    bool m_candidatesOpen = false;
    char m_compositionText[kImeTextSize] = {};
    char m_readingText[kImeTextSize] = {};
    char m_furtherText[kImeTextSize] = {};
    char m_shortName[5] = {};
    RHXu32 m_compositionCursor = 0;
};

// Copies a GBK text into a buffer of size bytes, cut so that no double-byte character is split.
void CopyGbkCut(char* buffer, int size, const char* text);
