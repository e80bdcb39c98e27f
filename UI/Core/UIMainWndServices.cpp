// The canvas's services: the system message boxes, the hardware cursor, the map-name and help
// text tables with their lookups, and the canvas's script methods and functions.
#include <cstdio>
#include <cstring>
#include <memory>
#include <strings.h>
#include <vector>

#include "Common/FileStream.h"
#include "Common/StringTable.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/Display.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Core/UICursor.h"
#include "UI/Core/UIMainWnd.h"
#include "UI/Controls/UITextLabel.h"
#include "Video/VideoDevice.h"

namespace
{
constexpr const char* kClass = "CUIMainWnd";
constexpr const char* kUnknownArea = "Unknown area";
constexpr const char* kNoItemScript = "Gameplay::NoitemMessage();";
constexpr RHXu32 kMaxKeyLength = 512;
constexpr RHXu32 kMaxValueLength = 1024;
constexpr std::size_t kCursorPathSize = 128;

enum class ShowKind
{
    Push,
    Front,
    Visible
};

struct MessageBoxRow
{
    const char* dialog;
    const char* text;
    const char* buttons[2];
    const char* script;
    ShowKind show;
};

const MessageBoxRow kBoxes[] = {
    {"GUIDialog01",
     "GUIDialog01_MessageBoxText",
     {"GUIDialog01_MessageBoxOkButton", nullptr},
     "g_pMainWnd.PopDialog(GUIDialog01); GUIDialog01_MessageBoxOkButton.SetVisible(false);%s",
     ShowKind::Push},
    {"GUIDialog02",
     "GUIDialog02_MessageBoxText",
     {"GUIDialog02_MessageBoxSureButton", "GUIDialog02_MessageBoxCancelButton"},
     "g_pMainWnd.PopDialog(GUIDialog02);GUIDialog02_MessageBoxSureButton.SetVisible(false);"
     "GUIDialog02_MessageBoxCancelButton.SetVisible(false);%s",
     ShowKind::Push},
    {"GUIDialog02_death",
     "GUIDialog02_textLabel_death",
     {"GUIDialog02_BtnYes_death", "GUIDialog02_BntNo_death"},
     "g_pMainWnd.PopDialog(GUIDialog02_death);GUIDialog02_BtnYes_death.SetVisible(false);"
     "GUIDialog02_BntNo_death.SetVisible(false);%s",
     ShowKind::Push},
    {"GUIDialog04",
     "GUIDialog04_CancelMessageBoxText",
     {"GUIDialog04_MessageBoxCancelButton", nullptr},
     "g_pMainWnd.PopDialog(GUIDialog04);GUIDialog04_MessageBoxCancelButton.SetVisible(false);%s",
     ShowKind::Push},
    {"GUIDialog06",
     "GUIDialog06_MessageBoxText",
     {"GUIDialog06_MessageBoxYesButton", "GUIDialog06_MessageBoxNoButton"},
     "GUIDialog06.setVisible(false);GUIDialog06_MessageBoxYesButton.SetVisible(false);"
     "GUIDialog06_MessageBoxNoButton.SetVisible(false);%s",
     ShowKind::Front},
    {"GUIDialog07",
     "GUIDialog07_CancelMessageBoxText",
     {"GUIDialog07_MessageBoxCancelButton", nullptr},
     "GUIDialog07.setVisible(false);GUIDialog07_MessageBoxCancelButton.SetVisible(false);%s",
     ShowKind::Front},
    {"GUIDialog08",
     "GUIDialog08_MessageBoxText",
     {"GUIDialog08_MessageBoxOkButton", nullptr},
     "GUIDialog08.setVisible(false);GUIDialog08_MessageBoxOkButton.SetVisible(false);%s",
     ShowKind::Visible},
};

enum BoxRow
{
    BoxOk,
    BoxYesNo,
    BoxRevive,
    BoxCancel,
    BoxConfirm,
    BoxCancelWindow,
    BoxOkLess
};

// The row's script with its "%s" replaced by the caller's script, sized to fit it whole.
std::string ButtonScript(const char* pattern, const char* script)
{
    std::string text(pattern);
    const std::size_t at = text.find("%s");
    text.replace(at, 2, script ? script : "");
    return text;
}

CUIControlBase* NamedControl(const char* name)
{
    if (!name || !*name)
        return nullptr;
    return CUIControlBase::AsControl(LookupObject(name));
}

const char* Interned(const std::string& text)
{
    return gStringTable->Intern(text.c_str(), true);
}

// Resource cursors are made once per id and kept for the process (they are never destroyed).
std::map<RHXu16, Platform::CursorHandle>& ResourceCursors()
{
    static std::map<RHXu16, Platform::CursorHandle> cursors;
    return cursors;
}

// A cursor resource of the program: "Data/Cursor/Resources/<id>.png" (the animated ones hold
// their first frame).
Platform::CursorHandle LoadResourceCursor(RHXu16 id)
{
    auto& cache = ResourceCursors();
    auto found = cache.find(id);
    if (found != cache.end())
        return found->second;
    Platform::CursorHandle cursor = nullptr;
    char path[64];
    std::snprintf(path, sizeof path, "Data/Cursor/Resources/%u.png", unsigned(id));
    if (gResourceManager)
    {
        CStreamGuard stream(gResourceManager->OpenStream(path));
        CGraphicImage image;
        if (stream && image.readPNG(*stream.Get()) && image.getFormat() == RGBA)
            cursor = Platform::GetDisplay().CreateColorCursor(image.getBits(), RHXi32(image.getWidth()),
                                                              RHXi32(image.getHeight()), 0, 0);
    }
    if (cursor)
        cache[id] = cursor;
    return cursor;
}

bool EndsLikeBmp(const std::string& name)
{
    const std::size_t n = name.size();
    auto at = [&](std::size_t back, char lower)
    { return n >= back && (name[n - back] == lower || name[n - back] == lower - 32); };
    return at(1, 'p') || at(2, 'm') || at(3, 'b');
}
} // namespace

