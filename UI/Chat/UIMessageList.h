// UIMessageList: the chat display. Lines of chat, whisper, system, GM and battle messages with
// channel icons and colours, made of text runs, emoticons, clickable item links and invisible
// player codes; name and item clicks, whisper targets, the item tooltip and line selection.
#pragma once

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "Graphics/GrafX/GraphicFont.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Platform/ResourceManager.h"
#include "UI/Chat/ChatItemLink.h"
#include "UI/Core/UIControlBase.h"

// Main thread only. Script class "UIMessageList".
class UIMessageList : public CUIControlBase
{
  public:
    static constexpr RHXu32 kChannelCount = 14;
    static constexpr RHXu32 kMaxEntries = 100;
    // Heads and scanned messages are cut to this many bytes (at a character boundary).
    static constexpr size_t kMaxMessageBytes = 1023;

    enum MessageKind
    {
        ChannelSpeech = 0,
        WhisperSent = 1,
        WhisperReceived = 2,
        PlainLine = 3,
        SystemMessage = 4,
        NamedLine = 5,
        GMLine = 6
    };

    // An item link placed on a line, relative to the line's text start (the scanner's links are
    // not placed yet: left, top, right and height are 0).
    struct ItemRegion
    {
        RHXi32 left = 0, top = 0, right = 0, height = 0;
        std::string itemCode;
        RHXu8 attributes[kItemLinkAttributeCount] = {}; // 0 = absent, else value + 1
        RHXi32 current = 0, maximum = 0, level = 0, time = 0;
        CColorI colour{255, 255, 255, 255}; // the link's text colour
    };
    // The clickable name of a line of the main list (empty name: none).
    struct NameRegion
    {
        RHXi32 left = 0, top = 0, right = 0, height = 0;
        std::string name;
        RHXi32 codeFlag = 0, codeNumber = 0;
        bool hasCode = false;
    };

    // ---- Tags: what the scanner cuts a message into and what a line is made of ----
    struct Tag
    {
        enum Kind
        {
            KindString = 1,
            KindImage = 3,
            KindItem = 4,
            KindName = 5
        };
        RHXi32 width = 0;
        // Text runs and item links: their text (for a link "[name]") in the tag list's text.
        RHXu16 start = 0, length = 0;
        RHXu8 kind = KindString;
        RHXu8 codeFlag = 0; // player codes: 0 or 1
        // Emoticons: the emoticon number - 1; item links: the link's place in the list's items.
        RHXu16 index = 0;
        RHXu16 codeNumber = 0; // player codes: 0 .. 309
    };
    // A growable array of plain values that keeps its first N values inside itself.
    template <typename T, size_t N>
    class InlineArray
    {
        static_assert(std::is_trivially_copyable_v<T>);

      public:
        InlineArray() = default;
        InlineArray(const InlineArray&) = delete;
        InlineArray& operator=(const InlineArray&) = delete;
        ~InlineArray()
        {
            if (m_data != m_inline)
                ::operator delete(m_data);
        }
        size_t size() const { return m_size; }
        bool empty() const { return m_size == 0; }
        T* data() { return m_data; }
        const T* data() const { return m_data; }
        T& operator[](size_t i) { return m_data[i]; }
        const T& operator[](size_t i) const { return m_data[i]; }
        void clear() { m_size = 0; }
        // Room for count more values at the end (counted in the size, left unset).
        T* Extend(size_t count)
        {
            if (m_size + count > m_capacity)
                Grow(m_size + count);
            T* at = m_data + m_size;
            m_size += static_cast<RHXu32>(count);
            return at;
        }
        // Appends count bytes copied 16 at a time: from must be readable 15 bytes past count.
        void AppendBlocks(const char* from, size_t count)
        {
            static_assert(sizeof(T) == 1);
            if (m_size + count + kBlock > m_capacity)
                Grow(m_size + count + kBlock);
            char* to = m_data + m_size;
            for (size_t i = 0; i < count; i += kBlock)
                std::memcpy(to + i, from + i, kBlock);
            m_size += static_cast<RHXu32>(count);
        }
        static constexpr size_t kBlock = 16;

      private:
        void Grow(size_t need)
        {
            const size_t capacity = std::max<size_t>(need, 2 * size_t(m_capacity));
            T* grown = static_cast<T*>(::operator new(capacity * sizeof(T)));
            std::memcpy(grown, m_data, m_size * sizeof(T));
            if (m_data != m_inline)
                ::operator delete(m_data);
            m_data = grown;
            m_capacity = static_cast<RHXu32>(capacity);
        }
        T* m_data = m_inline;
        RHXu32 m_size = 0;
        RHXu32 m_capacity = N;
        T m_inline[N];
    };

