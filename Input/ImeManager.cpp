// The IME manager: follows the input method for the game and turns typed characters into
// character input events.
#include "Input/ImeManager.h"

#include <cstring>
#include <string>
#include <vector>

#include "Input/GbkText.h"
#include "Input/InputState.h"
#include "Input/WindowMessage.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/GameEvent.h"
#include "Platform/ImeControl.h"

namespace
{

bool NoIme()
{
    return false;
}
int OneLayout()
{
    return 1;
}
void NoSwitch() {}
RHXu32 FirstLayout()
{
    return 1;
}
void NoActivate(RHXu32) {}
const char* NoDescription()
{
    return "";
}

constexpr ImeLayoutSystem kDefaultLayouts{NoIme, OneLayout, NoSwitch, FirstLayout, NoActivate, NoDescription};
ImeLayoutSystem gLayouts = kDefaultLayouts;

struct ImeContext
{
    std::string composition;
    RHXu32 cursor = 0;
    std::string result;
    std::vector<std::string> candidates;
    RHXu32 candidateSelection = 0;
    RHXu32 candidatePageSize = 0;
};
ImeContext gContext;
void (*gTextInputHook)(bool on) = nullptr;

CImeManager* gImeManager = nullptr;
// The one manager; its constructor makes it the global one.
CImeManager gImeManagerInstance;

RHXu16 SignExtend(RHXu32 byte)
{
    return static_cast<RHXu16>(static_cast<RHXi16>(static_cast<RHXi8>(static_cast<RHXu8>(byte))));
}

void SetImeOpenOperation(bool open)
{
    if (gImeManager)
        gImeManager->SetOpen(open);
}

void CheckLayoutsOperation()
{
    if (gImeManager)
        gImeManager->CheckLayouts();
}

} // namespace

void SetImeLayoutSystem(const ImeLayoutSystem& system)
{
    gLayouts.currentIsIme = system.currentIsIme ? system.currentIsIme : kDefaultLayouts.currentIsIme;
    gLayouts.layoutCount = system.layoutCount ? system.layoutCount : kDefaultLayouts.layoutCount;
    gLayouts.activateNext = system.activateNext ? system.activateNext : kDefaultLayouts.activateNext;
    gLayouts.currentLayout = system.currentLayout ? system.currentLayout : kDefaultLayouts.currentLayout;
    gLayouts.activate = system.activate ? system.activate : kDefaultLayouts.activate;
    gLayouts.description = system.description ? system.description : kDefaultLayouts.description;
}

void ResetImeLayoutSystem()
{
    gLayouts = kDefaultLayouts;
}

void SetImeContextComposition(const char* gbk, RHXu32 cursor)
{
    gContext.composition = gbk ? gbk : "";
    gContext.cursor = cursor;
}

void SetImeContextCandidates(const char* const* gbkTexts, RHXu32 count, RHXu32 selection, RHXu32 pageSize)
{
    gContext.candidates.clear();
    for (RHXu32 i = 0; gbkTexts && i < count; ++i)
        gContext.candidates.emplace_back(gbkTexts[i] ? gbkTexts[i] : "");
    gContext.candidateSelection = selection;
    gContext.candidatePageSize = pageSize;
}

RHXu32 CImeManager::GetCandidateCount() const
{
    return static_cast<RHXu32>(gContext.candidates.size());
}

const char* CImeManager::GetCandidate(RHXu32 index) const
{
    return index < gContext.candidates.size() ? gContext.candidates[index].c_str() : "";
}

RHXu32 CImeManager::GetCandidateSelection() const
{
    return gContext.candidateSelection;
}

RHXu32 CImeManager::GetCandidatePageSize() const
{
    return gContext.candidatePageSize;
}

void SetImeContextResult(const char* gbk)
{
    gContext.result = gbk ? gbk : "";
}

void ClearImeContext()
{
    gContext = ImeContext{};
}

void SetImeTextInputHook(void (*hook)(bool on))
{
    gTextInputHook = hook;
}

void CopyGbkCut(char* buffer, int size, const char* text)
{
    if (size <= 0)
        return;
    int length = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text ? text : "");
    while (bytes[length] != 0)
    {
        const int step = (IsGbkLeadByte(bytes[length]) && bytes[length + 1] != 0) ? 2 : 1;
        if (length + step > size - 1)
            break;
        length += step;
    }
    std::memcpy(buffer, bytes, static_cast<std::size_t>(length));
    buffer[length] = '\0';
}

CImeManager::CImeManager()
{
    gImeManager = this;
}

CImeManager::~CImeManager()
{
    if (gImeManager == this)
        gImeManager = nullptr;
}