// ---- Message boxes ----

void CUIMainWnd::ShowBox(int rowIndex, const char* text, const char* const* scripts)
{
    const MessageBoxRow& row = kBoxes[rowIndex];
    CUIControlBase* dialog = NamedControl(row.dialog);
    CUITextLabel* label = dynamic_cast<CUITextLabel*>(NamedControl(row.text));
    CUIControlBase* buttons[2] = {NamedControl(row.buttons[0]),
                                  row.buttons[1] ? NamedControl(row.buttons[1]) : nullptr};
    const bool complete = dialog && label && buttons[0] && (!row.buttons[1] || buttons[1]);
    if (!complete)
    {
        Con::warn("Warning! System message box error, display failed.");
        return;
    }
    const char* shown = text ? text : "";
    label->AssignText(shown, RHXu32(std::strlen(shown)));
    for (int i = 0; i < 2; ++i)
    {
        if (!buttons[i])
            continue;
        buttons[i]->ApplyVisible(true);
        const char* script = scripts[i];
        if (rowIndex == BoxRevive && i == 0 && script && std::strcmp(script, kNoItemScript) == 0)
            buttons[i]->SetCommand(script);
        else
            buttons[i]->SetCommand(ButtonScript(row.script, script).c_str());
    }
    switch (row.show)
    {
    case ShowKind::Push:
        PushDialogControl(dialog, 0);
        break;
    case ShowKind::Front:
        dialog->ApplyVisible(true);
        if (CUIControlBase* parent = dialog->GetParentControl())
            parent->MoveBefore(dialog, nullptr);
        break;
    case ShowKind::Visible:
        dialog->ApplyVisible(true);
        break;
    }
}

void CUIMainWnd::ShowOkDialog(const char* text, const char* okScript)
{
    const char* scripts[2] = {okScript, nullptr};
    ShowBox(BoxOk, text, scripts);
}
void CUIMainWnd::ShowYesNoDialog(const char* text, const char* yesScript, const char* noScript)
{
    const char* scripts[2] = {yesScript, noScript};
    ShowBox(BoxYesNo, text, scripts);
}
void CUIMainWnd::ShowReviveDialog(const char* text, const char* yesScript, const char* noScript)
{
    const char* scripts[2] = {yesScript, noScript};
    ShowBox(BoxRevive, text, scripts);
}
void CUIMainWnd::ShowCancelDialog(const char* text, const char* cancelScript)
{
    const char* scripts[2] = {cancelScript, nullptr};
    ShowBox(BoxCancel, text, scripts);
}
void CUIMainWnd::ShowConfirmWindow(const char* text, const char* yesScript, const char* noScript)
{
    const char* scripts[2] = {yesScript, noScript};
    ShowBox(BoxConfirm, text, scripts);
}
void CUIMainWnd::ShowCancelWindow(const char* text, const char* cancelScript)
{
    const char* scripts[2] = {cancelScript, nullptr};
    ShowBox(BoxCancelWindow, text, scripts);
}
void CUIMainWnd::ShowOkLessWindow(const char* text, const char* yesScript)
{
    const char* scripts[2] = {yesScript, nullptr};
    ShowBox(BoxOkLess, text, scripts);
}