    // Tags with their texts in one buffer and their item links beside them. A line keeps a short
    // text and a few tags inside itself, so it is one small object (reused with its storage)
    // rather than one object per tag.
    class TagList
    {
      public:
        size_t size() const { return m_tags.size(); }
        bool empty() const { return m_tags.empty(); }
        const Tag& operator[](size_t i) const { return m_tags[i]; }
        const Tag* begin() const { return m_tags.data(); }
        const Tag* end() const { return m_tags.data() + m_tags.size(); }
        std::string_view Text(const Tag& tag) const { return {m_text.data() + tag.start, tag.length}; }
        const char* TextData(const Tag& tag) const { return m_text.data() + tag.start; }
        // The item link of an item tag.
        const ItemRegion& Item(const Tag& tag) const { return m_items[static_cast<size_t>(tag.index)]; }
        // The item links in order (on a line: placed on it).
        const std::vector<ItemRegion>& Items() const { return m_items; }
        void clear()
        {
            m_text.clear();
            m_tags.clear();
            m_items.clear();
            m_lastCode = -1;
        }

      private:
        friend class UIMessageList;
        Tag& AddTag()
        {
            Tag* tag = m_tags.Extend(1);
            *tag = Tag{};
            return *tag;
        }
        // Scanned lists: each text is followed by at least 15 readable bytes.
        InlineArray<char, 96> m_text; // a line of chat text with room for block copies
        InlineArray<Tag, 5> m_tags;
        std::vector<ItemRegion> m_items;
        RHXi32 m_lastCode = -1; // scanned lists: the last player code's tag, or -1
    };

    // One display line.
    struct Entry
    {
        virtual ~Entry() = default;
        virtual void OnSelected() {}   // the line became the selected line
        virtual void OnUnused() {}     // never called
        virtual void OnRightPress() {} // the line was right-pressed
        RHXi32 channel = 0;            // first line: 0..13; continuation lines: channel + 14
        bool useChannelColour = true;
        CColorI colour{255, 255, 255, 255};
        TagList tags; // its items are the line's item regions
    };
    using EntryRef = boost::shared_ptr<Entry>;
    // The lines, oldest first: a ring that doubles when full, so a list turning over at its line
    // limit moves references only.
    class LineRing
    {
      public:
        class const_iterator
        {
          public:
            const_iterator(const LineRing& ring, size_t i) : m_ring(&ring), m_i(i) {}
            const EntryRef& operator*() const { return (*m_ring)[m_i]; }
            const EntryRef* operator->() const { return &(*m_ring)[m_i]; }
            const_iterator& operator++()
            {
                ++m_i;
                return *this;
            }
            bool operator==(const const_iterator& other) const { return m_i == other.m_i; }
            bool operator!=(const const_iterator& other) const { return m_i != other.m_i; }

          private:
            const LineRing* m_ring;
            size_t m_i;
        };
        size_t size() const { return m_count; }
        bool empty() const { return m_count == 0; }
        const EntryRef& operator[](size_t i) const { return m_slots[(m_first + i) & (m_slots.size() - 1)]; }
        EntryRef& front() { return m_slots[m_first]; }
        void push_back(EntryRef&& entry)
        {
            if (m_count == m_slots.size())
                Grow();
            m_slots[(m_first + m_count) & (m_slots.size() - 1)] = std::move(entry);
            ++m_count;
        }
        void pop_front()
        {
            m_slots[m_first].reset();
            m_first = (m_first + 1) & (m_slots.size() - 1);
            --m_count;
        }
        void clear();
        const_iterator begin() const { return const_iterator(*this, 0); }
        const_iterator end() const { return const_iterator(*this, m_count); }

      private:
        void Grow();
        std::vector<EntryRef> m_slots; // a power of two in size (or empty)
        size_t m_first = 0;
        size_t m_count = 0;
    };

    UIMessageList();
    ~UIMessageList() override;

    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<UIMessageList> sClassRecord;

    bool OnWakeUp() override;
    void OnSleep() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    void SetBounds(const CPoint2I& position, const CPoint2I& extent) override;
    void OnMouseDown(const UIEvent& event) override;
    void OnRightMouseUp(const UIEvent& event) override;
    void OnRightMouseDown(const UIEvent& event) override;
    void OnMouseMove(const UIEvent& event) override;
    void OnMouseEnter(const UIEvent& event) override;
    void OnMouseLeave(const UIEvent& event) override;
    bool OnKeyDown(const UIEvent& event) override;

