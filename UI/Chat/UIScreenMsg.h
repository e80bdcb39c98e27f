// The message ticker: a queue of one-line messages crawling across the control one after another.
#pragma once

#include <string>
#include <vector>

#include "Graphics/GrafX/GraphicFont.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/ConsoleTypes.h"
#include "UI/Core/UIControlBase.h"


// The directions of the ticker and of the slip ("slipType").
enum UISlipType : RHXi32
{
    SlipUp = 0,
    SlipDown = 1,
    SlipRight = 2,
    SlipLeft = 3,
};
extern const CEnumTable kSlipTypeTable;

// One text of a ticker or a slip. The flag is kept for callers and never read here.
struct UIScreenTextRecord
{
    std::string text;
    RHXi32 id = 0;
    bool flag = true;
};

// Main thread only. Script class "CUIScreenMsg". Steps on the system tick clock: every
// UpdateInterval milliseconds the shown message moves PerShiftSize pixels; the crawl waits while
// the mouse rests on the ticker. When the queue (and its extra loops) has been shown the ticker
// hides itself.
class CUIScreenMsg : public CUIControlBase
{
  public:
    // Each announcement piece keeps at most this many bytes (cut on a character boundary).
    static constexpr RHXu32 kPieceBytes = 1023;

    CUIScreenMsg();
    ~CUIScreenMsg() override;
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUIScreenMsg> sClassRecord;

    void OnSleep() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    void OnMouseEnter(const UIEvent& event) override;
    void OnMouseLeave(const UIEvent& event) override;
    void SetBounds(const CPoint2I& position, const CPoint2I& extent) override;

    // ---- Slots added after the control base's, in this order ----
    virtual void AddMessage(RHXi32 id, const char* text);
    virtual void AddMessageFlagged(RHXi32 id, const char* text, bool flag);
    // The first message with the id takes the text; without one the text is added.
    virtual void SetMessage(RHXi32 id, const char* text);
    virtual void DrawMessage(const CPoint2I& point, RHXu32 index, bool horizontal);

    // Queues every line of text (cut at line feeds, ids from the process-wide counter) and shows
    // the ticker. The game view's announcements and the script method "addmsg" come here.
    void AddMessageLines(const char* text);
    // The background bitmap: loaded clamped, or let go for an empty name; repaints.
    void SetBitmap(const char* name);

    // The system tick clock of the tickers and slips (GetRealTimeMs unless a test installs one).
    using TickSource = RHXu32 (*)();
    static void SetTickSource(TickSource source); // null: GetRealTimeMs
    static RHXu32 Tick();
    // The tick difference a step waits for: a negative UpdateInterval counts as 0 (a step every
    // frame) rather than as an unsigned wait of days.
    static RHXu32 StepInterval(RHXi32 interval) { return interval > 0 ? RHXu32(interval) : 0; }

    RHXu32 MessageCount() const { return RHXu32(m_messages.size()); }
    const UIScreenTextRecord& Message(RHXu32 index) const { return m_messages[index]; }
    bool HasCurrentText() const { return m_hasCurrent; }
    const std::string& CurrentText() const { return m_currentText; }
    RHXu32 CurrentIndex() const { return m_currentIndex; }
    RHXi32 Shift() const { return m_shift; }
    bool IsPaused() const { return m_paused; }

    // ---- Persistent fields ----
    RHXi32 m_slipType = SlipLeft;
    RHXi32 m_updateInterval = 100;
    RHXi32 m_perShiftSize = 5;
    RHXi32 m_initIncrement = 0;
    bool m_bShadowFont = false;
    RHXi32 m_loopCount = 0;
    const char* m_bitmapName;
    bool m_fillAsTile = false;
    bool m_drawOriginalSize = false;

  private:
    // Makes message m_currentIndex the shown one and measures its travel.
    void StartMessage();
    // The control's hide, which also forgets the message on show.
    void Hide() override;
    CGraphicFont* Font() const { return m_font.Get<CGraphicFont>(); }

    std::vector<UIScreenTextRecord> m_messages;
    CTextureRef m_bitmapTexture;
    CResourceRef m_font;
    RHXu32 m_lastUpdateTick = 0;
    RHXu32 m_currentTick = 0;
    // The shown text is a copy: the queue may grow (and move its records) or change the message
    // while it crawls.
    bool m_hasCurrent = false;
    std::string m_currentText;
    RHXu32 m_currentIndex = 0;
    RHXi32 m_shift = 0;
    bool m_paused = false;
};

// Draws one text of a ticker or a slip in the profile's font colours: horizontally or stacked
// downwards, with a one-pixel opaque black shadow when shadowed.
void DrawScreenText(CUIControlBase* control, const CGraphicFont* font, const CPoint2I& point, const char* text,
                    bool horizontal, bool shadow);