void CUIMainWnd::CloseMessageBoxes()
{
    for (const char* name : {"GUIDialog02_death", "GUIDialog01", "GUIDialog02"})
        if (CUIControlBase* dialog = NamedControl(name))
            PopDialogControl(dialog);
    for (const char* name : {"GUIDialog08", "GUIDialog06"})
        if (CUIControlBase* dialog = NamedControl(name))
            dialog->ApplyVisible(false);
}

void CUIMainWnd::CloseYesNoDialog()
{
    if (CUIControlBase* dialog = NamedControl("GUIDialog02"))
        PopDialogControl(dialog);
}

// ---- Hardware cursor ----

void CUIMainWnd::SetCursorImage(const char* nameText, bool fromResources)
{
    Platform::CDisplay& display = Platform::GetDisplay();
    const std::string name = nameText ? nameText : "";
    if (name == m_currentCursorName && m_cursorHandle && m_cursorHandle == display.GetShownCursor())
        return;
    if (name.empty())
        return;
    m_currentCursorName = name;
    if (m_cursorHandle && m_cursorFromImage)
        display.DestroyCursor(m_cursorHandle);
    m_cursorHandle = nullptr;

    char path[kCursorPathSize];
    std::snprintf(path, sizeof path, "Data/Cursor/%s", name.c_str());

    if (!EndsLikeBmp(name))
    {
        m_cursorFromImage = false;
        const RHXu16 id = static_cast<RHXu16>(std::atoi(name.c_str()));
        m_cursorHandle = LoadResourceCursor(id);
        display.ShowCursor(m_cursorHandle);
        return;
    }
    m_cursorFromImage = true;

    static std::unique_ptr<CGraphicImage> scratch;
    if (!scratch)
        scratch = std::make_unique<CGraphicImage>();
    std::vector<RHXu8> pixels;
    RHXi32 width = 0, height = 0;
    if (fromResources)
    {
        if (!gResourceManager)
            return;
        CStreamGuard stream(gResourceManager->OpenStream(path));
        if (!stream)
            return;
        if (!scratch->readBMP(*stream.Get()) || scratch->getFormat() != RGBA)
            return;
        const RHXu32 depth = VideoState.currentMode.bitDepth;
        const RHXi32 iw = RHXi32(scratch->getWidth()), ih = RHXi32(scratch->getHeight());
        if (depth == 16)
        {
            // A cursor of the image's own size.
            width = iw;
            height = ih;
            pixels.assign(scratch->getBits(), scratch->getBits() + std::size_t(iw) * ih * 4);
        }
        else if (depth == 24 || depth == 32)
        {
            const RHXi32 modeWidth = RHXi32(VideoState.currentMode.width);
            const RHXi32 modeHeight = RHXi32(VideoState.currentMode.height);
            width = modeWidth < 1024 ? RHXi32(RHXf32(modeWidth) / 32.0f + 0.55f) : 32;
            height = modeHeight < 768 ? RHXi32(RHXf32(modeHeight) / 24.0f + 0.55f) : 32;
            if (width <= 0 || height <= 0 || iw <= 0 || ih <= 0)
                return;
            // The image's top-left 32 x 32 pixels stretched onto the cursor size (outside the
            // image: transparent).
            pixels.assign(std::size_t(width) * height * 4, 0);
            for (RHXi32 y = 0; y < height; ++y)
                for (RHXi32 x = 0; x < width; ++x)
                {
                    const RHXi32 sx = x * 32 / width, sy = y * 32 / height;
                    if (sx >= iw || sy >= ih)
                        continue;
                    std::memcpy(&pixels[(std::size_t(y) * width + x) * 4], scratch->getAddress(sx, sy), 4);
                }
        }
        else
            return;
    }
    else
    {
        // Straight from disk (no caller asks for this).
        CGraphicImage image;
        CFileStream file;
        if (!file.Open(path, CFileStream::ModeRead) || !image.readBMP(file) || image.getFormat() != RGBA)
            return;
        width = RHXi32(image.getWidth());
        height = RHXi32(image.getHeight());
        pixels.assign(image.getBits(), image.getBits() + std::size_t(width) * height * 4);
    }
    m_cursorHandle = display.CreateColorCursor(pixels.data(), width, height, 0, 0);
    display.ShowCursor(m_cursorHandle);
}