    // ---- Adding ----
    void AddMessage(RHXi32 channel, const char* text, RHXi32 kind, const char* name, bool hasColour, RHXu32 colour);
    void AddLine(const char* text) { AddMessage(0, text, PlainLine, nullptr, false, 0); }
    // colour: bytes red, green, blue, alpha from the lowest.
    void AddColouredLine(const char* text, RHXu32 colour) { AddMessage(10, text, SystemMessage, nullptr, true, colour); }
    void AddGMLine(const char* text) { AddMessage(12, text, GMLine, nullptr, false, 0); }
    void AddBattleLine(const char* text) { AddMessage(13, text, PlainLine, nullptr, false, 0); }
    // The script method AddMsg by its channel table.
    void AddMsg(RHXi32 channel, const char* text, const char* name1, const char* name2);

    void SetNodeCount(RHXi32 count);
    void ScrollTo(RHXi32 x, RHXi32 y);
    void SetContentSize(RHXi32 x, RHXi32 y);
    void Reset();
    void ScrollArrow(RHXi32 direction); // -1 up, +1 down, by one step; automatic scrolling ends
    void SetAutoScroll(bool on) { m_autoScroll = on; }

    // Lays the tags ParseText left into lines (consuming them), closing each line as an entry;
    // full is the message with its head, channelLabel the text before the bracketed name.
    void LayOutParsedTags(RHXi32 channel, const std::string& full, const std::string& channelLabel, const char* name,
                          bool hasColour, RHXu32 colour, bool isMain);
    // Drops the oldest lines (and name regions) beyond the limit; the number of lines dropped.
    size_t TrimToLimit();
    // The font the scanner and the layout measure with; the profile's, taken when the list first
    // holds its profile's resources (set directly by tools that run without a profile bitmap).
    void SetListFont(const CResourceRef& font) { m_listFont = font; }

    // ---- The scanner and the byte forms ----
    // Empties the shared tag list and fills it with the message's tags (text runs measured).
    static void ParseText(UIMessageList& list, const char* message);
    // The link's bytes, NUL-terminated, into out (at least 64 bytes); false (nothing written) when
    // the link cannot be carried (its encoding would hold a 0 byte) or its code names no id.
    static bool EncodeItemLink(const ItemRegion& region, char* out, size_t size);
    // Overwrites every player code in text with the stored code (when one is stored).
    static void ReplacePlayerCodes(const UIMessageList& list, char* text);
    static void SetPlayerCode(UIMessageList& list, const NameRegion& region);
    const char* GetPlayerCode() const { return m_playerCode; }

    // ---- Interaction ----
    bool SelectLine(RHXi32 index);
    RHXi32 LineAt(const UIEvent& event) const;
    void ShowItemTooltip(const ItemRegion& region, const CPoint2I& pointer);
    // The script function GamePlay::SetLastWhisper.
    static void SetLastWhisper();

    // ---- Reading ----
    RHXi32 NodeCount() const { return m_nodeCount; }
    const LineRing& Entries() const { return m_entries; }
    RHXi32 SelectedLine() const { return m_selectedLine; }
    RHXi32 HoverLine() const { return m_hoverLine; }
    const CPoint2I& ScrollPos() const { return m_scrollPos; }
    bool AutoScroll() const { return m_autoScroll; }
    CGraphicFont* ListFont() const;
    static TagList& ParsedTags() { return sParsedTags; }
    // This list's name regions, one per line; only the main list records any.
    const std::deque<NameRegion>& NameRegions() const { return m_nameRegions; }
    // The main list ("UiChatTextDisplay" when it and its companion exist, else
    // "UiDefineTextDisplay" likewise), or null.
    static UIMessageList* MainList();

    // ---- Persistent fields ----
    RHXi32 m_textOffset = 18;
    CPoint2I m_entrySize{80, 20};
    CPoint2I m_contentSize{430, 128};
    CColorI m_colors[kChannelCount * 2];
    const char* m_typeText[kChannelCount];
    const char* m_channelIconFile[kChannelCount];
    CRectI m_iconBoundary;