CImeManager* CImeManager::Get()
{
    return gImeManager;
}

void CImeManager::Init()
{
    Con::warn("Initialize IME Manager");
    if (!IsImePresent())
        Con::error("no find IME system\n");
    SetImeControl(ImeControl{SetImeOpenOperation, CheckLayoutsOperation});
    m_checkArmed = true;
    m_savedLayout = gLayouts.currentLayout();
    CheckLayouts();
}

void CImeManager::CheckLayouts()
{
    if (!m_checkArmed)
        return;
    m_checkArmed = false;
    m_allLayoutsAreImes = false;
    m_savedLayout = gLayouts.currentLayout();
    const int count = gLayouts.layoutCount();
    if (!gLayouts.currentIsIme())
        return;
    for (int i = 0; i < count; ++i)
    {
        gLayouts.activateNext();
        if (!gLayouts.currentIsIme())
            return;
    }
    gLayouts.activate(m_savedLayout);
    m_allLayoutsAreImes = true;
    m_imeActive = true;
}

void CImeManager::OnInputLanguageChange()
{
    // No property word or candidate windows to place: the desktop's input method draws them.
    m_property = 0;
    if (gLayouts.currentIsIme())
    {
        const char* description = gLayouts.description();
        if (description && description[0] != '\0')
        {
            std::strncpy(m_shortName, description, 4);
            m_shortName[4] = '\0';
        }
        m_imeActive = true;
    }
    else
        m_imeActive = false;
}

void CImeManager::OnNotify(RHXu32 command)
{
    switch (command)
    {
    case kNotifyCloseCandidate:
        m_candidatesOpen = false;
        break;
    case kNotifyOpenCandidate:
        m_candidatesOpen = true;
        break;
    case kNotifySetConversionMode:
        // SDL reports no conversion mode: both stay off.
        m_fullShape = false;
        m_symbolMode = false;
        break;
    default:
        break;
    }
}

bool CImeManager::OnComposition(RHXu32 changeFlags)
{
    if (!m_checkArmed && m_allLayoutsAreImes)
    {
        gContext.composition.clear();
        gContext.cursor = 0;
        return false;
    }
    if (changeFlags & kCompString)
        CopyGbkCut(m_compositionText, kImeTextSize, gContext.composition.c_str());
    if (changeFlags & kCompReadingString)
        m_readingText[0] = '\0'; // SDL has no reading string
    if (changeFlags & kCompCursorPos)
        m_compositionCursor = gContext.cursor;
    if (changeFlags & kCompResultString)
    {
        char result[kImeTextSize];
        CopyGbkCut(result, kImeTextSize, gContext.result.c_str());
        for (const char* p = result; *p != '\0'; ++p)
            PostWindowMessage(kMsgChar, static_cast<RHXu8>(*p), 1);
        gContext.result.clear();
    }
    return true;
}

void CImeManager::OnChar(RHXu32 character, RHXu32 lParam, RHXu32 modifiers)
{
    InputEvent event{};
    event.header = {GameEventInput, sizeof(InputEvent)};
    event.deviceType = kInputDeviceKeyboard;
    event.action = kInputActionCharacter;
    event.modifier = static_cast<RHXu8>(modifiers);
    const RHXu8 byte = static_cast<RHXu8>(character);
    if (IsGbkLeadByte(byte))
    {
        WindowMessage trail{};
        bool found = false;
        for (int attempt = 0; attempt < 10 && !found; ++attempt)
            found = TakeWindowMessageInRange(&trail, kMsgChar, kMsgChar);
        if (!found)
            return; // a lead byte without its trail byte is dropped
        event.ascii = SignExtend(byte);
        event.secondByte = SignExtend(trail.wParam);
        m_doubleBytePending = true;
    }
    else
    {
        event.ascii = SignExtend(byte);
        m_doubleBytePending = false;
    }
    const RHXu32 repeat = lParam & 0xFFFF;
    for (RHXu32 i = 0; i < repeat; ++i)
        DispatchGameEvent(&event.header);
}

void CImeManager::SwitchOff()
{
    if (gTextInputHook)
    {
        gTextInputHook(false);
        gTextInputHook(true);
    }
    m_composing = false;
    SetImeComposing(false);
    m_compositionText[0] = '\0';
    m_readingText[0] = '\0';
    m_compositionCursor = 0;
    gContext.composition.clear();
    gContext.cursor = 0;
}

void CImeManager::SetOpen(bool open)
{
    if (open)
    {
        if (gTextInputHook)
            gTextInputHook(true);
    }
    else
        SwitchOff();
}