void CUIMainWnd::ReleaseCursors()
{
    Platform::CDisplay& display = Platform::GetDisplay();
    if (m_cursorHandle && m_cursorFromImage)
        display.DestroyCursor(m_cursorHandle);
    m_cursorHandle = nullptr;
    for (auto& [id, cursor] : ResourceCursors())
        display.DestroyCursor(cursor);
    ResourceCursors().clear();
}

CPoint2I CUIMainWnd::GetBGPostCentre()
{
    CPoint2I centre{0, 0};
    GetBGPostCentre("GUIWindow01_BGPost", centre.x, centre.y);
    return centre;
}

bool CUIMainWnd::GetBGPostCentre(const char* controlName, RHXi32& x, RHXi32& y)
{
    CUIControlBase* post = NamedControl(controlName);
    if (!post)
        return false;
    // The locked mouse needs a true client position: the parents' offsets count.
    const CPoint2I centre = post->LocalToGlobal({post->GetExtent().x / 2, post->GetExtent().y / 2});
    x = centre.x;
    y = centre.y;
    return true;
}

// ---- Text tables ----

UITextTable& CUIMainWnd::MapNameTable()
{
    static UITextTable table;
    return table;
}

UITextTable& CUIMainWnd::HelpInfoTable()
{
    static UITextTable table;
    return table;
}

bool CUIMainWnd::LoadTextTable(UITextTable& table, const char* path)
{
    if (!gResourceManager || !path)
        return false;
    CStreamGuard stream(gResourceManager->OpenStream(path));
    if (!stream)
        return false;
    ReadTextTable(table, *stream.Get(), path);
    return true;
}

void CUIMainWnd::ReadTextTable(UITextTable& table, CStream& in, const char* path)
{
    CStream* stream = &in;
    RHXu32 count = 0;
    if (!stream->ReadUInt32(count))
    {
        Con::warn("%s: the text table has no record count", path);
        return;
    }
    std::vector<char> key(kMaxKeyLength + 1), value(kMaxValueLength + 1);
    for (RHXu32 i = 0; i < count; ++i)
    {
        RHXu32 keyLength = 0, valueLength = 0;
        bool ok =
            stream->ReadUInt32(keyLength) && keyLength <= kMaxKeyLength && stream->ReadExact(keyLength, key.data());
        ok = ok && stream->ReadUInt32(valueLength) && valueLength <= kMaxValueLength &&
             stream->ReadExact(valueLength, value.data());
        if (!ok)
        {
            Con::warn("%s: text table record %u is damaged; %u records kept", path, i, i);
            break;
        }
        key[keyLength] = 0;
        value[valueLength] = 0;
        // A text ends at its first NUL byte; the first value of a key stays.
        table.emplace(std::string(key.data()), std::string(value.data()));
    }
}

std::string CUIMainWnd::LookupMapNameById(RHXi32 id)
{
    const auto found = MapNameTable().find(std::to_string(id));
    return found == MapNameTable().end() ? std::string() : found->second;
}

const char* CUIMainWnd::LookupMapNameByIdText(const char* idText)
{
    const std::string id = idText ? idText : "";
    const std::string key = id.size() < 4 ? std::string("0") : id.substr(id.size() - 4);
    const auto found = MapNameTable().find(key);
    return Interned(found == MapNameTable().end() ? std::string(kUnknownArea) : found->second);
}

const char* CUIMainWnd::LookupMapIdByName(const char* name)
{
    for (const auto& [key, value] : MapNameTable())
        if (name && value == name)
            return Interned(key);
    return Interned("");
}

