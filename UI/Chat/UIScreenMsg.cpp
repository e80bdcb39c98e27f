// The message ticker: the queue, the crawl on the system tick clock, loops, the background modes
// and the text drawing it shares with the slip.
#include "UI/Chat/UIScreenMsg.h"

#include <cstring>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceText.h"
#include "Platform/Clock.h"
#include "Script/Console/Console.h"
#include "UI/Controls/UIImage.h"
#include "UI/Core/UIStyle.h"
#include "UI/Controls/UIText.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUIScreenMsg> CUIScreenMsg::sClassRecord("CUIScreenMsg");

namespace
{
constexpr const char* kClass = "CUIScreenMsg";
// The background bitmap is a plain interface texture kept with its pixels, clamped at its edges.
constexpr RHXu32 kBackgroundTextureType = 1;
// The text colour table has nine entries.
constexpr RHXu32 kTextColourCount = 9;

const CEnumTable::Row kSlipTypeRows[] = {
    {SlipUp, "up"},
    {SlipDown, "down"},
    {SlipRight, "right"},
    {SlipLeft, "left"},
};

// Message ids of every ticker of the process come from one counter.
RHXi32 gNextMessageId = 0;
CUIScreenMsg::TickSource gTickSource = nullptr;

void ScriptAddMsg(CObjectBase* object, RHXi32 argc, const char** argv)
{
    if (auto* ticker = dynamic_cast<CUIScreenMsg*>(object); ticker && argc >= 3)
        ticker->AddMessageLines(argv[2]);
}
} // namespace

const CEnumTable kSlipTypeTable{4, kSlipTypeRows};

void DrawScreenText(CUIControlBase* control, const CGraphicFont* font, const CPoint2I& point, const char* text,
                    bool horizontal, bool shadow)
{
    CUIStyle* profile = control->GetProfile();
    if (!profile || !font || !text)
        return;
    GSurface::setModulateColor(ToColorF(profile->m_fontColor));
    const CColorF black{0.0f, 0.0f, 0.0f, 1.0f};
    const RHXu32 maxIndex = kTextColourCount - 1;
    CPoint2I at = point;
    if (horizontal && shadow)
        GSurface::drawTextShadow(font, at, text, black, profile->m_fontColors, maxIndex);
    else if (horizontal)
        GSurface::drawText(font, at, text, profile->m_fontColors, maxIndex);
    else if (shadow)
        GSurface::drawTextVerticalShadow(font, at, text, black, profile->m_fontColors, maxIndex);
    else
        GSurface::drawTextVertical(font, at, text, profile->m_fontColors, maxIndex);
}

CUIScreenMsg::CUIScreenMsg()
{
    m_bitmapName = gStringTable->Intern("");
}

CUIScreenMsg::~CUIScreenMsg()
{
    m_font.Release();
    m_bitmapTexture.release();
}

CClassBase* CUIScreenMsg::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIScreenMsg::InitPersistFields()
{
    CUIControlBase::InitPersistFields();
    using C = CUIScreenMsg;
    CClassBase::AddField("slipType", TypeEnum, OBJECT_FIELD_OFFSET(C, m_slipType), 1, &kSlipTypeTable);
    CClassBase::AddField("UpdateInterval", TypeS32, OBJECT_FIELD_OFFSET(C, m_updateInterval));
    CClassBase::AddField("PerShiftSize", TypeS32, OBJECT_FIELD_OFFSET(C, m_perShiftSize));
    CClassBase::AddField("InitIncrement", TypeS32, OBJECT_FIELD_OFFSET(C, m_initIncrement));
    CClassBase::AddField("bShadowFont", TypeBool, OBJECT_FIELD_OFFSET(C, m_bShadowFont));
    CClassBase::AddField("loopcount", TypeS32, OBJECT_FIELD_OFFSET(C, m_loopCount));
    CClassBase::AddField("bitmap", TypeFilename, OBJECT_FIELD_OFFSET(C, m_bitmapName));
    CClassBase::AddField("wrap", TypeBool, OBJECT_FIELD_OFFSET(C, m_fillAsTile));
    CClassBase::AddField("FillAsTile", TypeBool, OBJECT_FIELD_OFFSET(C, m_fillAsTile));
    CClassBase::AddField("DrawOriginalImageSize", TypeBool, OBJECT_FIELD_OFFSET(C, m_drawOriginalSize));
}

void CUIScreenMsg::InitScriptMethods()
{
    CUIControlBase::RegisterScriptMethodsIn(kClass);
    Con::addVoidMethod(kClass, "addmsg", ScriptAddMsg, "screenmsg.addmsg(msg)", 3, 3);
}

void CUIScreenMsg::SetTickSource(TickSource source)
{
    gTickSource = source;
}

RHXu32 CUIScreenMsg::Tick()
{
    return gTickSource ? gTickSource() : GetRealTimeMs();
}

// ---- The queue ----

void CUIScreenMsg::AddMessage(RHXi32 id, const char* text)
{
    AddMessageFlagged(id, text, true);
}