  private:
    bool HoldResources();
    // The line's player code, taken from the message's last one.
    struct LineCode
    {
        bool has = false;
        RHXi32 flag = 0, number = 0;
    };
    // What the lines of one message share.
    struct LineContext
    {
        RHXi32 channel;
        const std::string& full;
        const std::string& channelLabel;
        const char* name;
        LineCode code;
        bool hasColour;
        RHXu32 colour;
        bool isMain;
    };
    // Adds the laid-out line (and, on the main list, its name region).
    void CloseLine(EntryRef& line, bool firstLine, bool atEnd, const LineContext& context);
    void AddNameRegion(bool firstLine, bool atEnd, const LineContext& context);
    void DrawLine(const Entry& entry, const CPoint2I& origin);
    bool IsNamed(std::initializer_list<const char*> names) const;
    // The name region under the event's point on this list's line (the shared regions); null
    // for none. inclusiveRight counts the right edge as inside.
    const NameRegion* NameHit(const UIEvent& event, bool inclusiveRight) const;
    void InvalidateLine(RHXi32 line);
    // The font's advance of each byte read as a character by itself (every byte that is not a
    // double-byte lead, and a lead with nothing after it), rebuilt when the font changes: runs of
    // single-byte text are measured by table instead of one font call per character.
    const RHXi32* ByteWidths(const CGraphicFont& font)
    {
        // Fonts do not change their glyphs once loaded; a new glyph count marks a rebuilt font.
        if (m_widthFont != &font || m_widthGlyphs != font.getGlyphCount())
            BuildByteWidths(font);
        return m_byteWidths;
    }
    void BuildByteWidths(const CGraphicFont& font);
    // The tags ParseText leaves for the layout (shared by all lists).
    static TagList sParsedTags;
    // Lines dropped by the line limit and held by nobody else are kept for reuse with their
    // storage, so a steady stream of messages does not allocate a line and its texts each time.
    EntryRef NewEntry();
    void Recycle(EntryRef& entry);

    LineRing m_entries;
    std::deque<NameRegion> m_nameRegions;
    RHXi32 m_nodeCount = 0;
    RHXi32 m_selectedLine = -1;
    RHXi32 m_hoverLine = -1;
    CTextureRef m_channelIcons[kChannelCount];
    RHXi32 m_savedInitRect[4] = {};
    CPoint2I m_scrolledPosition{0, 0};
    CPoint2I m_totalExtent{0, 0};
    CPoint2I m_scrollPos{0, 0};
    RHXi32 m_scrollStep = 20;
    CResourceRef m_listFont;
    char m_playerCode[16] = {};
    bool m_autoScroll = true;
    // The reference copies of ContentSize and IconBroundary that every resize scales from.
    CPoint2I m_contentSizeRef{430, 128};
    CRectI m_iconBoundaryRef;
    bool m_haveReferences = false;
    const CGraphicFont* m_widthFont = nullptr;
    RHXu32 m_widthGlyphs = 0;
    RHXi32 m_byteWidths[256] = {};
    bool m_byteWidthsNonNegative = true;
    std::vector<EntryRef> m_spareEntries;
    mutable CVFileBase* m_listFontInstance = nullptr;
    mutable CGraphicFont* m_listFontCast = nullptr;
};

// What the chat list needs of layers above the interface. Each is installed by its owner; a null
// entry means the subsystem is not there (then names are not whispered to and tooltips not shown).
struct ItemTooltipTexts
{
    std::string title, description, additional, expansion;
};
struct UIMessageListHooks
{
    // The chat protocol: makes the name the whisper target; false for the player's own name.
    bool (*setWhisperTarget)(const char* name) = nullptr;
    // The chat protocol: the name the chat's right-click window acts on.
    void (*setContextTarget)(const char* name) = nullptr;
    // The items subsystem and the HUD: the four tooltip texts of the item a link names with the
    // link's values applied, and the template's kind and sub-kind; false when no item results.
    bool (*linkedItemTexts)(const UIMessageList::ItemRegion& region, ItemTooltipTexts& texts, RHXi32& kind,
                            RHXi32& subKind) = nullptr;
    // The local player's item at a slot (slot type, index) and its texts; false without a player
    // or an item there.
    bool (*equippedItemTexts)(RHXi32 slotType, RHXi32 slotIndex, ItemTooltipTexts& texts) = nullptr;
};
extern UIMessageListHooks MessageListHooks;

// Where the item of a template kind and sub-kind is worn, for the comparison with the worn item:
// the slot type and index; false for items that are not worn.
bool ItemCompareSlot(RHXi32 kind, RHXi32 subKind, RHXi32& slotType, RHXi32& slotIndex);