const char* CUIMainWnd::LookupHelpInfo(const char* titleText)
{
    const std::string title = titleText ? titleText : "";
    for (const auto& [key, value] : HelpInfoTable())
    {
        std::size_t n = std::min(title.size(), key.size());
        if (n > 2)
            n -= 2;
        if (title.compare(0, n, key, 0, n) == 0)
            return Interned(value);
    }
    return Interned(kUnknownArea);
}

// ---- Script interface ----

namespace
{
CUIMainWnd* Canvas()
{
    return CUIMainWnd::Instance();
}

bool TruthText(const char* text)
{
    return strcasecmp(text, "true") == 0 || Con::readInt(text) != 0;
}

void ScriptRenderFront(CObjectBase*, RHXi32, const char** argv)
{
    if (CUIMainWnd* c = Canvas())
        c->m_renderFront = TruthText(argv[2]);
}
void ScriptSetContent(CObjectBase*, RHXi32, const char** argv)
{
    CUIMainWnd* c = Canvas();
    if (!c)
        return;
    if (!*argv[2])
        c->SetContentControl(nullptr);
    else if (CUIControlBase* control = NamedControl(argv[2]))
        c->SetContentControl(control);
}
RHXi32 ScriptGetContent(CObjectBase* o, RHXi32, const char**)
{
    CUIControlBase* self = CUIControlBase::AsControl(o);
    CUIControlBase* content = self && self->Count() ? self->ChildAt(0) : nullptr;
    return content ? content->GetId() : -1;
}
void ScriptPushDialog(CObjectBase*, RHXi32 argc, const char** argv)
{
    CUIMainWnd* c = Canvas();
    CUIControlBase* control = NamedControl(argv[2]);
    if (c && control)
        c->PushDialogControl(control, argc > 3 ? Con::readInt(argv[3]) : 0);
}
void ScriptPopDialog(CObjectBase*, RHXi32 argc, const char** argv)
{
    CUIMainWnd* c = Canvas();
    if (!c)
        return;
    if (argc > 2)
    {
        if (CUIControlBase* control = NamedControl(argv[2]))
            c->PopDialogControl(control);
    }
    else
        c->PopDialogLayer(0);
}
void ScriptPopLayer(CObjectBase*, RHXi32 argc, const char** argv)
{
    if (CUIMainWnd* c = Canvas())
        c->PopDialogLayer(argc > 2 ? Con::readInt(argv[2]) : 0);
}
void ScriptCursorOn(CObjectBase*, RHXi32, const char**)
{
    if (CUIMainWnd* c = Canvas())
        c->SetCursorOn(true);
}
void ScriptCursorOff(CObjectBase*, RHXi32, const char**)
{
    if (CUIMainWnd* c = Canvas())
        c->SetCursorOn(false);
}
void ScriptSetCursor(CObjectBase*, RHXi32, const char** argv)
{
    CUIMainWnd* c = Canvas();
    if (!c)
        return;
    if (!*argv[2])
        c->m_cursorObject = nullptr;
    else if (CUICursor* cursor = dynamic_cast<CUICursor*>(LookupObject(argv[2])))
        c->m_cursorObject = cursor;
}
void ScriptHideCursor(CObjectBase*, RHXi32, const char**)
{
    if (CUIMainWnd* c = Canvas())
        c->m_showCursor = false;
}
void ScriptSetShowCursor(CObjectBase*, RHXi32, const char**)
{
    if (CUIMainWnd* c = Canvas())
        c->m_showCursor = true;
}
void ScriptRepaint(CObjectBase*, RHXi32, const char**)
{
    if (CUIMainWnd* c = Canvas())
        c->RepaintNow();
}
void ScriptReset(CObjectBase*, RHXi32, const char**)
{
    if (CUIMainWnd* c = Canvas())
        c->InvalidateAll();
}
bool ScriptIsCursorOn(CObjectBase*, RHXi32, const char**)
{
    CUIMainWnd* c = Canvas();
    return c && c->IsCursorOn();
}
const char* ScriptGetCursorPosition(CObjectBase*, RHXi32, const char**)
{
    static char text[64];
    CUIMainWnd* c = Canvas();
    const CPoint2F p = c ? c->GetCursorPosition() : CPoint2F{0, 0};
    std::snprintf(text, sizeof text, "%d %d", RHXi32(p.x), RHXi32(p.y));
    return text;
}
void ScriptSetCursorPosition(CObjectBase*, RHXi32 argc, const char** argv)
{
    CUIMainWnd* c = Canvas();
    if (!c)
        return;
    int x = 0, y = 0;
    if (argc > 3)
    {
        x = Con::readInt(argv[2]);
        y = Con::readInt(argv[3]);
    }
    else
        std::sscanf(argv[2], "%d %d", &x, &y);
    c->SetCursorPosition({RHXf32(x), RHXf32(y)});
}
void Fade(bool fadeIn, RHXi32 argc, const char** argv)
{
    CUIMainWnd* c = Canvas();
    if (!c)
        return;
    const RHXi32 speed = argc > 2 ? Con::readInt(argv[2]) : 1;
    RHXu32 colour = 0;
    if (argc > 5)
        colour = (RHXu32(Con::readInt(argv[3])) & 0xFF) | ((RHXu32(Con::readInt(argv[4])) & 0xFF) << 8) |
                 ((RHXu32(Con::readInt(argv[5])) & 0xFF) << 16);
    c->SetFade(fadeIn, speed, colour);
}
void ScriptFadeIn(CObjectBase*, RHXi32 argc, const char** argv)
{
    Fade(true, argc, argv);
}
void ScriptFadeOut(CObjectBase*, RHXi32 argc, const char** argv)
{
    Fade(false, argc, argv);
}
void ScriptClearCursorObj(CObjectBase* o, RHXi32, const char**)
{
    if (CUIMainWnd* self = dynamic_cast<CUIMainWnd*>(o))
        self->ClearMouseOverControl();
}
void ScriptSetLastMouseOn(CObjectBase* o, RHXi32, const char** argv)
{
    if (CUIMainWnd* self = dynamic_cast<CUIMainWnd*>(o))
        self->SetMouseOverControl(NamedControl(argv[2]));
}
void ScriptMessageBoxYesNo(CObjectBase*, RHXi32, const char** argv)
{
    if (CUIMainWnd* c = Canvas())
        c->ShowYesNoDialog(argv[2], argv[3], argv[4]);
}
void ScriptMessageBoxCancel(CObjectBase*, RHXi32, const char** argv)
{
    if (CUIMainWnd* c = Canvas())
        c->ShowCancelDialog(argv[2], argv[3]);
}
void ScriptMessageBoxOKLess(CObjectBase*, RHXi32, const char** argv)
{
    if (CUIMainWnd* c = Canvas())
        c->ShowOkLessWindow(argv[2], argv[3]);
}

void ScriptSetCursorEx(CObjectBase*, RHXi32, const char** argv)
{
    if (CUIMainWnd* c = Canvas())
        c->SetCursorImage(argv[1], true);
}
const char* ScriptIDChangeMapName(CObjectBase*, RHXi32, const char** argv)
{
    const auto found = CUIMainWnd::MapNameTable().find(argv[1]);
    return Interned(found == CUIMainWnd::MapNameTable().end() ? std::string() : found->second);
}
} // namespace