void CUIScreenMsg::AddMessageFlagged(RHXi32 id, const char* text, bool flag)
{
    m_messages.push_back({text ? text : "", id, flag});
    InvalidateSelf();
}

void CUIScreenMsg::SetMessage(RHXi32 id, const char* text)
{
    for (UIScreenTextRecord& record : m_messages)
        if (record.id == id)
        {
            record.text = text ? text : "";
            InvalidateSelf();
            return;
        }
    AddMessage(id, text);
}

void CUIScreenMsg::AddMessageLines(const char* text)
{
    if (!text)
        text = "";
    // Server text: every piece is cut to the piece size on a whole character.
    auto addPiece = [this](const char* piece, RHXu32 length)
    {
        const RHXu32 kept = GbkCutLength(piece, length, kPieceBytes);
        AddMessageFlagged(gNextMessageId++, std::string(piece, kept).c_str(), true);
    };
    const char* start = text;
    for (const char* lf = std::strchr(start, '\n'); lf; lf = std::strchr(start, '\n'))
    {
        addPiece(start, RHXu32(lf - start));
        start = lf + 1;
    }
    addPiece(start, RHXu32(std::strlen(start)));
    ApplyVisible(true);
}

void CUIScreenMsg::DrawMessage(const CPoint2I& point, RHXu32 index, bool horizontal)
{
    if (index < m_messages.size())
        DrawScreenText(this, Font(), point, m_messages[index].text.c_str(), horizontal, m_bShadowFont);
}

void CUIScreenMsg::SetBitmap(const char* name)
{
    m_bitmapName = gStringTable->Intern(name ? name : "");
    if (*m_bitmapName)
        m_bitmapTexture.set(m_bitmapName, kBackgroundTextureType, true);
    else
        m_bitmapTexture.release();
    InvalidateSelf();
}

// ---- Life and input ----

void CUIScreenMsg::OnSleep()
{
    CUIControlBase::OnSleep();
    m_messages.clear();
    m_hasCurrent = false;
    m_currentText.clear();
}

void CUIScreenMsg::OnMouseEnter(const UIEvent&)
{
    m_paused = true;
}

void CUIScreenMsg::OnMouseLeave(const UIEvent&)
{
    m_paused = false;
}

void CUIScreenMsg::SetBounds(const CPoint2I& position, const CPoint2I& extent)
{
    CUIControlBase::SetBounds(position, extent);
    m_savedPosition = position;
    m_shift = 0;
}

// ---- The crawl ----

void CUIScreenMsg::Hide()
{
    if (m_visible)
        ApplyVisible(false);
    m_hasCurrent = false;
    m_currentText.clear();
}

void CUIScreenMsg::StartMessage()
{
    m_currentText = m_messages[m_currentIndex].text;
    m_hasCurrent = true;
    const CGraphicFont* font = Font();
    if (m_slipType == SlipLeft)
        m_initIncrement = (font ? font->getTextWidth(m_currentText.c_str()) : 0) + m_extent.x;
    else
        m_initIncrement = RHXi32(GraphicFontHeight(font)) * RHXi32(m_currentText.size()) + m_extent.y;
    m_shift = 0;
}

void CUIScreenMsg::OnRender(const CPoint2I& offset, const CRectI&)
{
    if (!m_profileAcquired)
    {
        AcquireProfileResources();
        CUIStyle* profile = GetProfile();
        m_font = profile ? profile->GetFontResource() : CResourceRef();
    }
    // A missing bitmap is tried again at every draw.
    if (m_bitmapTexture.isNull() && *m_bitmapName)
        SetBitmap(m_bitmapName);
    if (!m_bitmapTexture.isNull())
    {
        GSurface::clearModulateColor();
        UIImageDrawing::Draw(m_bitmapTexture, offset, m_extent, m_fillAsTile, m_drawOriginalSize, {0, 0});
    }
    if (!GetParentControl())
        return;
    InvalidateSelf();
    if (m_messages.empty())
    {
        m_currentIndex = 0;
        Hide();
        return;
    }
    if (m_currentIndex >= m_messages.size())
        m_currentIndex = 0;
    m_currentTick = Tick();
    if (!m_paused && m_currentTick - m_lastUpdateTick >= StepInterval(m_updateInterval))
    {
        if (!m_hasCurrent)
            StartMessage();
        if (m_shift > m_initIncrement)
        {
            m_currentIndex += 1;
            if (m_currentIndex < m_messages.size())
                StartMessage();
            else if (--m_loopCount < 0)
            {
                Hide();
                return;
            }
            else
            {
                m_currentIndex = 0;
                StartMessage();
            }
        }
        else
            m_shift += m_perShiftSize;
        m_lastUpdateTick = m_currentTick;
    }
    if (!m_hasCurrent)
    {
        Hide();
        return;
    }
    if (m_slipType == SlipLeft)
        DrawScreenText(this, Font(), {offset.x + m_extent.x - m_shift, offset.y}, m_currentText.c_str(), true,
                       m_bShadowFont);
    else if (m_slipType == SlipUp)
        DrawScreenText(this, Font(), {offset.x, offset.y + m_extent.y - m_shift}, m_currentText.c_str(), false,
                       m_bShadowFont);
}