// The usage texts of the three message-box methods (each line ended by a line feed).
extern const char* const kMessageBoxYesNoUsage =
    "CUIMainWnd::MessageBoxYesNo(%text, %yes_callback, %no_callback)\n"
    "Appear 'Yes/No' system message. \n"
    "Parameter: \n"
    " %text \xa8\x43 text in dialogue box. \n"
    "%yes_callback \xa8\x43 when player click Yes, relevant order. \n"
    "%no_callback \xa8\x43 when player click No, relevant order. \n"
    "Direction: \n"
    "After user click Yes or No, the window will be closed automatically without being reset in %yes_callback or "
    "%no_callback. \n";
extern const char* const kMessageBoxCancelUsage =
    "CUIMainWnd::MessageBoxCancel(%text, %cancel_callback)\n"
    "Appear 'Yes/No' system message. \n"
    "Parameter: \n"
    " %text \xa8\x43 text in dialogue box. \n"
    "%cancel_callback \xa8\x43 After user click No, relevant order. \n"
    "Direction: \n"
    "After user click No, window will be closed automatically without being reset in %cancel_callback. \n";
extern const char* const kMessageBoxOKLessUsage =
    "CUIMainWnd::MessageBoxOKLess(%text, %yes_callback)\n"
    "Appear 'Yes/No' system message. \n"
    "Parameter: \n"
    " %text \xa8\x43 text in dialogue box. \n"
    "%yes_callback \xa8\x43 when player click Yes, relevant order. \n"
    "Direction: \n"
    "After user click Yes or No, window will be closed automatically without being reset in %yes_callback or "
    "%no_callback. \n";

void CUIMainWnd::InitScriptMethods()
{
    Con::addVoidMethod(kClass, "renderFront", ScriptRenderFront, "canvas.renderFront(bool)", 3, 3);
    Con::addVoidMethod(kClass, "setContent", ScriptSetContent, "canvas.setContent(ctrl)", 3, 3);
    Con::addIntMethod(kClass, "getContent", ScriptGetContent, "canvas.getContent()", 2, 2);
    Con::addVoidMethod(kClass, "pushDialog", ScriptPushDialog, "canvas.pushDialog(ctrl)", 3, 4);
    Con::addVoidMethod(kClass, "popDialog", ScriptPopDialog, "canvas.popDialog(<ctrl>)", 2, 3);
    Con::addVoidMethod(kClass, "popLayer", ScriptPopLayer, "canvas.popLayer(<RHXi32>)", 2, 3);
    Con::addVoidMethod(kClass, "cursorOn", ScriptCursorOn, "canvas.cursorOn()", 2, 2);
    Con::addVoidMethod(kClass, "cursorOff", ScriptCursorOff, "canvas.cursorOff()", 2, 2);
    Con::addVoidMethod(kClass, "SetCursor", ScriptSetCursor, "canvas.SetCursor(cursor)", 3, 3);
    Con::addVoidMethod(kClass, "hideCursor", ScriptHideCursor, "canvas.hideCursor()", 2, 2);
    Con::addVoidMethod(kClass, "SetShowCursor", ScriptSetShowCursor, "canvas.SetShowCursor()", 2, 2);
    Con::addVoidMethod(kClass, "repaint", ScriptRepaint, "canvas.repaint()", 2, 2);
    Con::addVoidMethod(kClass, "reset", ScriptReset, "canvas.reset()", 2, 2);
    Con::addBoolMethod(kClass, "isCursorOn", ScriptIsCursorOn, "canvas.isCursorOn()", 2, 2);
    Con::addStringMethod(kClass, "GetCursorPosition", ScriptGetCursorPosition, "canvas.GetCursorPosition()", 2, 2);
    Con::addVoidMethod(kClass, "SetCursorPosition", ScriptSetCursorPosition, "canvas.SetCursorPosition(pos)", 3, 4);
    Con::addVoidMethod(kClass, "FadeIn", ScriptFadeIn, "g_pMainWnd.FadeIn([speed, [r, g, b]])", 2, 6);
    Con::addVoidMethod(kClass, "FadeOut", ScriptFadeOut, "g_pMainWnd.FadeOut([speed, [r, g, b]])", 2, 6);
    Con::addVoidMethod(kClass, "ClearCusrorObj", ScriptClearCursorObj, "g_pMainWnd.ClearCursorObj()", 2, 2);
    Con::addVoidMethod(kClass, "SetLastMouseOn", ScriptSetLastMouseOn, "g_pMainWnd.SetLastMouseOn(ctrl)", 3, 3);
    Con::addVoidMethod(kClass, "MessageBoxYesNo", ScriptMessageBoxYesNo, kMessageBoxYesNoUsage, 5, 5);
    Con::addVoidMethod(kClass, "MessageBoxCancel", ScriptMessageBoxCancel, kMessageBoxCancelUsage, 4, 4);
    Con::addVoidMethod(kClass, "MessageBoxOKLess", ScriptMessageBoxOKLess, kMessageBoxOKLessUsage, 4, 4);
}

void CUIMainWnd::RegisterScriptFunctions()
{
    Con::addVoidFunction("SetCursorEx", ScriptSetCursorEx, "SetCursorEx(cursorFilename)", 2, 2);
    Con::addStringFunction("IDChangeMapName", ScriptIDChangeMapName, "IDChangeMapName(%ID)", 2, 2);
}
