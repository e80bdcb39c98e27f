// Under Xvfb (the ClientLoginXvfb test, run through xvfb-run): the real client on a copy of the
// sample content shows the login screen in a real window. Its window is read back from the X
// server and held against a golden image; text typed and clicks made with xdotool reach the
// account field, the check box and the buttons; no click reports a missing function or object;
// the quit button ends the client with status 0, and the saved settings hold the $Config::
// variables only, a script-made one and the remembered account among them. With the stand-in
// account server (zevpeers) on the account port: logging in as sample/sample shows the character
// selection with both sample characters, and entering the world, with no map server listening,
// ends on the loading screen's honest message and back at the selection. With the stand-in map
// server (zevmap) as well, entering the world loads "Sample Plain" and its ghosts arrive.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "Common/FileStream.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "PeerProcess.h"
#include "SampleContent.h"
#include "TempDir.h"

// Last: Xlib defines names such as Status and None as macros.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
// Where the login screen's script puts its controls, in window coordinates (Client/ui/login.spt).
constexpr int kWindowX = 337, kWindowY = 259, kWindowW = 350, kWindowH = 250;
// The ground a few steps ahead of the player in the world view (the play view's middle column).
constexpr int kGroundAheadX = 512, kGroundAheadY = 330;
constexpr int kGroundRightX = 700, kGroundRightY = 360;
constexpr int kAccountX = kWindowX + 170, kAccountY = kWindowY + 58;
constexpr int kRememberX = kWindowX + 127, kRememberY = kWindowY + 132;
constexpr int kLoginX = kWindowX + 110, kLoginY = kWindowY + 195;
constexpr int kQuitX = kWindowX + 240, kQuitY = kWindowY + 195;
constexpr int kBoxX = 312, kBoxY = 530; // the message box
constexpr int kBoxOkX = kBoxX + 200, kBoxOkY = kBoxY + 120;
constexpr int kPasswordX = kWindowX + 170, kPasswordY = kWindowY + 96;
constexpr int kSelectX = 312, kSelectY = 200, kSelectW = 400, kSelectH = 330; // GUILogin04
constexpr int kEnterX = kSelectX + 75, kEnterY = kSelectY + 291;
// The selected character's mech in the selection window, with room for what it holds.
constexpr int kSelectMechX = 180, kSelectMechY = 120, kSelectMechW = 90, kSelectMechH = 80;
constexpr int kCreateX = kSelectX + 325, kCreateY = kSelectY + 291;             // the selection's create button
constexpr int kNewNameX = kSelectX + 220, kNewNameY = kSelectY + 58;            // GUILogin05's name field
constexpr int kChatInputX = 8 + 200, kChatInputY = 520 + 222;                   // the chat screen's input
constexpr int kOptionsMusicX = 612 + 16 + 134, kOptionsMusicY = 120 + 322 + 10; // Client/ui/options.spt
// The box of the fourth check box, "Show legion names" (a stored choice).
constexpr int kOptionsLegionNamesX = 612 + 16 + 7, kOptionsLegionNamesY = 120 + 36 + 3 * 20 + 10;
// The options window's title (276 x 20) and music slider (268 x 20); the key-setting window's
// title (336 x 20) and the second key button of its first row (90 x 20) (Client/ui/hotkeys.spt).
constexpr int kOptionsTitleX = 612 + 12, kOptionsTitleY = 120 + 8;
constexpr int kOptionsSliderX = 612 + 16, kOptionsSliderY = 120 + 322;
constexpr int kKeysTitleX = 300 + 12, kKeysTitleY = 120 + 8;
constexpr int kKeyButtonX = 300 + 258, kKeyButtonY = 120 + 36;
constexpr int kDeleteX = kSelectX + 200, kDeleteY = kSelectY + 291;                // the selection's delete button
constexpr int kDeletePasswordX = kSelectX + 220, kDeletePasswordY = kSelectY + 92; // GUILogin06's field
constexpr int kQuestionYesX = 312 + 110, kQuestionNoX = 312 + 290, kQuestionY = 300 + 120; // GUIDialog02

std::string Capture(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    pclose(pipe);
    return out;
}

// The client as a child process: commands written to its console, everything it prints kept.
class ClientProcess
{
  public:
    bool Start(const std::string& folder)
    {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0)
            return false;
        m_pid = ::fork();
        if (m_pid == 0)
        {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::dup2(out[1], 2);
            ::close(in[1]);
            ::close(out[0]);
            if (::chdir(folder.c_str()) != 0)
                ::_exit(126);
            ::setenv("SDL_VIDEODRIVER", "x11", 1);
            // Mesa and X11 keep a few allocations to the end.
            ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
            ::execl(ZEV_CLIENT_PROGRAM, ZEV_CLIENT_PROGRAM, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        m_in = in[1];
        m_out = out[0];
        ::fcntl(m_out, F_SETFL, O_NONBLOCK);
        return m_pid > 0;
    }

    ~ClientProcess()
    {
        if (m_pid > 0 && m_status < 0)
        {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_in >= 0)
            ::close(m_in);
        if (m_out >= 0)
            ::close(m_out);
    }

    void Type(const std::string& line) { EXPECT_EQ(::write(m_in, line.data(), line.size()), ssize_t(line.size())); }
    void Signal(int signal) { EXPECT_EQ(::kill(m_pid, signal), 0); }

    const std::string& Output()
    {
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(m_out, buffer, sizeof buffer)) > 0)
            m_output.append(buffer, size_t(n));
        return m_output;
    }

    // The exit status once the client has ended within the time, else -1.
    int Wait(int ms)
    {
        for (int waited = 0; m_status < 0 && waited < ms; waited += 20)
        {
            Output();
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid)
                m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            else
                ::usleep(20000);
        }
        Output();
        return m_status;
    }

  private:
    pid_t m_pid = -1;
    int m_in = -1, m_out = -1;
    int m_status = -1;
    std::string m_output;
};

// A rectangle of the window as the X server shows it, as RGB bytes.
struct Shot
{
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* At(int x, int y) const { return &rgb[size_t(y * width + x) * 3]; }
};

// X errors of a read (a window not viewable yet, or being resized) are remembered, not fatal: the
// read fails and the caller reads again.
int gXErrors = 0;
int CountXError(Display*, XErrorEvent*)
{
    ++gXErrors;
    return 0;
}

bool GrabOnce(Display* display, Window window, int x, int y, int w, int h, Shot& shot)
{
    XSetErrorHandler(CountXError);
    gXErrors = 0;
    XSync(display, False);
    XImage* image = XGetImage(display, window, x, y, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
    XSync(display, False);
    if (!image || gXErrors != 0)
    {
        if (image)
            XDestroyImage(image);
        return false;
    }
    shot.width = w;
    shot.height = h;
    shot.rgb.resize(size_t(w * h) * 3);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
        {
            const unsigned long pixel = XGetPixel(image, i, j);
            unsigned char* p = &shot.rgb[size_t(j * w + i) * 3];
            p[0] = (pixel >> 16) & 0xFF;
            p[1] = (pixel >> 8) & 0xFF;
            p[2] = pixel & 0xFF;
        }
    XDestroyImage(image);
    return true;
}

// A read, tried again for up to two seconds while the server refuses it.
bool Grab(Display* display, Window window, int x, int y, int w, int h, Shot& shot)
{
    for (int attempt = 0; attempt < 20; ++attempt)
    {
        if (GrabOnce(display, window, x, y, w, h, shot))
            return true;
        ::usleep(100000);
    }
    return false;
}

bool Near(const unsigned char* p, unsigned rgb, int tolerance)
{
    return std::abs(p[0] - int((rgb >> 16) & 0xFF)) <= tolerance &&
           std::abs(p[1] - int((rgb >> 8) & 0xFF)) <= tolerance && std::abs(p[2] - int(rgb & 0xFF)) <= tolerance;
}

// A window's title bar along the top of the shot: the active title's colour, or the inactive one's
// while another control has the focus.
bool HasTitleBar(const Shot& shot)
{
    const unsigned char* p = shot.At(shot.width / 2, 1);
    return Near(p, 0x4A78C0, 24) || Near(p, 0x8A96A8, 24);
}

// Pixels of a shot that are dark (text on the white field, on the light client area).
int DarkPixels(const Shot& shot)
{
    int dark = 0;
    for (int j = 0; j < shot.height; ++j)
        for (int i = 0; i < shot.width; ++i)
            dark += shot.At(i, j)[0] < 100 && shot.At(i, j)[1] < 100 && shot.At(i, j)[2] < 100;
    return dark;
}

// Pixels of a shot whose colour matches.
template <class Match> int CountPixels(const Shot& shot, Match match)
{
    int n = 0;
    for (int j = 0; j < shot.height; ++j)
        for (int i = 0; i < shot.width; ++i)
        {
            const unsigned char* p = shot.At(i, j);
            n += match(p[0], p[1], p[2]) ? 1 : 0;
        }
    return n;
}

// The white of the play screen's texts.
bool White(int r, int g, int b)
{
    return r > 200 && g > 200 && b > 200;
}

// Pixels of a shot that are plainly green (the sample scene stone, characters and mech).
int GreenPixels(const Shot& shot)
{
    int green = 0;
    for (int j = 0; j < shot.height; ++j)
        for (int i = 0; i < shot.width; ++i)
        {
            const unsigned char* p = shot.At(i, j);
            green += p[1] > p[0] + 30 && p[1] > p[2] + 30;
        }
    return green;
}

bool ReadPng(const std::string& path, Shot& shot)
{
    CFileStream file;
    CGraphicImage image;
    if (!file.Open(path.c_str(), CFileStream::ModeRead) || !image.readPNG(file))
        return false;
    shot.width = int(image.getWidth());
    shot.height = int(image.getHeight());
    shot.rgb.resize(size_t(shot.width * shot.height) * 3);
    for (int j = 0; j < shot.height; ++j)
        for (int i = 0; i < shot.width; ++i)
        {
            CColorI c;
            image.getColor(RHXu32(i), RHXu32(j), c);
            unsigned char* p = &shot.rgb[size_t(j * shot.width + i) * 3];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
    return true;
}

bool WritePng(const std::string& path, const Shot& shot)
{
    CGraphicImage image(RHXu32(shot.width), RHXu32(shot.height), false, RGBA);
    for (int j = 0; j < shot.height; ++j)
        for (int i = 0; i < shot.width; ++i)
        {
            const unsigned char* p = shot.At(i, j);
            image.setColor(RHXu32(i), RHXu32(j), CColorI{p[0], p[1], p[2], 255});
        }
    CFileStream file;
    return file.Open(path.c_str(), CFileStream::ModeWrite) && image.writePNG(file);
}

// The golden frame of the terrain: the ground in front of the player at the spawn point, below the
// shortcut bar and between the chat window and the message lines.
constexpr int kGroundX = 452, kGroundY = 520, kGroundW = 168, kGroundH = 240;

// How many pixels differ from the golden image by more than the tolerance in some channel.
int Differing(const Shot& shot, const Shot& golden, int tolerance)
{
    if (shot.width != golden.width || shot.height != golden.height)
        return shot.width * shot.height;
    int differing = 0;
    for (int j = 0; j < shot.height; ++j)
        for (int i = 0; i < shot.width; ++i)
            for (int c = 0; c < 3; ++c)
                if (std::abs(shot.At(i, j)[c] - golden.At(i, j)[c]) > tolerance)
                {
                    ++differing;
                    break;
                }
    return differing;
}

void Click(const std::string& window, int x, int y)
{
    const std::string command = "xdotool mousemove --window " + window + " " + std::to_string(x) + " " +
                                std::to_string(y) + " sleep 0.1 click 1 sleep 0.2";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

void RightClick(const std::string& window, int x, int y)
{
    const std::string command = "xdotool mousemove --window " + window + " " + std::to_string(x) + " " +
                                std::to_string(y) + " sleep 0.1 click 3 sleep 0.2";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

void MiddleClick(const std::string& window, int x, int y)
{
    const std::string command = "xdotool mousemove --window " + window + " " + std::to_string(x) + " " +
                                std::to_string(y) + " sleep 0.1 click 2 sleep 0.2";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Keys to the focused window: "type --delay 40 TEXT" or "key NAME ...".
bool Keys(const std::string& window, const std::string& keys)
{
    const std::string command = "xdotool windowfocus --sync " + window + " " + keys;
    return std::system(command.c_str()) == 0;
}

// Asks the window to close as a window manager's close button does (WM_DELETE_WINDOW).
void RequestClose(Display* display, Window window)
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// Reads a rectangle of the window every 100 ms until ready holds for it, at most tries times.
template <class Ready>
bool WaitForShot(Display* display, Window window, int x, int y, int w, int h, Shot& shot, int tries, Ready ready)
{
    for (int i = 0; i < tries; ++i)
    {
        if (Grab(display, window, x, y, w, h, shot) && ready(shot))
            return true;
        ::usleep(100000);
    }
    return false;
}

// The client's window on the X server, once the login window is drawn (its title bar shows the
// active title's colour).
struct ClientWindow
{
    std::string id;
    Display* display = nullptr;
    Window window = 0;

    ~ClientWindow() { Close(); }
    void Close()
    {
        if (display)
            XCloseDisplay(display);
        display = nullptr;
    }
    // Finds the window, opens the display and waits for the login window; false with the reason
    // in failure.
    bool Open(Shot& login, std::string& failure)
    {
        const std::string ids = Capture("timeout 60 xdotool search --sync --name 'ZEV  Version' 2>/dev/null");
        if (ids.empty())
        {
            failure = "no client window";
            return false;
        }
        id = ids.substr(0, ids.find('\n'));
        display = XOpenDisplay(nullptr);
        if (!display)
        {
            failure = "no display";
            return false;
        }
        window = Window(std::strtoul(id.c_str(), nullptr, 10));
        if (!WaitForShot(display, window, kWindowX, kWindowY, kWindowW, kWindowH, login, 300,
                         [](const Shot& s) { return Near(s.At(kWindowW / 2, 1), 0x4A78C0, 24); }))
        {
            failure = "the login window was not drawn";
            return false;
        }
        return true;
    }
};

// Starts the client on content and waits for its login window (drawn into login).
void StartClient(ClientProcess& client, ClientWindow& shown, Shot& login, const std::string& content)
{
    ASSERT_TRUE(client.Start(content));
    std::string failure;
    ASSERT_TRUE(shown.Open(login, failure)) << failure << "\n" << client.Output();
}

// Asks the client at its console for the value of an expression (below).
std::string Ask(ClientProcess& client, const std::string& tag, const std::string& expression, int ms);

TEST(ClientLoginXvfb, DISABLED_theLoginScreenShowsTakesInputAndQuits)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through xvfb-run";
    TempDir dir;
    const std::string content = CopySampleContent(dir);

    ClientProcess client;
    ClientWindow shown;
    Shot login;
    ASSERT_NO_FATAL_FAILURE(StartClient(client, shown, login, content));
    const std::string& window = shown.id;
    Display* display = shown.display;
    const Window xwindow = shown.window;
    ::usleep(300000); // one more frame for the texts
    ASSERT_TRUE(Grab(display, xwindow, kWindowX, kWindowY, kWindowW, kWindowH, login));
    if (const char* keep = std::getenv("ZEV_KEEP_LOGIN_SHOT"))
    {
        EXPECT_TRUE(WritePng(keep, login));
    }
    Shot golden;
    ASSERT_TRUE(ReadPng(std::string(ZEV_SOURCE_DIR) + "/tests/Client/golden/LoginWindow.png", golden));
    // Frame, fields, box, buttons and their texts; a little room for the font's smoothing.
    EXPECT_LE(Differing(login, golden, 16), kWindowW * kWindowH / 100)
        << "set ZEV_KEEP_LOGIN_SHOT=/some/file.png to see what was shown";

    // The login scene's standing stone shows left of the login window once its first hundred
    // frames are drawn.
    Shot scene;
    EXPECT_TRUE(
        WaitForShot(display, xwindow, 0, 300, 300, 468, scene, 600, [](const Shot& s) { return GreenPixels(s) > 300; }))
        << client.Output();

    // The news panel under the login window reads the announcement help file and draws it: white
    // text on the panel's dark blue.
    EXPECT_EQ(Ask(client, "NEWS", "strstr(LoginNews_Text.getText(), \"Welcome to Sample Plain.\")", 5000), "0");
    Shot news;
    ASSERT_TRUE(Grab(display, xwindow, 345, 526, 334, 64, news));
    int white = 0;
    for (int j = 0; j < news.height; ++j)
        for (int i = 0; i < news.width; ++i)
            white += news.At(i, j)[0] > 200 && news.At(i, j)[1] > 200 && news.At(i, j)[2] > 200;
    EXPECT_GT(white, 100) << "the announcement's text on the news panel";

    // Typed text shows in the account field.
    Shot field;
    ASSERT_TRUE(Grab(display, xwindow, kAccountX - 45, kAccountY - 10, 190, 20, field));
    const int darkBefore = DarkPixels(field);
    Click(window, kAccountX, kAccountY);
    ASSERT_TRUE(Keys(window, "type --delay 40 sample"));
    EXPECT_TRUE(WaitForShot(display, xwindow, kAccountX - 45, kAccountY - 10, 190, 20, field, 50,
                            [&](const Shot& s) { return DarkPixels(s) > darkBefore + 20; }))
        << client.Output();

    // Remember the account, press log in with no password: the message box shows the error.
    Click(window, kRememberX, kRememberY);
    Click(window, kLoginX, kLoginY);
    Shot box;
    EXPECT_TRUE(WaitForShot(display, xwindow, kBoxX, kBoxY, 400, 150, box, 50,
                            [](const Shot& s) { return HasTitleBar(s) && DarkPixels(s) > 50; }))
        << client.Output();
    Click(window, kBoxOkX, kBoxOkY);
    EXPECT_TRUE(
        WaitForShot(display, xwindow, kBoxX, kBoxY, 400, 150, box, 50, [](const Shot& s) { return !HasTitleBar(s); }))
        << client.Output();

    // A setting made by script at the console, and one outside the group.
    client.Type("$Config::MadeByTest = 42; $NotConfig::Made = 7;\n");
    // Lines piped together run in their order.
    client.Type("$Piped = \"a\";\n$Piped = $Piped @ \"b\";\n$Piped = $Piped @ \"c\";\n");
    EXPECT_EQ(Ask(client, "PIPED", "$Piped", 5000), "abc");
    // A punctuation key binds by its character (the keyboard layout was read) and its press
    // reaches the bound function.
    client.Type("function TestEquals(%v) { if (%v) $TestEquals++; }"
                "new CActionMap(TestKeys); TestKeys.bind(keyboard, \"=\", TestEquals); TestKeys.push();\n");
    EXPECT_EQ(Ask(client, "BOUND", "TestKeys.getBinding(TestEquals)", 5000), "keyboard\t=");
    Click(window, 100, 100); // off the form: no text field has the focus
    ASSERT_TRUE(Keys(window, "key equal"));
    EXPECT_EQ(Ask(client, "PRESSED", "$TestEquals", 5000), "1");
    client.Type("TestKeys.pop();\n");
    ::usleep(300000);
    Click(window, kQuitX, kQuitY);
    shown.Close();
    EXPECT_EQ(client.Wait(60000), 0) << client.Output();
    const std::string output = client.Output();
    for (const char* missing : {"Unable to find function", "Unable to find object", "Unable to instantiate"})
        EXPECT_EQ(output.find(missing), std::string::npos) << output;
    // The sample item tables load at start-up without a box or a warning.
    for (const char* item : {"not find!", "ItemRepository:", "LuckyStarData:"})
        EXPECT_EQ(output.find(item), std::string::npos) << output;
    // The sound system started (silent without a device), its tables loaded and the buttons'
    // sounds played without a failure.
    EXPECT_EQ(output.find("FMOD Error!"), std::string::npos) << output;

    std::ifstream file(content + "/Config/Game.cfg");
    ASSERT_TRUE(file.good()) << output;
    std::string line;
    bool made = false, account = false;
    while (std::getline(file, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        EXPECT_EQ(line.rfind("$Config::", 0), 0u) << line;
        made = made || line == "$Config::MadeByTest = 42;";
        account = account || line == "$Config::AccountName = \"sample\";";
    }
    EXPECT_TRUE(made);
    EXPECT_TRUE(account);
}

// Asks the client at its console for a line "<tag>[...]" and waits until one shows; the text
// between the brackets, or "" when none came within the time.
std::string Ask(ClientProcess& client, const std::string& tag, const std::string& expression, int ms)
{
    const std::string marker = tag + "[";
    // The question is typed again only every two seconds: a client slowed down (a loaded machine,
    // a sanitizer build) reads its console once a frame, and a flood of questions would only
    // queue up behind each other. The wait is three times the one asked for, which a quick answer
    // never uses.
    constexpr int kRetypeMs = 2000;
    constexpr int kPollMs = 100;
    const int limit = ms * 3;
    // Only an answer printed after this question counts (tags are reused by the polling loops).
    const size_t from = client.Output().size();
    for (int waited = 0; waited < limit; waited += kPollMs)
    {
        // Warnings reach the client's output; the marker is joined by the script so that the
        // typed line itself never holds it.
        if (waited % kRetypeMs == 0)
            client.Type("warn(\"" + tag + "\" @ \"[\" @ " + expression + " @ \"]\");\n");
        ::usleep(kPollMs * 1000);
        const std::string& out = client.Output();
        const size_t at = out.rfind(marker);
        if (at != std::string::npos && at >= from)
        {
            const size_t end = out.find("]\n", at);
            if (end != std::string::npos)
                return out.substr(at + marker.size(), end - at - marker.size());
        }
    }
    return "";
}

// Asks until the answer holds the wanted text; the last answer.
std::string AskUntil(ClientProcess& client, const std::string& tag, const std::string& expression,
                     const std::string& wanted, int ms)
{
    // The wait is measured on the clock: an answer can come at once or take seconds.
    const auto now = []
    {
        timespec t{};
        ::clock_gettime(CLOCK_MONOTONIC, &t);
        return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    };
    const long long start = now();
    std::string answer;
    for (int round = 0;; ++round)
    {
        answer = Ask(client, tag + std::to_string(round), expression, 5000);
        if (answer.find(wanted) != std::string::npos || now() - start >= ms)
            break;
        ::usleep(500000);
    }
    return answer;
}

// Types an account and its password into the login fields and checks that both arrived whole.
void TypeLogin(ClientProcess& client, const std::string& window, const std::string& account,
               const std::string& password)
{
    Click(window, kAccountX, kAccountY);
    ASSERT_TRUE(Keys(window, "type --delay 40 " + account));
    Click(window, kPasswordX, kPasswordY);
    ASSERT_TRUE(Keys(window, "type --delay 40 " + password));
    EXPECT_EQ(Ask(client, "TYPED", "LoginAccountEdit.getValue() @ \"/\" @ LoginPasswordEdit.getValue()", 5000),
              account + "/" + password);
}

void TypeSampleLogin(ClientProcess& client, const std::string& window)
{
    TypeLogin(client, window, "sample", "sample");
}

TEST(ClientLoginXvfb, DISABLED_loggingInListsCreatesACharacterAndTheMapServerIsMissing)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through xvfb-run";
    TempDir dir;
    const std::string content = CopySampleContent(dir);

    // The stand-in servers on ports the system picks; the client's server list names that port.
    // Nothing answers at the scenario's map port: no map server exists yet.
    PeerProcess peers;
    ASSERT_TRUE(peers.Start(ZEV_PEERS_PROGRAM, {"--scenario", content + "/Config/PeerScenario.ini"})) << peers.Error();
    ListAccountServer(content, peers.AccountPort());

    ClientProcess client;
    ClientWindow shown;
    Shot shot;
    ASSERT_NO_FATAL_FAILURE(StartClient(client, shown, shot, content));
    const std::string& window = shown.id;
    Display* display = shown.display;
    const Window xwindow = shown.window;

    // The selection window is not shown before the login.
    ASSERT_TRUE(Grab(display, xwindow, kSelectX, kSelectY, kSelectW, kSelectH, shot));
    EXPECT_FALSE(HasTitleBar(shot));

    // An account and a password that both hold an "r": every letter is typed, the first "r" at
    // the end of a field too.
    ASSERT_NO_FATAL_FAILURE(TypeLogin(client, window, "ranger", "river"));
    // Return in the password field logs in (the field's every key must not: the whole password
    // arrived above).
    ASSERT_TRUE(Keys(window, "key Return"));

    // Both characters in their slots, the first selected with its level and map.
    const std::string slots =
        AskUntil(client, "SLOTS",
                 "GUILogin04_Button_selchar1.getText() @ \"|\" @ "
                 "GUILogin04_Button_selchar2.getText() @ \"|\" @ "
                 "GUILogin04_Button_selchar3.getText() @ \"|\" @ GUILogin04_PlayerName.getText() @ "
                 "\"|\" @ GUILogin04_LevelName.getText() @ \"|\" @ GUILogin04_MapName.getText()",
                 "Fern", 20000);
    ASSERT_EQ(slots, "Rook\tLV 7|Fern\tLV 2||Rook|7|Sample Plain") << client.Output();
    EXPECT_EQ(Ask(client, "COUNT", "GamePlay::GetPlayerCharacterCount()", 5000), "2");

    // The window shows, with its texts drawn.
    EXPECT_TRUE(WaitForShot(display, xwindow, kSelectX, kSelectY, kSelectW, kSelectH, shot, 50,
                            [](const Shot& s) { return HasTitleBar(s) && DarkPixels(s) > 200; }))
        << client.Output();
    // The selected character is drawn in the window, as a player and as a mech.
    EXPECT_TRUE(WaitForShot(display, xwindow, kSelectX, kSelectY, kSelectW, kSelectH, shot, 200,
                            [](const Shot& s) { return GreenPixels(s) > 100; }))
        << client.Output();

    // Creation: a taken name is refused by the server and the window stays; a new one is accepted
    // and the selection shows it, selected, in the third slot.
    Click(window, kCreateX, kCreateY);
    EXPECT_EQ(Ask(client, "CREATING", "GUILogin05.IsVisible() @ GUILogin04.IsVisible()", 5000), "10");
    // The creation window shows the new character's model.
    EXPECT_TRUE(WaitForShot(display, xwindow, kSelectX, kSelectY, kSelectW, 200, shot, 200,
                            [](const Shot& s) { return GreenPixels(s) > 50; }))
        << client.Output();
    Click(window, kNewNameX, kNewNameY);
    ASSERT_TRUE(Keys(window, "type --delay 40 Aster"));
    // Typed characters come as text events; Return only after they all arrived.
    EXPECT_EQ(Ask(client, "TAKENNAME", "GUILogin05_NameEdit.getValue()", 5000), "Aster");
    ASSERT_TRUE(Keys(window, "key Return"));
    const std::string refused =
        AskUntil(client, "REFUSED", "GUIDialog08_MessageBoxText.getText()", "name exists", 20000);
    EXPECT_NE(refused.find("This character name exists, please input another one."), std::string::npos)
        << client.Output();
    EXPECT_EQ(Ask(client, "AFTERREFUSAL", "GamePlay::GetPlayerCharacterCount() @ GUILogin05.IsVisible()", 5000), "21");
    Click(window, kNewNameX, kNewNameY);
    ASSERT_TRUE(Keys(window, "key BackSpace BackSpace BackSpace BackSpace BackSpace"));
    ASSERT_TRUE(Keys(window, "type --delay 40 Cedar"));
    EXPECT_EQ(Ask(client, "NEWNAME", "GUILogin05_NameEdit.getValue()", 5000), "Cedar");
    ASSERT_TRUE(Keys(window, "key Return"));
    const std::string created =
        AskUntil(client, "CREATED",
                 "GUILogin04_Button_selchar3.getText() @ \"|\" @ GUILogin04_PlayerName.getText() @ "
                 "\"|\" @ GUILogin04_LevelName.getText() @ \"|\" @ GUILogin04_MapName.getText() @ "
                 "\"|\" @ GUILogin05.IsVisible() @ GUILogin04.IsVisible()",
                 "Cedar", 20000);
    EXPECT_EQ(created, "Cedar\tLV 1|Cedar|1|Sample Plain|01") << client.Output();
    EXPECT_EQ(Ask(client, "COUNT3", "GamePlay::GetPlayerCharacterCount()", 5000), "3");

    // Deletion of the new character: a wrong delete password is refused with the server's text and
    // the window stays; the right one removes it, and the selection shows two characters again.
    Click(window, kDeleteX, kDeleteY);
    EXPECT_EQ(Ask(client, "DELETING",
                  "GUILogin06.IsVisible() @ GUILogin04.IsVisible() @ \"|\" @ "
                  "GUILogin06_Question.getText()",
                  5000),
              "10|Delete Cedar? Type the delete password.");
    Click(window, kDeletePasswordX, kDeletePasswordY);
    ASSERT_TRUE(Keys(window, "type --delay 40 rover"));
    EXPECT_EQ(Ask(client, "WRONGDELETE", "GUILogin06_PasswordEdit.getValue()", 5000), "rover");
    ASSERT_TRUE(Keys(window, "key Return"));
    std::string wrong;
    for (int waited = 0; waited < 20000; waited += 500)
    {
        wrong = Ask(client, "DELETEREFUSED" + std::to_string(waited),
                    "GUIDialog08_MessageBoxText.getText() @ \"|\" @ "
                    "GamePlay::GetPlayerCharacterCount() @ GUILogin06.IsVisible()",
                    5000);
        if (wrong.rfind("Deleting the character...", 0) != 0)
            break;
    }
    // The server's reason shows; the character and the window stay.
    EXPECT_NE(wrong.rfind("Deleting the character...", 0), 0u) << wrong << client.Output();
    EXPECT_GT(wrong.size(), 4u) << wrong;
    EXPECT_EQ(wrong.substr(wrong.size() - 3), "|31") << wrong;
    Click(window, kDeletePasswordX, kDeletePasswordY);
    ASSERT_TRUE(Keys(window, "type --delay 40 remover"));
    EXPECT_EQ(Ask(client, "DELETEPASSWORD", "GUILogin06_PasswordEdit.getValue()", 5000), "remover");
    ASSERT_TRUE(Keys(window, "key Return"));
    const std::string deleted =
        AskUntil(client, "DELETED",
                 "GUIDialog08_MessageBoxText.getText() @ \"|\" @ "
                 "GamePlay::GetPlayerCharacterCount() @ GUILogin06.IsVisible() @ "
                 "GUILogin04.IsVisible() @ \"|\" @ GUILogin04_Button_selchar3.getText() @ \"|\" @ "
                 "GUILogin04_PlayerName.getText()",
                 "deleted", 20000);
    EXPECT_EQ(deleted, "The character was deleted.|201||Rook") << client.Output();

    // Entering the world: the loading window, then, with no map server answering, the message and
    // the selection again.
    Click(window, kEnterX, kEnterY);
    EXPECT_EQ(Ask(client, "LOADING", "LoadingText.getText()", 5000), "Entering the world as Rook...");
    const std::string message =
        AskUntil(client, "MESSAGE", "GUIDialog08_MessageBoxText.getText()", "map server did not answer", 40000);
    EXPECT_NE(message.find("The map server did not answer"), std::string::npos) << client.Output();
    EXPECT_EQ(Ask(client, "STATE", "$Account::State", 5000), "select");

    // Closing the window asks first: "No" keeps the client, "Yes" ends it.
    RequestClose(display, xwindow);
    EXPECT_EQ(AskUntil(client, "QUESTION",
                       "GUIDialog02_MessageBoxSureButton.IsVisible() @ "
                       "GUIDialog02_MessageBoxCancelButton.IsVisible()",
                       "11", 10000),
              "11")
        << client.Output();
    EXPECT_NE(Ask(client, "QUESTIONTEXT", "GUIDialog02_MessageBoxText.getText()", 5000), "");
    Click(window, kQuestionNoX, kQuestionY);
    EXPECT_EQ(Ask(client, "ANSWEREDNO", "GUIDialog02_MessageBoxSureButton.IsVisible()", 5000), "0");
    EXPECT_EQ(client.Wait(500), -1) << "still running after No";
    RequestClose(display, xwindow);
    EXPECT_EQ(AskUntil(client, "QUESTION2", "GUIDialog02_MessageBoxSureButton.IsVisible()", "1", 10000), "1");
    Click(window, kQuestionYesX, kQuestionY);
    shown.Close();
    EXPECT_EQ(client.Wait(60000), 0) << client.Output();
    const std::string output = client.Output();
    for (const char* missing :
         {"Unable to find function", "Unable to find object", "Unable to instantiate", "message box error"})
        EXPECT_EQ(output.find(missing), std::string::npos) << output;
    EXPECT_EQ(peers.Stop(), 0);
}
} // namespace

// With the stand-in map server too: entering the world as Aster shows the loading window, the map
// server lets the character in, its LoadScene notice loads "Sample Plain" and hides the loading
// window, the datablock, the ghost-always NPC, terrain block, sky, sun, sun flare and lights, the
// monster ghost and the player's own ghost arrive and are drawn, a chat line comes back from the chat
// server; quitting sends the disconnect and ends the client with status 0.
TEST(ClientMapXvfb, DISABLED_enteringTheWorldLoadsSamplePlainWithItsGhosts)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through xvfb-run";
    TempDir dir;
    const std::string content = CopySampleContent(dir);
    const std::string scenario = content + "/Config/PeerScenario.ini";
    PeerProcess map;
    // The world test runs with the weather on (the rain and the storm); the run command keeps the
    // map dry.
    ASSERT_TRUE(map.Start(ZEV_MAP_PROGRAM, {"--scenario", scenario, "--weather", "1"})) << map.Error();
    PeerProcess peers;
    ASSERT_TRUE(peers.Start(ZEV_PEERS_PROGRAM, {"--scenario", scenario, "--map-port", std::to_string(map.MapPort())}))
        << peers.Error();
    ListAccountServer(content, peers.AccountPort());

    ClientProcess client;
    ClientWindow shown;
    Shot shot;
    ASSERT_NO_FATAL_FAILURE(StartClient(client, shown, shot, content));
    const std::string& window = shown.id;
    Display* display = shown.display;
    const Window xwindow = shown.window;

    ASSERT_NO_FATAL_FAILURE(TypeSampleLogin(client, window));
    ASSERT_TRUE(Keys(window, "key Return"));
    ASSERT_EQ(AskUntil(client, "SLOTS", "GUILogin04_PlayerName.getText()", "Aster", 20000), "Aster") << client.Output();
    EXPECT_TRUE(WaitForShot(display, xwindow, kSelectX, kSelectY, kSelectW, kSelectH, shot, 50,
                            [](const Shot& s) { return HasTitleBar(s); }));
    // Aster's record holds the sample blade in its right-hand entry: the selection's mech carries
    // its magenta edge at its right side (the mech stands in the window's box below), and nothing
    // else in the window has that colour.
    const auto magenta = [](const Shot& s, bool atTheMech)
    {
        int count = 0;
        for (int j = 0; j < s.height; ++j)
            for (int i = 0; i < s.width; ++i)
            {
                const unsigned char* p = s.At(i, j);
                const bool inBox = i >= kSelectMechX && i < kSelectMechX + kSelectMechW && j >= kSelectMechY &&
                                   j < kSelectMechY + kSelectMechH;
                count += inBox == atTheMech && p[0] > p[1] + 80 && p[2] > p[1] + 40;
            }
        return count;
    };
    EXPECT_TRUE(WaitForShot(display, xwindow, kSelectX, kSelectY, kSelectW, kSelectH, shot, 100,
                            [&](const Shot& s) { return magenta(s, true) > 20; }))
        << magenta(shot, true) << " magenta pixels at the mech; set ZEV_KEEP_SELECTION_SHOT=/some/file.png to see them";
    EXPECT_EQ(magenta(shot, false), 0);
    if (const char* keep = std::getenv("ZEV_KEEP_SELECTION_SHOT"))
    {
        EXPECT_TRUE(WritePng(keep, shot));
    }

    Click(window, kEnterX, kEnterY);
    EXPECT_EQ(Ask(client, "LOADING", "LoadingText.getText()", 5000), "Entering the world as Aster...");
    EXPECT_EQ(AskUntil(client, "STATE", "$Account::State", "world", 20000), "world") << client.Output();
    EXPECT_EQ(Ask(client, "SCENE",
                  "LoadingWindow.IsVisible() @ GUILogin04.IsVisible() @ \"|\" @ $CurrentMissionName @ \"|\" @ "
                  "WorldMapText.getText()",
                  5000),
              "00|SamplePlain|Sample Plain");
    // The mission's scene lighting ran on entry and is over, and the world is drawn.
    EXPECT_EQ(Ask(client, "LIGHTING",
                  "isSceneLightingActive() @ \"|\" @ $Client::MissionFile @ \"|\" @ $CSceneLighting::lightingProgress",
                  5000),
              "0|Data/Missions/SamplePlain.mis|0");
    EXPECT_EQ(Ask(client, "DATABLOCK", "1000.getClassName()", 5000), "MissionMarkerData");
    // The NPC, the terrain block, the sky, the sun, its flare, the lights, the client object list,
    // the mission area, the spawn circle, the pond, the two area triggers, the chimney smoke,
    // the hut, the rain and the storm come as ghost-always objects, the monster and the player's own ghost with
    // normal ghosting; the player's ghost becomes the connection's control object; the windmill and
    // the gate come last. The classes of the connection's twenty-four objects: the
    // datablock, then the ghosts as created.
    // They are asked for in parts: a console line holds at most 511 characters.
    const auto classes = [](int from, int to)
    {
        std::string names;
        for (int i = from; i < to; ++i)
            names += (i > from ? " @ \" \" @ " : "") + std::string("ServerConnection.getObject(") + std::to_string(i) +
                     ").getClassName()";
        return names;
    };
    // (The monster, the player and the wolf's remains come last, once ghosting is under way: four
    // parts then, the last ones with two-digit indexes.)
    EXPECT_EQ(AskUntil(client, "GHOSTS", "ServerConnection.getCount()", "24", 20000), "24") << client.Output();
    const std::string ghosts =
        Ask(client, "EARLIER", classes(0, 7), 5000) + " " + Ask(client, "MIDDLE", classes(7, 14), 5000) + " " +
        Ask(client, "LATER", classes(14, 19), 5000) + " " + Ask(client, "LAST", classes(19, 24), 5000);
    EXPECT_NE(ghosts.find("CNpcObject"), std::string::npos) << ghosts;
    EXPECT_NE(ghosts.find("CMonsterObject"), std::string::npos) << ghosts;
    EXPECT_EQ(AskUntil(client, "CONTROL", "ServerConnection.GetControlObject().getClassName()", "Player", 20000),
              "Player");
    // The quest window is the quest view, which reaches the player now: opened (the command of F6)
    // it counts the accepted quests, none yet, and its query page lists the quest Elder Rowan gives
    // on Sample Plain under "Mainline" (tree item 1 + map 1001 x 100000); then it closes again.
    EXPECT_EQ(Ask(client, "QUESTVIEW", "GUIWindow24.getClassName()", 5000), "CUIMissionView");
    client.Type("ToggleQuestLog(); GUIWindow24.UpdateMissionQuery(100100001);\n");
    EXPECT_EQ(Ask(client, "QUESTLOG",
                  "GUIWindow24_MissionNum.getText() @ \"|\" @ GUIWindow24_query_Label.rowCount() @ \"|\" @ "
                  "GUIWindow24_query_Label.getRowTextById(1001)",
                  5000),
              "0/20|1|[1] Wolves of the Plain");
    client.Type("ToggleQuestLog();\n");
    // The trade window's money edit: locking holds the typed 300 to the player's money (none on
    // Sample Plain) and writes it back; the legion window's name check takes a hyphenated name and
    // refuses two words; the legion window stays closed until it is asked for.
    client.Type("GUIWindow20_TextEditMoney.setValue(300); LockTrade();\n");
    EXPECT_EQ(Ask(client, "TRADEMONEY",
                  "GUIWindow20_TextEditMoney.getValue() @ \"|\" @ CheckFactionName(\"Wolf-Pack\") @ "
                  "CheckFactionName(\"two words\") @ GUIWindowLegion.IsVisible()",
                  5000),
              "0|020");
    // The sun flare and the two placed lights beyond the crates come as ghost-always objects; the
    // lights found their datablocks in the light table and joined the lights of each frame, beside
    // the sun.
    EXPECT_NE(ghosts.find("CSunLight"), std::string::npos) << ghosts;
    const std::size_t lamp = ghosts.find("qlLightObject");
    EXPECT_NE(lamp, std::string::npos) << ghosts;
    EXPECT_NE(ghosts.find("qlLightObject", lamp + 1), std::string::npos) << ghosts;
    EXPECT_EQ(AskUntil(client, "LIGHTSET", "LightSet.getCount()", "3", 20000), "3");
    // The mission area and the spawn circle come as ghost-always objects too; the area is Sample
    // Plain's.
    EXPECT_NE(ghosts.find("CMissionArea"), std::string::npos) << ghosts;
    EXPECT_NE(ghosts.find("CSpawnCircle"), std::string::npos) << ghosts;
    client.Type(
        "function zevTestArea() { for (%i = 0; %i < ServerConnection.getCount(); %i++) {"
        " %o = ServerConnection.getObject(%i); if (%o.getClassName() $= \"CMissionArea\") return %o.getArea(); }"
        " return \"none\"; }\n");
    EXPECT_EQ(Ask(client, "AREA", "zevTestArea()", 5000), "-512 -512 1024 1024");
    // The connection's group owns the received datablock and the twenty-three ghosts: the terrain block
    // came as a ghost-always object too, loaded Sample Plain's terrain file and became the client
    // scene's terrain; the sky and the sun came the same way, and the sky's distances are now the
    // scene's fog settings; the pond's water block came the same way too.
    EXPECT_EQ(Ask(client, "COUNT", "ServerConnection.getCount()", 5000), "24");
    // The windmill turns its sails (an animated static actor) and the gate at the west edge is a
    // transporter.
    EXPECT_NE(ghosts.find("CAnimatedStaticActor"), std::string::npos) << ghosts;
    EXPECT_NE(ghosts.find("CTransporterObject"), std::string::npos) << ghosts;
    // The hut loaded its ".dif" (the server's CRC matched, else the connection would have failed)
    // and answers for its one detail level.
    EXPECT_NE(ghosts.find("CInteriorInstance"), std::string::npos) << ghosts;
    client.Type("function zevTestHut() { for (%i = 0; %i < ServerConnection.getCount(); %i++) {"
                " %o = ServerConnection.getObject(%i); if (%o.getClassName() $= \"CInteriorInstance\")"
                " return %o.getNumDetailLevels(); } return \"none\"; }\n");
    EXPECT_EQ(Ask(client, "HUT", "zevTestHut()", 5000), "1");
    // The plain's two area triggers came as ghost-always objects and found their areas in the
    // client's area table; Aster stands on the meadow, so its trigger holds her.
    client.Type("function zevTestTriggers() { %t = \"\"; for (%i = 0; %i < ServerConnection.getCount(); %i++) {"
                " %o = ServerConnection.getObject(%i); if (%o.getClassName() $= \"CTriggerObjectForArea\")"
                " %t = %t @ %o.DataName @ \":\" @ %o.getNumObjects() @ \" \"; } return %t; }\n");
    EXPECT_EQ(AskUntil(client, "TRIGGERS", "zevTestTriggers()", "PlainMeadow:1 PlainPond:0 ", 20000),
              "PlainMeadow:1 PlainPond:0 ");
    // The smoke node found its datablocks in the particle repository: it emits from its place.
    EXPECT_NE(ghosts.find("ParticleEmitterNode"), std::string::npos) << ghosts;
    // The rain found its datablock in the precipitation table read at start-up (a name the table
    // lacked would have ended the connection) and falls with the settings the stand-in sent.
    client.Type("function zevTestRain() { for (%i = 0; %i < ServerConnection.getCount(); %i++) {"
                " %o = ServerConnection.getObject(%i); if (%o.getClassName() $= \"Precipitation\")"
                " return %o.DataName @ \":\" @ %o.numDrops @ \":\" @ %o.boxWidth; } return \"none\"; }\n");
    EXPECT_EQ(Ask(client, "RAIN", "zevTestRain()", 5000), "LightRain:600:50");
    // The lightning storm came as a ghost-always object at the place the stand-in gave it (its
    // strikes fall far from the view, so the colours checked below stay the scene's own).
    client.Type("function zevTestStorm() { for (%i = 0; %i < ServerConnection.getCount(); %i++) {"
                " %o = ServerConnection.getObject(%i); if (%o.getClassName() $= \"CLightningObject\")"
                " return %o.position @ \":\" @ %o.strikesPerMinute; } return \"none\"; }\n");
    EXPECT_EQ(Ask(client, "STORM", "zevTestStorm()", 5000), "380 380 120:0");
    // The crate came as a ghost-always object after the server's network path table: its
    // datablock names path 1 of that table, a loop of four markers behind the player, and the
    // client moves it round the loop on its own, so two looks at it a moment apart find it at two
    // places on the loop.
    EXPECT_NE(ghosts.find("CDynamicObject"), std::string::npos) << ghosts;
    client.Type("function zevTestCrate() { for (%i = 0; %i < ServerConnection.getCount(); %i++) {"
                " %o = ServerConnection.getObject(%i); if (%o.getClassName() $= \"CDynamicObject\")"
                " return %o.position; } return \"none\"; }\n");
    const auto onLoop = [](const std::string& at)
    {
        float x = 0, y = 0, z = 0;
        return std::sscanf(at.c_str(), "%f %f %f", &x, &y, &z) == 3 && x >= -10.01f && x <= -1.99f && y >= -40.01f &&
               y <= -31.99f && std::fabs(z) < 0.01f;
    };
    const std::string crateFirst = Ask(client, "CRATE", "zevTestCrate()", 5000);
    EXPECT_TRUE(onLoop(crateFirst)) << crateFirst;
    std::string crateLater = crateFirst;
    for (int look = 0; look < 20 && crateLater == crateFirst; ++look)
        crateLater = Ask(client, "CRATE" + std::to_string(look), "zevTestCrate()", 5000);
    EXPECT_NE(crateLater, crateFirst);
    EXPECT_TRUE(onLoop(crateLater)) << crateLater;
    // The client object list came the same way: its crates are drawn with the figures below.
    EXPECT_NE(ghosts.find("ClientObjectManager"), std::string::npos) << ghosts;
    EXPECT_NE(ghosts.find("CWaterObject"), std::string::npos) << ghosts;
    EXPECT_NE(ghosts.find("CTerrainObject"), std::string::npos) << ghosts;
    EXPECT_NE(ghosts.find("CSkyObject"), std::string::npos) << ghosts;
    EXPECT_NE(ghosts.find("CSunObject"), std::string::npos) << ghosts;
    // The selection window has gone from the screen.
    EXPECT_TRUE(WaitForShot(display, xwindow, kSelectX, kSelectY, kSelectW, kSelectH, shot, 50,
                            [](const Shot& s) { return !HasTitleBar(s); }));

    // The chat screen shows with the world: a typed line keeps every "r" (the text edit's
    // reply-whisper key is not armed in the chat input), Return hands it over and empties the input.
    // The chat connection opened with the player's own ghost (its start named map 1001, which the
    // stand-in chat server checks): "/3" names the team channel, which a player without a team
    // does not have, and the chat's notice shows in the chat display; "/2" switches to the map
    // channel and the stand-in chat server echoes the next line back into the display.
    // The chat's welcome may already be shown: the lines are counted from here.
    EXPECT_EQ(Ask(client, "CHAT", "ChatWindow.IsVisible()", 5000), "1");
    const int before = std::atoi(Ask(client, "LINES", "UiChatTextDisplay.GetNodeCount()", 5000).c_str());
    Click(window, kChatInputX, kChatInputY);
    ASSERT_TRUE(Keys(window, "type --delay 40 /3"));
    ASSERT_TRUE(Keys(window, "key Return"));
    EXPECT_EQ(AskUntil(client, "NOTICE", "UiChatTextDisplay.GetNodeCount()", std::to_string(before + 1), 10000),
              std::to_string(before + 1))
        << client.Output();
    ASSERT_TRUE(Keys(window, "type --delay 40 /2"));
    ASSERT_TRUE(Keys(window, "key Return"));
    ASSERT_TRUE(Keys(window, "type --delay 40 'hear her'"));
    EXPECT_EQ(Ask(client, "CHATTYPED", "ChatInput.getValue()", 5000), "hear her");
    ASSERT_TRUE(Keys(window, "key Return"));
    EXPECT_EQ(Ask(client, "CHATSENT", "ChatInput.getValue() @ \"|\" @ $isreplaymiliao", 5000), "|1");
    EXPECT_EQ(
        AskUntil(client, "CHATLOG", "$Chat::LastLine @ \"|\" @ UiChatTextDisplay.GetNodeCount()", "hear her", 20000),
        "2\tAster\thear her|" + std::to_string(before + 2))
        << client.Output();
    // Once the control object was set the map server sent the player's three skills of Data/spell.dat
    // and put them on the shortcut bar: the client read both events whole and kept the connection.
    EXPECT_EQ(client.Output().find("Invalid packet in"), std::string::npos) << client.Output();
    EXPECT_EQ(client.Output().find("SpellRepository:"), std::string::npos) << client.Output();
    // The client object list read every section of Sample Plain's list: each has its reader.
    EXPECT_EQ(client.Output().find("ClientObjectManager:"), std::string::npos) << client.Output();
    // Both lines are drawn in the display (its lines are light on the dark window).
    Shot chat;
    ASSERT_TRUE(Grab(display, xwindow, 14, 524, 428, 44, chat));
    int light = 0;
    for (int y = 0; y < 44; ++y)
        for (int x = 0; x < 428; ++x)
        {
            const unsigned char* p = chat.At(x, y);
            light += p[0] > 150 && p[1] > 150 ? 1 : 0;
        }
    EXPECT_GT(light, 60) << "set ZEV_KEEP_WORLD_SHOT=/some/file.png to see the view";
    // The scene lights what it draws: the lighting models are listed and the light manager's
    // preferences are bound.
    EXPECT_EQ(Ask(client, "LIGHTMODELS",
                  "qlLightingModelCount() @ \"|\" @ qlLightingModelName(4) @ \"|\" @ "
                  "$Config::CLightManager::qlMaxBestLights",
                  5000),
              "6|QL - Near Linear (Lumivar)|10");
    // The play view draws the three figures, the crates and the torch's flare from the player's
    // camera: the player's blue one in the middle, the NPC's green one ahead on the right with the
    // crates beside it, the monster's red one far ahead on the left (each figure's texture is a
    // checker of two colours of its kind, the crates' a checker of two browns).
    // The figures are lit, so their colours are told apart by their proportions rather than by
    // their brightness.
    // (The name plates are switched off for this view, and on again after it.)
    client.Type("ShowNPCName(false); ShowOtherName(0); ShowSelfName(\"0.0\");\n");
    EXPECT_EQ(Ask(client, "NOPLATES", "$Config::ShowNPCName @ $Config::ShowOtherName @ $Config::ShowSelfName", 5000),
              "000");
    usleep(300 * 1000);
    Shot world;
    ASSERT_TRUE(Grab(display, xwindow, 0, 0, 1024, 768, world));
    client.Type("ShowNPCName(\"TRUE\"); ShowOtherName(2); ShowSelfName(true);\n");
    if (const char* keep = std::getenv("ZEV_KEEP_WORLD_SHOT"))
    {
        EXPECT_TRUE(WritePng(keep, world));
    }
    // The options window (F9): a click on its music slider sets the volume through the sound
    // page's function, which stores the choice with two decimals.
    client.Type("$Config::BackgroundAudioVolume = \"unset\";\n");
    ASSERT_TRUE(Keys(window, "key F9"));
    EXPECT_EQ(Ask(client, "OPTIONS", "GUIWindowOptions.IsVisible() @ $Config::BackgroundAudioVolume", 5000), "1unset");
    // Its title and the sliders' labels show their texts, and the sliders are awake and drawn: a
    // dark groove with the thumb's light face on it.
    EXPECT_EQ(Ask(client, "OPTIONSTEXTS",
                  "GUIWindowOptions_Title.getText() @ \"|\" @ GUIWindowOptions_BackgroundLabel.getText() @ \"|\" @ "
                  "GUIWindowOptions_Background.IsAwake() @ GUIWindowOptions_Background.IsVisible()",
                  5000),
              "Options|Music volume|11");
    Shot options;
    EXPECT_TRUE(WaitForShot(display, xwindow, kOptionsTitleX, kOptionsTitleY, 276, 20, options, 50,
                            [](const Shot& s) { return CountPixels(s, White) > 30; }))
        << "the options window's title";
    EXPECT_TRUE(WaitForShot(display, xwindow, kOptionsSliderX, kOptionsSliderY, 268, 20, options, 50,
                            [](const Shot& s)
                            {
                                const auto groove = [](int, int g, int b) { return g < 65 && b < 100; };
                                const auto thumb = [](int r, int g, int b) { return r > 150 && g > 150 && b > 150; };
                                return CountPixels(s, groove) > 268 * 20 / 2 && CountPixels(s, thumb) > 40;
                            }))
        << "the music slider";
    Click(window, kOptionsMusicX, kOptionsMusicY);
    const std::string music = Ask(client, "MUSIC", "$Config::BackgroundAudioVolume", 5000);
    EXPECT_TRUE(music.size() == 4 && music[0] == '0' && music[1] == '.' && std::isdigit(music[2]) &&
                std::isdigit(music[3]))
        << music;
    // A check box of a stored choice: its click flips the choice, which the exit writes to
    // Config/Game.cfg (checked below).
    const std::string legionNamesBefore = Ask(client, "LEGIONNAMES", "$Config::ShowFactionName", 5000);
    Click(window, kOptionsLegionNamesX, kOptionsLegionNamesY);
    std::string legionNames = legionNamesBefore;
    for (int tries = 0; tries < 20 && legionNames == legionNamesBefore; ++tries)
        legionNames = Ask(client, "LEGIONNAMESSET", "$Config::ShowFactionName", 5000);
    EXPECT_TRUE(legionNames == "0" || legionNames == "1") << legionNamesBefore << " -> " << legionNames;
    EXPECT_NE(legionNames, legionNamesBefore);
    ASSERT_TRUE(Keys(window, "key F9"));
    EXPECT_EQ(Ask(client, "OPTIONSSHUT", "GUIWindowOptions.IsVisible()", 5000), "0");
    // The key-setting window (F10): its title and its rows' action names show their texts, and the
    // key buttons are awake and drawn, each its blue image with its key (or "No Setting") in white.
    ASSERT_TRUE(Keys(window, "key F10"));
    EXPECT_EQ(Ask(client, "KEYS",
                  "GUIWindow101.IsVisible() @ \"|\" @ GUIWindow101_Title.getText() @ \"|\" @ "
                  "GUIWindow101_Action0.getText() @ \"|\" @ ShortCutButtonDefault100.IsAwake() @ "
                  "ShortCutButtonDefault100.IsVisible()",
                  5000),
              "1|Keys|Shortcut bar 1|11");
    Shot keys;
    EXPECT_TRUE(WaitForShot(display, xwindow, kKeysTitleX, kKeysTitleY, 336, 20, keys, 50,
                            [](const Shot& s) { return CountPixels(s, White) > 15; }))
        << "the key-setting window's title";
    EXPECT_TRUE(WaitForShot(display, xwindow, kKeyButtonX, kKeyButtonY, 90, 20, keys, 50,
                            [](const Shot& s)
                            {
                                const auto image = [](int r, int, int b) { return b > r + 60 && b > 140; };
                                return CountPixels(s, image) > 90 * 20 / 2 && CountPixels(s, White) > 20;
                            }))
        << "the second key button of the first action";
    ASSERT_TRUE(Keys(window, "key F10"));
    EXPECT_EQ(Ask(client, "KEYSSHUT", "GUIWindow101.IsVisible()", 5000), "0");
    auto count = [&world](int x0, int y0, int x1, int y1, auto match)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                const unsigned char* p = world.At(x, y);
                n += match(p[0], p[1], p[2]) ? 1 : 0;
            }
        return n;
    };
    // Under the sky the terrain's grass covers the ground below the horizon (near row 215, where the
    // sky's fog band meets it) and none of the sky above; the figures stand on it, lit by the sky's
    // sun. The NPC's checker is a dark grey green, its blue near its red; the grass is brighter, its
    // blue well below its red near the camera and near its red only in the fog far away.
    const auto grass = [](int r, int g, int b) { return g * 10 > r * 11 && g * 10 > b * 11 && g > 40; };
    const auto green = [](int r, int g, int b)
    { return g * 10 > r * 11 && g * 10 > b * 11 && g > 40 && g < 110 && b * 10 >= r * 9; };
    // Where to point at the NPC: the column that shows most of his checker (the crates may hide
    // part of him, stray pixels of grass or rain count little), at the middle of what it shows.
    // The mini map's square (from 440, 66, 128 pixels) shows the plain's picture and is left out.
    const auto npcPoint = [&green](const Shot& view, int x0, int& x, int& y)
    {
        std::vector<std::vector<int>> columns(1024);
        long pixels = 0;
        for (int row = 150; row < 520; ++row)
            for (int column = x0; column < 1024; ++column)
            {
                if (column >= 440 && column < 568 && row < 194)
                    continue;
                const unsigned char* p = view.At(column, row);
                if (green(p[0], p[1], p[2]))
                {
                    columns[static_cast<std::size_t>(column)].push_back(row);
                    ++pixels;
                }
            }
        std::size_t best = 0;
        for (std::size_t column = 0; column < columns.size(); ++column)
            if (columns[column].size() > columns[best].size())
                best = column;
        x = static_cast<int>(best);
        y = columns[best].empty() ? 0 : columns[best][columns[best].size() / 2];
        return pixels > 20;
    };
    // The monster's red keeps some blue; the crates' brown wood (ahead on the right, beside the
    // NPC) has little.
    const auto red = [](int r, int g, int b) { return r * 2 > g * 3 && r * 2 > b * 3 && r > 40 && b * 20 > r * 7; };
    const auto wood = [](int r, int g, int b) { return r * 2 > g * 3 && b * 10 < r * 3 && r > 50; };
    // The player's checker: blue well above its red and green.
    const auto blue = [](int r, int g, int b) { return b * 10 > r * 15 && b * 10 > g * 13 && b > 50; };
    EXPECT_GT(count(0, 230, 1024, 500, grass), 1024 * 270 / 2)
        << "set ZEV_KEEP_WORLD_SHOT=/some/file.png to see the view";
    // (Left of the inventory cells, which show the sample items; the mini map's square at the top,
    // from 440, 66, shows the plain's picture: its grass green is left out.)
    EXPECT_EQ(count(0, 50, 830, 180, grass) - count(440, 66, 568, 180, grass), 0)
        << "set ZEV_KEEP_WORLD_SHOT=/some/file.png to see the view";
    EXPECT_GT(count(520, 220, 1024, 500, green), 20) << "set ZEV_KEEP_WORLD_SHOT=/some/file.png to see the view";
    EXPECT_GT(count(0, 150, 400, 400, red), 5) << "set ZEV_KEEP_WORLD_SHOT=/some/file.png to see the view";
    EXPECT_GT(count(400, 300, 624, 520, blue), 50) << "set ZEV_KEEP_WORLD_SHOT=/some/file.png to see the view";
    // No figure stands where another belongs. A raindrop's faint streak over a crate's brown can
    // pass for the monster's red, and over dark grass for the NPC's green, for a pixel or two of one
    // frame: the drops fall elsewhere in the next, a misplaced figure would not. The fewest strays
    // of a few frames, far enough apart for a slow (sanitizer) build to draw new ones, must be
    // fewer than a figure's smallest part could show (a figure gives dozens of pixels).
    int strays = count(0, 220, 400, 400, green) + count(520, 200, 1024, 500, red);
    for (int frame = 0; frame < 5 && strays > 0; ++frame)
    {
        usleep(400 * 1000);
        Shot later;
        ASSERT_TRUE(Grab(display, xwindow, 0, 0, 1024, 768, later));
        std::swap(world, later);
        strays = std::min(strays, count(0, 220, 400, 400, green) + count(520, 200, 1024, 500, red));
        std::swap(world, later);
    }
    EXPECT_LE(strays, 3) << "set ZEV_KEEP_WORLD_SHOT=/some/file.png to see the view";
    EXPECT_GT(count(600, 220, 1024, 400, wood), 100) << "set ZEV_KEEP_WORLD_SHOT=/some/file.png to see the view";
    EXPECT_LT(count(0, 150, 400, 400, wood), 10);
    // The client object list's grass patch south-east of the crates placed its tufts once the scene
    // was lit and the list was in: their saturated green, far purer than the terrain's, fogged grass
    // or the NPC's checker, stands at the right edge of the view and nowhere over the figures or the
    // ground in front of the player.
    const auto tuft = [](int r, int g, int b) { return g * 10 > r * 22 && g > b * 3 && g > 60; };
    EXPECT_GT(count(800, 300, 1024, 440, tuft), 2000) << "set ZEV_KEEP_WORLD_SHOT=/some/file.png to see the view";
    EXPECT_LT(count(0, 220, 800, 520, tuft), 50) << "set ZEV_KEEP_WORLD_SHOT=/some/file.png to see the view";
    // The terrain in front of the player, between the figures and the chat lines, against its
    // golden frame: the blended grass with its detail grain and bumps, lit and fogged. The
    // tolerance leaves room for the sky's slow change of light. The rain's streaks and splashes
    // only brighten the ground where they fall, and fall elsewhere from frame to frame: the darkest
    // of a few frames is the ground itself.
    Shot ground;
    ASSERT_TRUE(Grab(display, xwindow, kGroundX, kGroundY, kGroundW, kGroundH, ground));
    for (int frame = 0; frame < 4; ++frame)
    {
        usleep(150 * 1000);
        Shot later;
        ASSERT_TRUE(Grab(display, xwindow, kGroundX, kGroundY, kGroundW, kGroundH, later));
        ASSERT_EQ(later.rgb.size(), ground.rgb.size());
        for (std::size_t i = 0; i < ground.rgb.size(); ++i)
            ground.rgb[i] = std::min(ground.rgb[i], later.rgb[i]);
    }
    if (const char* keep = std::getenv("ZEV_KEEP_TERRAIN_SHOT"))
    {
        EXPECT_TRUE(WritePng(keep, ground));
    }
    Shot groundGolden;
    ASSERT_TRUE(ReadPng(std::string(ZEV_SOURCE_DIR) + "/tests/Client/golden/SamplePlainTerrain.png", groundGolden));
    EXPECT_LE(Differing(ground, groundGolden, 16), kGroundW * kGroundH / 50)
        << "set ZEV_KEEP_TERRAIN_SHOT=/some/file.png to see the ground";
    // Beyond the figures the pond: its water block's surface, bluer than the fogged grass of the
    // same rows, just below the horizon in the middle of the view.
    auto meanBlue = [&world](int x0, int y0, int x1, int y1)
    {
        long sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                sum += world.At(x, y)[2];
        return double(sum) / double((x1 - x0) * (y1 - y0));
    };
    EXPECT_GT(meanBlue(460, 227, 620, 235), meanBlue(0, 227, 300, 235) + 6.0)
        << "set ZEV_KEEP_WORLD_SHOT=/some/file.png to see the view";
    // Behind the figures the sky: its blue faces with white clouds at the top of the view, its
    // pale fog colour in the band above the horizon.
    const auto skyBlue = [](int r, int g, int b) { return b > 150 && b > r + 40 && g > r; };
    const auto skyFog = [](int r, int g, int b)
    { return std::abs(r - 179) < 24 && std::abs(g - 192) < 24 && std::abs(b - 204) < 24; };
    EXPECT_GT(count(0, 0, 1024, 60, skyBlue), 5000) << "set ZEV_KEEP_WORLD_SHOT=/some/file.png to see the view";
    EXPECT_GT(count(0, 185, 1024, 212, skyFog), 1024 * 27 / 2)
        << "set ZEV_KEEP_WORLD_SHOT=/some/file.png to see the view";
    // The torch beyond the crates glows warm with its flare ahead on the right.
    const auto warm = [](int r, int, int b) { return r > 180 && r > b + 30; };
    EXPECT_GT(count(600, 100, 1024, 450, warm), 500) << "set ZEV_KEEP_WORLD_SHOT=/some/file.png to see the view";
    // (The sunlit sandstone of the hut at the left edge, checked below, is warm too: its corner of
    // the view is left out.)
    EXPECT_EQ(count(0, 100, 400, 450, warm) - count(0, 240, 130, 370, warm), 0);
    // The client object list's interior section placed the sample hut west of the spawn point (a
    // local interior, not one of the connection's ghosts): its sandstone walls and roof at the left
    // edge of the view, in front of the wolf, where the plain alone shows no such colour.
    const auto sandstone = [](int r, int g, int b) { return r > g && g > b && r > 120 && r - b > 30 && r - b < 80; };
    EXPECT_GT(count(0, 250, 110, 360, sandstone), 3000) << "set ZEV_KEEP_WORLD_SHOT=/some/file.png to see the view";
    // The shortcut bar above the chat and the inventory cells at the top right: twelve and twenty
    // dark slate cells (the slot background) that show what the player's containers hold (three
    // of the bar's hold her skills).
    const auto cell = [](int r, int g, int b)
    { return r >= 20 && r <= 56 && g >= 24 && g <= 64 && b >= 32 && b <= 80 && b > r + 6; };
    EXPECT_GT(count(296, 480, 728, 512, cell), 9 * 28 * 28 * 3 / 4)
        << "set ZEV_KEEP_WORLD_SHOT=/some/file.png to see the view";
    EXPECT_GT(count(836, 40, 1016, 184, cell), 20 * 28 * 28 * 3 / 4)
        << "set ZEV_KEEP_WORLD_SHOT=/some/file.png to see the view";
    // The player frame at the top left shows the character's 60 of 100 HP: its red bar (136 pixels
    // wide from x 74, rows 62-71) is filled over its first 81 pixels and empty after them, where the
    // dark plate shows.
    const auto barRed = [](int r, int g, int b) { return r > 120 && g < 70 && b < 70; };
    EXPECT_GT(count(76, 63, 154, 71, barRed), 78 * 8 * 9 / 10)
        << "set ZEV_KEEP_WORLD_SHOT=/some/file.png to see the view";
    EXPECT_LT(count(158, 63, 210, 71, barRed), 10) << "set ZEV_KEEP_WORLD_SHOT=/some/file.png to see the view";
    EXPECT_EQ(Ask(client, "PLAYERFRAME", "GUIWindow02.IsAwake() @ \"|\" @ GUIWindow02.getClassName()", 5000),
              "1|CUIPlayerIcon");
    // The first two bar cells show the player's two skills, put there by the stand-in's shortcut bar
    // events: the strike's red icon, then the heal's green cross.
    const auto iconRed = [](int r, int g, int b) { return r > g + 60 && r > b + 60; };
    const auto iconGreen = [](int r, int g, int b) { return g > r + 60 && g > b + 60; };
    EXPECT_GT(count(298, 482, 328, 512, iconRed), 300) << "set ZEV_KEEP_WORLD_SHOT=/some/file.png to see the view";
    EXPECT_GT(count(334, 482, 364, 512, iconGreen), 150) << "set ZEV_KEEP_WORLD_SHOT=/some/file.png to see the view";
    // The mini map at the top of the view (128 pixels square from 440, 66, a window of 1280 world
    // units): the plain's picture, its grass green, fills the square; the player's yellow mark sits
    // at its centre (504, 130) and nowhere else; its labels show the player's map coordinates,
    // about 102 each near the world's origin, and the game clock.
    const auto mapGreen = [](int r, int g, int b) { return g > r + 40 && g > b + 40; };
    const auto mark = [](int r, int g, int b) { return r > 200 && g > 170 && b < 90; };
    EXPECT_GT(count(444, 70, 564, 150, mapGreen), 120 * 80 / 2)
        << "set ZEV_KEEP_WORLD_SHOT=/some/file.png to see the view";
    EXPECT_GT(count(499, 125, 509, 135, mark), 10 * 10 * 3 / 4)
        << "set ZEV_KEEP_WORLD_SHOT=/some/file.png to see the view";
    EXPECT_EQ(count(440, 66, 568, 194, mark) - count(496, 122, 512, 138, mark), 0)
        << "set ZEV_KEEP_WORLD_SHOT=/some/file.png to see the view";
    // The sample's one aim, the west gate 500 units from the spawn point, in red 50 pixels west of
    // the mark.
    const auto aimRed = [](int r, int g, int b) { return r > 200 && g < 80 && b < 80; };
    EXPECT_GT(count(446, 122, 462, 138, aimRed), 8 * 8 * 3 / 4)
        << "set ZEV_KEEP_WORLD_SHOT=/some/file.png to see the view";
    int mapX = 0, mapY = 0;
    const std::string coordinates = Ask(client, "MAPCOORDINATES", "GUIWindow04_MapCoordinate.getValue()", 5000);
    ASSERT_EQ(std::sscanf(coordinates.c_str(), "%d,%d", &mapX, &mapY), 2) << coordinates;
    EXPECT_NEAR(mapX, 102, 4) << coordinates;
    EXPECT_NEAR(mapY, 102, 4) << coordinates;
    EXPECT_EQ(Ask(client, "MAPCLOCK", "GUIWindow04_GMTtime.getValue()", 5000).rfind("GMT ", 0), 0u);

    // Resting the mouse on the strike's cell raises its skill tooltip above the bar: the skill's
    // name in the description label, on the tooltip's dark panel over the view; moving away hides it.
    const auto panel = [](int r, int g, int b) { return r < 30 && g < 34 && b > r + 6 && b < 50; };
    const auto panelCount = [&](const Shot& s)
    {
        int n = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 200; ++x)
            {
                const unsigned char* p = s.At(x, y);
                n += panel(p[0], p[1], p[2]) ? 1 : 0;
            }
        return n;
    };
    Shot tipArea;
    ASSERT_TRUE(Grab(display, xwindow, 212, 400, 200, 60, tipArea));
    const int panelBefore = panelCount(tipArea);
    ASSERT_TRUE(Keys(window, "mousemove --window " + window + " 312 496"));
    EXPECT_EQ(AskUntil(client, "SKILLTIP", "GUIShortcutDesc.IsVisible()", "1", 10000), "1") << client.Output();
    EXPECT_EQ(Ask(client, "SKILLTIPTEXT",
                  "(strstr(GUIShortcutDesc.getText(), \"Plain Strike\") >= 0) @ GUIShortcutDesc1.IsVisible()", 5000),
              "10");
    EXPECT_TRUE(WaitForShot(display, xwindow, 212, 400, 200, 60, tipArea, 50,
                            [&](const Shot& s) { return panelCount(s) > panelBefore + 200 * 60 / 2; }))
        << "the tooltip's panel over the view above the bar; set ZEV_KEEP_TIP_SHOT=/some/file.png to see it";
    if (const char* keep = std::getenv("ZEV_KEEP_TIP_SHOT"))
    {
        Shot tip;
        EXPECT_TRUE(Grab(display, xwindow, 0, 0, 1024, 768, tip) && WritePng(keep, tip));
    }
    ASSERT_TRUE(Keys(window, "mousemove --window " + window + " 512 300"));
    EXPECT_EQ(AskUntil(client, "SKILLTIPGONE", "GUIShortcutDesc.IsVisible()", "0", 10000), "0");

    // The sample inventory: the stand-in put three red potions in the first cell and the sword in
    // the second. Labels hung on the first and third cells read what they show: the item's name and
    // how many of it the inventory holds. A click picks the potions up and a click on the third cell
    // puts them there (the stand-in moves them); a right click uses one.
    client.Type("new CUITextLabel(ZevCellName0); new CUITextLabel(ZevCellName2); new CUITextLabel(ZevCellCount2);"
                " UiInventoryCell0.ComboTextlabel = ZevCellName0; UiInventoryCell2.ComboTextlabel = ZevCellName2;"
                " UiInventoryCell2.NumTextLabel = ZevCellCount2;\n");
    EXPECT_NE(AskUntil(client, "CELL0", "ZevCellName0.getText()", "Red Potion", 10000).find("Red Potion"),
              std::string::npos)
        << client.Output();
    Click(window, 852, 56);
    Click(window, 924, 56);
    EXPECT_NE(AskUntil(client, "CELL2", "ZevCellName2.getText()", "Red Potion", 10000).find("Red Potion"),
              std::string::npos)
        << "the potions moved to the third cell";
    // (The first cell's label is written at the cell's next refresh, which may come after the
    // third cell's.)
    std::string firstCell = Ask(client, "CELL0GONE", "ZevCellName0.getText()", 5000);
    for (int round = 0; round < 20 && !firstCell.empty(); ++round)
    {
        ::usleep(500000);
        firstCell = Ask(client, "CELL0GONE" + std::to_string(round), "ZevCellName0.getText()", 5000);
    }
    EXPECT_EQ(firstCell, "") << "the first cell is empty";
    EXPECT_NE(AskUntil(client, "COUNT3", "ZevCellCount2.getText()", ">3", 10000).find(">3"), std::string::npos);
    {
        const std::string command = "xdotool mousemove --window " + window + " 924 56 sleep 0.1 click 3 sleep 0.2";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    EXPECT_NE(AskUntil(client, "COUNT2", "ZevCellCount2.getText()", ">2", 10000).find(">2"), std::string::npos)
        << "a potion was used";
    ASSERT_TRUE(Keys(window, "mousemove --window " + window + " 512 300"));

    // The wolf's remains beside the spawn (a monster body of Aster's, with no shape) hold the green
    // potion: picking up the nearest loot opens them, the stand-in lists the potion and has the
    // client take everything; the potion goes into the bag's first free cell (the first, since the
    // red potions moved on) with its chat line, and
    // the taken entry empties the pick-up window, which marks it and closes.
    EXPECT_NE(ghosts.find("CMonsterBody"), std::string::npos) << ghosts;
    Shot emptyCell;
    ASSERT_TRUE(Grab(display, xwindow, 836, 40, 32, 32, emptyCell));
    const int linesBeforeLoot = std::atoi(Ask(client, "LOOTLINES", "UiChatTextDisplay.GetNodeCount()", 5000).c_str());
    client.Type("SetAutoPickupX();\n");
    EXPECT_EQ(AskUntil(client, "LOOTED", "GUIWindow28_Taken.IsVisible() @ GUIWindow28.IsVisible()", "10", 20000), "10")
        << client.Output();
    EXPECT_EQ(
        AskUntil(client, "LOOTLINE", "UiChatTextDisplay.GetNodeCount()", std::to_string(linesBeforeLoot + 1), 10000),
        std::to_string(linesBeforeLoot + 1))
        << "the pick-up line in the chat";
    EXPECT_TRUE(WaitForShot(display, xwindow, 836, 40, 32, 32, shot, 50,
                            [&](const Shot& s)
                            {
                                int changed = 0;
                                for (int y = 4; y < 28; ++y)
                                    for (int x = 4; x < 28; ++x)
                                    {
                                        const unsigned char* a = s.At(x, y);
                                        const unsigned char* b = emptyCell.At(x, y);
                                        changed +=
                                            std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60;
                                    }
                                return changed > 24 * 24 / 4;
                            }))
        << "the potion's icon in the bag's first cell";

    // The name plates over the figures: the monster's level and name in yellow (it is not fighting)
    // over it on the left, the NPC's title in orange over him on the right.
    {
        const auto yellow = [](int r, int g, int b) { return r > 200 && g > 200 && b < 90; };
        const auto orange = [](int r, int g, int b) { return r > 200 && g > 150 && g < 230 && b < 60; };
        Shot plates;
        EXPECT_TRUE(WaitForShot(display, xwindow, 0, 0, 1024, 768, plates, 50,
                                [&](const Shot& s)
                                {
                                    int y = 0, o = 0;
                                    for (int j = 150; j < 400; ++j)
                                        for (int i = 0; i < 1024; ++i)
                                        {
                                            const unsigned char* p = s.At(i, j);
                                            y += i < 400 && yellow(p[0], p[1], p[2]) ? 1 : 0;
                                            o += i >= 520 && orange(p[0], p[1], p[2]) ? 1 : 0;
                                        }
                                    return y > 20 && o > 20;
                                }))
            << "the plates of the monster and the NPC";
        if (const char* keep = std::getenv("ZEV_KEEP_PLATES_SHOT"))
        {
            EXPECT_TRUE(WritePng(keep, plates));
        }
    }

    // The world object tooltip: with the cursor on the NPC (the middle of his green checker) the box
    // over the top of the view gives his name and title; off him, over the ground, it hides.
    {
        int npcX = 0, npcY = 0;
        ASSERT_TRUE(npcPoint(world, 520, npcX, npcY)) << "the NPC in view";
        const std::string at = std::to_string(npcX) + " " + std::to_string(npcY);
        ASSERT_TRUE(Keys(window, "mousemove --window " + window + " " + at));
        EXPECT_EQ(AskUntil(client, "OBJECTTIP", "PlayerMsg.IsVisible()", "1", 10000), "1") << "hovering at " << at;
        EXPECT_EQ(Ask(client, "OBJECTTIPTEXT", "GUIPlayerMsgText2.getText()", 5000),
                  "<spush><color:92CDDC>Elder Rowan<spop>\n<spush><color:FFCC00><Village Elder><spop>\n\n");
        // The name in light blue and the title in orange stand out on the box's dark panel.
        Shot tipBox;
        EXPECT_TRUE(WaitForShot(display, xwindow, 392, 56, 240, 100, tipBox, 50,
                                [](const Shot& s)
                                {
                                    int lit = 0;
                                    for (int y = 0; y < 100; ++y)
                                        for (int x = 0; x < 240; ++x)
                                        {
                                            const unsigned char* p = s.At(x, y);
                                            lit += p[0] > 120 || p[1] > 120 || p[2] > 120 ? 1 : 0;
                                        }
                                    return lit > 80;
                                }))
            << "the tooltip's text drawn in its box";
        ASSERT_TRUE(Keys(window, "mousemove --window " + window + " 512 300"));
        EXPECT_EQ(AskUntil(client, "OBJECTTIPGONE", "PlayerMsg.IsVisible()", "0", 10000), "0");
    }

    // The screen effects' debug switches: the bloom lets the bright sky and fog glow over the
    // view; switched off again, the view returns. The motion blur leaves a still view as it was.
    const auto lightSum = [](const Shot& s)
    {
        long long sum = 0;
        for (unsigned char c : s.rgb)
            sum += c;
        return sum;
    };
    const long long plainLight = lightSum(world);
    Shot effects;
    client.Type("ToggleBloom();\n");
    EXPECT_TRUE(WaitForShot(display, xwindow, 0, 0, 1024, 768, effects, 50,
                            [&](const Shot& s) { return lightSum(s) > plainLight * 103 / 100; }))
        << "the bloom brightens the view";
    client.Type("ToggleBloom();\n");
    EXPECT_TRUE(WaitForShot(display, xwindow, 0, 0, 1024, 768, effects, 50,
                            [&](const Shot& s) { return lightSum(s) < plainLight * 101 / 100; }))
        << "without the bloom the view is as before";
    client.Type("ToggleBlur();\n");
    // The sample footprint decal: a datablock declared from the console preloads its texture from
    // the content (a failed preload would have dropped it).
    client.Type("datablock CDecalData(FootprintDecal) { TextureName = \"Client/GUI/Skins_en/footprint_decal.png\";"
                " Width = 0.4; Height = 0.6; PreLoad = true; };\n");
    EXPECT_EQ(Ask(client, "DECALDATA", "isObject(FootprintDecal) @ \"|\" @ FootprintDecal.getClassName()", 5000),
              "1|CDecalData");
    EXPECT_EQ(Ask(client, "BLUR", "$World::Blur", 5000), "1");
    ASSERT_TRUE(Grab(display, xwindow, 0, 0, 1024, 768, effects));
    EXPECT_NEAR(double(lightSum(effects)), double(plainLight), double(plainLight) * 0.02);
    client.Type("ToggleBlur();\n");

    // A test beam from the player to the wolf: the script functions hand out its id and take it
    // away again (an id below 1 is refused).
    client.Type("function zevTestWolf() { for (%i = 0; %i < ServerConnection.getCount(); %i++) {"
                " %o = ServerConnection.getObject(%i); if (%o.getClassName() $= \"CMonsterObject\") return %o; }"
                " return 0; }\n");
    const std::string beam =
        Ask(client, "BEAM", "TestBeamLine(ServerConnection.GetControlObject(), zevTestWolf())", 5000);
    EXPECT_GT(std::atoi(beam.c_str()), 0) << beam;
    EXPECT_EQ(Ask(client, "UNBEAM", "RemoveBeamLine(" + beam + ") @ RemoveBeamLine(0)", 5000), "10");

    // The play control holds the screen as "UiGamePlay": a system line reaches the chat panel, the
    // frame rate shows on request, and a speech bubble rises over the player.
    EXPECT_EQ(Ask(client, "PLAYCONTROL",
                  "UiGamePlay.getClassName() @ \"|\" @ UIShowFPS.IsVisible() @ AutoMoveText.IsVisible()", 5000),
              "CUIMouseGamePlay|00");
    client.Type("CUIMouseGamePlay::ShowFPS();\n");
    EXPECT_EQ(AskUntil(client, "SHOWFPS", "UIShowFPS.IsVisible()", "1", 5000), "1");
    client.Type("AddSysMessage(\"Welcome to Sample Plain\"); AddWordMessage(\"Hello there\");\n");
    const auto pale = [](int r, int g, int b) { return r > 225 && g > 225 && b > 200; };
    // (Above the shortcut bar, whose strike icon has a pale blade.)
    EXPECT_LT(count(300, 220, 724, 470, pale), 100) << "nothing pale over the player before the bubble";
    EXPECT_TRUE(WaitForShot(display, xwindow, 300, 220, 424, 380, world, 50,
                            [&](const Shot& s)
                            {
                                int n = 0;
                                for (int y = 0; y < 380; ++y)
                                    for (int x = 0; x < 424; ++x)
                                    {
                                        const unsigned char* p = s.At(x, y);
                                        n += pale(p[0], p[1], p[2]) ? 1 : 0;
                                    }
                                return n > 300;
                            }))
        << "the speech bubble over the player";
    if (const char* keep = std::getenv("ZEV_KEEP_BUBBLE_SHOT"))
    {
        EXPECT_TRUE(WritePng(keep, world));
    }

    const auto place = [&client](const std::string& tag)
    {
        float x = 0, y = 0, z = 0;
        std::sscanf(Ask(client, tag, "ServerConnection.GetControlObject().position", 5000).c_str(), "%f %f %f", &x, &y,
                    &z);
        return std::array<float, 3>{x, y, z};
    };
    const std::array<float, 3> start = place("PLACE");
    // Aster carries no main-hand weapon: a left click on the ground walks her nowhere, and the
    // weapon check says why in red in the middle band of the view.
    {
        const auto refusal = [](const Shot& s)
        {
            int n = 0;
            for (int y = 0; y < s.height; ++y)
                for (int x = 0; x < s.width; ++x)
                {
                    const unsigned char* p = s.At(x, y);
                    n += p[0] > 200 && p[1] < 60 && p[2] < 60 ? 1 : 0;
                }
            return n;
        };
        Shot band;
        ASSERT_TRUE(Grab(display, xwindow, 420, 285, 260, 50, band));
        const int redBefore = refusal(band);
        Click(window, kGroundAheadX, kGroundAheadY);
        EXPECT_TRUE(WaitForShot(display, xwindow, 420, 285, 260, 50, band, 30,
                                [&](const Shot& s) { return refusal(s) > redBefore + 20; }))
            << "the weapon check's refusal in the middle band";
        EXPECT_EQ(place("REFUSED"), start) << "and she stayed";
    }
    // A middle click on the ground straight ahead of the player (above her on the screen) walks her
    // there: the controlling bot steers her moves, the map server walks her by them and sends her
    // place back, and she stops in the square around the point.
    MiddleClick(window, kGroundAheadX, kGroundAheadY);
    std::array<float, 3> walked = start;
    float distance = 0;
    for (int waited = 0; waited < 15000; waited += 500)
    {
        usleep(500 * 1000);
        const std::array<float, 3> now = place("WALK");
        const bool still = now == walked;
        walked = now;
        distance = std::hypot(walked[0] - start[0], walked[1] - start[1]);
        if (still && distance > 0)
            break;
    }
    EXPECT_GT(distance, 2.0f) << "the middle click walked the player";
    EXPECT_EQ(place("STOPPED"), walked) << "and she stopped there";
    // A middle click off her heading (to the right on the screen): she turns first, walks there and stops,
    // her heading following the place the map server sends back.
    const std::array<float, 3> turnStart = walked;
    MiddleClick(window, kGroundRightX, kGroundRightY);
    distance = 0;
    bool stopped = false;
    for (int waited = 0; waited < 20000; waited += 500)
    {
        usleep(500 * 1000);
        const std::array<float, 3> now = place("TURNWALK");
        const bool still = now == walked;
        walked = now;
        distance = std::hypot(walked[0] - turnStart[0], walked[1] - turnStart[1]);
        // Turning in place first may pause her between small steps: only a stop away counts.
        if (still && distance > 2.0f)
        {
            stopped = true;
            break;
        }
    }
    EXPECT_TRUE(stopped) << "the click off her heading walked the player " << distance << " units and stopped there";
    // The camera: a right drag to the right turns it about the player (the cursor held at the
    // drag's start), and a wheel notch towards the player brings it closer.
    const float yawBefore = std::stof(Ask(client, "YAW", "$CameraYaw", 5000));
    const float zoomBefore = std::stof(Ask(client, "ZOOM", "$CameraZoom", 5000));
    {
        const std::string drag = "xdotool mousemove --window " + window + " " + std::to_string(kGroundAheadX) + " " +
                                 std::to_string(kGroundAheadY) +
                                 " sleep 0.1 mousedown 3 sleep 0.1 mousemove_relative 40 0 sleep 0.1"
                                 " mousemove_relative 40 0 sleep 0.1 mouseup 3 sleep 0.2 click 4 sleep 0.5";
        ASSERT_EQ(std::system(drag.c_str()), 0) << drag;
    }
    const float yawAfter = std::stof(Ask(client, "YAWAFTER", "$CameraYaw", 5000));
    EXPECT_GT(yawAfter, yawBefore + 0.1f) << "the right drag turned the camera";
    EXPECT_LT(yawAfter, yawBefore + 1.0f) << "by the drag's steps from its anchor";
    const float zoomAfter = std::stof(Ask(client, "ZOOMAFTER", "$CameraZoom", 5000));
    EXPECT_LT(zoomAfter, zoomBefore - 1.0f) << "the wheel brought the camera closer";
    // The camera back where it was for the steps after: a notch away again, the yaw as before.
    {
        const std::string back = "xdotool mousemove --window " + window + " " + std::to_string(kGroundAheadX) + " " +
                                 std::to_string(kGroundAheadY) + " sleep 0.1 click 5 sleep 0.5";
        ASSERT_EQ(std::system(back.c_str()), 0) << back;
        client.Type("$CameraYaw = " + std::to_string(yawBefore) + ";\n");
    }
    // The mending circle, an area skill, sits in the bar's third cell: its slot's use (what the
    // slot's key calls) arms it, and the play view waits for a point on the ground. Hovering the
    // ground ahead lays the area marker there (the range picture's bright green, half see-through,
    // over the grass); a right press cancels the skill and takes the marker away. Rain streaks
    // brighten every channel alike: only pixels made greener than the plain ground count.
    {
        constexpr int kMarkX = kGroundAheadX - 100, kMarkY = kGroundAheadY - 50, kMarkW = 200, kMarkH = 100;
        const auto darkest = [&](Shot& into)
        {
            if (!Grab(display, xwindow, kMarkX, kMarkY, kMarkW, kMarkH, into))
                return false;
            for (int frame = 0; frame < 3; ++frame)
            {
                usleep(150 * 1000);
                Shot later;
                if (!Grab(display, xwindow, kMarkX, kMarkY, kMarkW, kMarkH, later) ||
                    later.rgb.size() != into.rgb.size())
                    return false;
                for (std::size_t i = 0; i < into.rgb.size(); ++i)
                    into.rgb[i] = std::min(into.rgb[i], later.rgb[i]);
            }
            return true;
        };
        Shot plain;
        ASSERT_TRUE(darkest(plain));
        const auto greener = [&plain](const Shot& s)
        {
            int n = 0;
            for (std::size_t i = 0; i + 2 < s.rgb.size() && i + 2 < plain.rgb.size(); i += 3)
            {
                const int was = plain.rgb[i + 1] - std::max(plain.rgb[i], plain.rgb[i + 2]);
                const int now = s.rgb[i + 1] - std::max(s.rgb[i], s.rgb[i + 2]);
                n += now > was + 25 && s.rgb[i + 1] > plain.rgb[i + 1] + 25 ? 1 : 0;
            }
            return n;
        };
        EXPECT_EQ(Ask(client, "AREASKILL", "UiShortcutKey2.OnShotcut()", 5000), "");
        const std::string hover = "xdotool mousemove --window " + window + " " + std::to_string(kGroundAheadX) + " " +
                                  std::to_string(kGroundAheadY + 40) + " sleep 0.1 mousemove --window " + window + " " +
                                  std::to_string(kGroundAheadX) + " " + std::to_string(kGroundAheadY) + " sleep 0.2";
        ASSERT_EQ(std::system(hover.c_str()), 0) << hover;
        Shot marked;
        EXPECT_TRUE(WaitForShot(display, xwindow, kMarkX, kMarkY, kMarkW, kMarkH, marked, 50,
                                [&](const Shot& s) { return greener(s) > 400; }))
            << greener(marked) << " pixels turned green; set ZEV_KEEP_MARKER_SHOT=/some/file.png to see the marker";
        if (const char* keep = std::getenv("ZEV_KEEP_MARKER_SHOT"))
        {
            Shot view;
            EXPECT_TRUE(Grab(display, xwindow, 0, 0, 1024, 768, view) && WritePng(keep, view));
        }
        {
            const std::string cancel = "xdotool mousemove --window " + window + " " + std::to_string(kGroundAheadX) +
                                       " " + std::to_string(kGroundAheadY) +
                                       " sleep 0.1 mousedown 3 sleep 0.1 mouseup 3 sleep 0.2";
            ASSERT_EQ(std::system(cancel.c_str()), 0) << cancel;
        }
        EXPECT_TRUE(WaitForShot(display, xwindow, kMarkX, kMarkY, kMarkW, kMarkH, marked, 50,
                                [&](const Shot& s) { return greener(s) < 100; }))
            << greener(marked) << " pixels still green after the right press";
        // Cancelled, the skill waits no more: the next move over the ground lays no marker.
        ASSERT_EQ(std::system(hover.c_str()), 0) << hover;
        Shot after;
        ASSERT_TRUE(darkest(after));
        EXPECT_LT(greener(after), 100) << "no marker once the skill was cancelled";
    }

    // The sample blast at the player's feet goes off at once: its eight stone chips fly, and the
    // blast and the chips join the connection's group (so they go with the connection). The
    // blast is set off once and the group counted in the same line; the answer is asked for after.
    client.Type("function zevTestBlast() { SampleBlastAt(ServerConnection.GetControlObject().position);"
                " %e = 0; %d = 0; for (%i = 0; %i < ServerConnection.getCount(); %i++) {"
                " %c = ServerConnection.getObject(%i).getClassName(); if (%c $= \"Explosion\") %e = %e + 1;"
                " if (%c $= \"Debris\") %d = %d + 1; } $zevBlast = %e @ \" \" @ %d; }\n");
    client.Type("zevTestBlast();\n");
    EXPECT_EQ(AskUntil(client, "BLAST", "$zevBlast", "1 8", 5000), "1 8") << client.Output();

    // The target frame's window appears once the player selects herself, with her name and her
    // 60 of 100 HP in its red bar (from x 290, rows 62-71).
    EXPECT_EQ(Ask(client, "TARGETHIDDEN", "GUIWindow03.IsVisible()", 5000), "0");
    client.Type("SelectTeammate(1);\n");
    EXPECT_EQ(AskUntil(client, "TARGETSHOWN", "GUIWindow03.IsVisible()", "1", 10000), "1") << client.Output();
    Shot target;
    EXPECT_TRUE(WaitForShot(display, xwindow, 290, 62, 136, 10, target, 50,
                            [&](const Shot& s)
                            {
                                int filled = 0, empty = 0;
                                for (int y = 1; y < 9; ++y)
                                    for (int x = 0; x < 136; ++x)
                                    {
                                        const unsigned char* p = s.At(x, y);
                                        const bool red = p[0] > 120 && p[1] < 70 && p[2] < 70;
                                        (x < 78 ? filled : empty) += x < 78 ? red : (x > 84 && red);
                                    }
                                return filled > 78 * 8 * 9 / 10 && empty < 10;
                            }))
        << "the target frame's HP bar at 60 of 100";
    // The character sheet opens filled from the player: its page script copies the name into its
    // label; outside a team the teammate frame stays empty.
    client.Type("OpenCharacterSheet();\n");
    EXPECT_EQ(AskUntil(client, "SHEET", "GUIWindow05_Name.getText()", "Aster  PK 0", 10000), "Aster  PK 0")
        << client.Output();
    EXPECT_EQ(Ask(client, "SHEETINFO",
                  "GUIWindow05_Info.playerName @ \"|\" @ GetPlayerName() @ \"|\" @ GetTeammaMamberCount()", 5000),
              "Aster|Aster|0");
    client.Type("GUIWindow05.SetVisible(false);\n");
    // The mission's lighting with every ghost in: a run lights the terrain, the hut and the baked
    // crate lamp and writes the mission's lighting cache (unless the entry's run wrote it and this
    // one restored it, finishing at once); the next run restores from the cache at once, as a
    // second entry does.
    const std::string firstLighting = Ask(client, "LIGHT", "lightScene(\"\")", 5000);
    EXPECT_TRUE(firstLighting == "0" || firstLighting == "1") << firstLighting;
    EXPECT_EQ(AskUntil(client, "LIT", "isSceneLightingActive()", "0", 60000), "0") << client.Output();
    EXPECT_EQ(Ask(client, "RELIT", "lightScene(\"\") @ \"|\" @ isSceneLightingActive()", 5000), "0|0")
        << client.Output();

    // A click on the NPC walks the player to him and talks to him: the map server answers with his
    // conversation, which opens the NPC dialog with his greeting and his two answers. A click on
    // him does it: the walk ends within his reach, and the dialog stays open where she stopped
    // (the map server's answer may put her a step behind that place). (No shortcut is left in the
    // hand from the inventory step, where a click let go over the world would ask about discarding
    // it instead.)
    client.Type("CUIMouseGamePlay::CancelToDrop();\n");
    std::string talking;
    // A click that met a raindrop or the moving wolf instead of him is made again.
    for (int attempt = 0; attempt < 3 && talking != "1"; ++attempt)
    {
        Shot talkView;
        ASSERT_TRUE(Grab(display, xwindow, 0, 0, 1024, 768, talkView));
        if (const char* keep = std::getenv("ZEV_KEEP_TALK_SHOT"))
        {
            EXPECT_TRUE(WritePng(keep, talkView));
        }
        int npcX = 0, npcY = 0;
        ASSERT_TRUE(npcPoint(talkView, 0, npcX, npcY))
            << "the NPC in view; set ZEV_KEEP_TALK_SHOT=/some/file.png to see the view";
        client.Type("function zevTestNpc() { for (%i = 0; %i < ServerConnection.getCount(); %i++) {"
                    " %o = ServerConnection.getObject(%i); if (%o.getClassName() $= \"CNpcObject\") return %o; }"
                    " return 0; }\n");
        float npcAt[3] = {0, 0, 0};
        ASSERT_EQ(std::sscanf(Ask(client, "NPCPLACE", "zevTestNpc().position", 5000).c_str(), "%f %f %f", &npcAt[0],
                              &npcAt[1], &npcAt[2]),
                  3);
        const std::array<float, 3> before = place("TALKSTART");
        Click(window, npcX, npcY);
        // She may turn to him first, and a slow (loaded) client walks slowly: she is followed for
        // twenty seconds, and on as long as she keeps moving.
        std::array<float, 3> last = before;
        for (int still = 0, rounds = 0; rounds < 120 && (rounds < 40 || still < 6); ++rounds)
        {
            talking = Ask(client, "TALK" + std::to_string(rounds), "GUIWindow104.IsVisible()", 5000);
            if (talking == "1")
                break;
            usleep(500 * 1000);
            const std::array<float, 3> now = place("TALKWALK");
            still = now == last ? still + 1 : 0;
            last = now;
        }
        // (The boxes of both are under a unit wide: beyond 6 units she was out of his reach.)
        if (talking == "1" && std::hypot(before[0] - npcAt[0], before[1] - npcAt[1]) > 6.0f)
        {
            EXPECT_NE(last, before) << "the click walked her towards him";
        }
    }
    EXPECT_EQ(talking, "1") << client.Output();
    EXPECT_EQ(AskUntil(client, "TALKTEXT",
                       "(strstr(GUIWindow104_Text.getText(), \"Welcome to Sample Plain\") >= 0) @ \"|\" @ "
                       "GUIWindow104_Answer1.getText() @ \"|\" @ GamePlay::GetConversationOptionCount()",
                       "1|2. Farewell, elder.|2", 20000),
              "1|2. Farewell, elder.|2")
        << client.Output();
    // The first answer accepts his quest: a click on its button sends the reply (request 8 with his
    // ghost index and the option's value), closes the dialog, and the quest reaches the quest log.
    Click(window, 312 + 16 + 184, 200 + 132 + 13);
    EXPECT_EQ(AskUntil(client, "TALKCLOSED", "GUIWindow104.IsVisible()", "0", 5000), "0");
    client.Type("ToggleQuestLog();\n");
    EXPECT_EQ(AskUntil(client, "QUESTTAKEN", "GUIWindow24_MissionNum.getText()", "1/20", 20000), "1/20")
        << client.Output();
    client.Type("ToggleQuestLog();\n");

    // Walking from the meadow to the pond shore and back: the map server named the meadow as her
    // area when she entered, so crossing into the pond's trigger leaves the meadow and runs the
    // pond's enter actions, whose title shows at the top right, and crossing back runs the
    // meadow's. She walks by the forward key's move input and is steered each second toward the
    // place by the turn input, her heading taken from how she moved. (Back on the meadow by Elder
    // Rowan the big map's route below starts within reach of the crates' way points.)
    {
        // Walks until the area's title shows, and with arrive also until she stands within three
        // units of the place.
        const auto walkTo = [&](float toX, float toY, const std::string& area, bool arrive)
        {
            client.Type("$mvForwardAction = 1;\n");
            std::array<float, 3> last = place("AREAWALK");
            std::string title;
            const auto done = [&]
            { return title == area && (!arrive || std::hypot(toX - last[0], toY - last[1]) < 3.0f); };
            for (int waited = 0; waited < 40000 && !done(); waited += 1000)
            {
                usleep(1000 * 1000);
                const std::array<float, 3> now = place("AREAWALK");
                const float dx = now[0] - last[0], dy = now[1] - last[1];
                if (std::hypot(dx, dy) > 0.5f)
                {
                    float turn = std::atan2(toX - now[0], toY - now[1]) - std::atan2(dx, dy);
                    while (turn > float(M_PI))
                        turn -= float(2 * M_PI);
                    while (turn < -float(M_PI))
                        turn += float(2 * M_PI);
                    client.Type("$mvYaw = " + std::to_string(turn) + ";\n");
                }
                last = now;
                title = Ask(client, "AREATITLE", "$World::AreaTitle", 5000);
            }
            client.Type("$mvForwardAction = 0;\n");
            EXPECT_EQ(title, area) << "she reached the area; she is at " << last[0] << " " << last[1] << "\n"
                                   << client.Output();
            EXPECT_EQ(Ask(client, "AREATEXT", "GUIWindow_AreaTitle.getText()", 5000), area);
        };
        EXPECT_EQ(Ask(client, "AREAFIRST", "$World::AreaTitle", 5000), "");
        walkTo(8, 80, "Pond Shore", false);
        walkTo(12, 14, "Meadow", true);
    }

    // The big map (512 pixels square from 256, 128 over the plain's 2048 units): its picture's
    // grass fills it and the player's yellow mark stands where she is. A click at the way point
    // beyond the crates (30, 40) walks her towards it along the map's way points; a right click
    // closes the map again.
    {
        const std::array<float, 3> before = place("BIGMAPSTART");
        client.Type("OpenBigMap();\n");
        EXPECT_EQ(AskUntil(client, "BIGMAP", "GUIWindow13_BigMap.IsAwake() @ GUIWindow13.IsVisible()", "11", 5000),
                  "11");
        const int markX = 256 + static_cast<int>(before[0] / 4.0f), markY = 256 - static_cast<int>(before[1] / 4.0f);
        int grassy = 0, marked = 0;
        Shot bigMap;
        EXPECT_TRUE(WaitForShot(display, xwindow, 256, 128, 512, 512, bigMap, 100,
                                [&](const Shot& s)
                                {
                                    grassy = marked = 0;
                                    for (int y = 0; y < 512; ++y)
                                        for (int x = 0; x < 512; ++x)
                                        {
                                            const unsigned char* p = s.At(x, y);
                                            grassy += mapGreen(p[0], p[1], p[2]) ? 1 : 0;
                                            if (std::abs(x - markX) <= 8 && std::abs(y - markY) <= 8)
                                                marked += mark(p[0], p[1], p[2]) ? 1 : 0;
                                        }
                                    return grassy > 512 * 512 * 3 / 4 && marked > 60;
                                }))
            << grassy << " grass pixels, " << marked << " pixels of the mark near " << markX << ", " << markY
            << "; set ZEV_KEEP_BIGMAP_SHOT=/some/file.png to see the map";
        if (const char* keep = std::getenv("ZEV_KEEP_BIGMAP_SHOT"))
        {
            EXPECT_TRUE(WritePng(keep, bigMap));
        }
        Click(window, 256 + 256 + 30 / 4, 128 + 256 - 40 / 4);
        // While the route holds points the play control shows its auto-move indicator.
        EXPECT_EQ(AskUntil(client, "BIGMAPROUTE", "AutoMoveText.IsVisible()", "1", 5000), "1");
        // She may pause to turn at each way point, and the route may lead away first to the way
        // point near her: she is followed for up to half a minute, until she has come clearly
        // nearer the clicked point.
        const float away = std::hypot(before[0] - 30.0f, before[1] - 40.0f);
        std::array<float, 3> walked = before;
        float nearest = away;
        for (int waited = 0; waited < 30000 && nearest > away - 5.0f; waited += 500)
        {
            usleep(500 * 1000);
            walked = place("BIGMAPWALK");
            nearest = std::min(nearest, std::hypot(walked[0] - 30.0f, walked[1] - 40.0f));
        }
        EXPECT_LT(nearest, away - 5.0f) << "the big map's click walked the player towards the clicked point from "
                                        << before[0] << " " << before[1] << " to " << walked[0] << " " << walked[1];
        RightClick(window, 300, 300);
        EXPECT_EQ(AskUntil(client, "BIGMAPCLOSED", "GUIWindow13.IsVisible()", "0", 5000), "0");
    }

    // The world script's side of the gameplay cursor and the shutdown countdown: the backdrop takes
    // the tint of the background animation the skill-target cursor shows, loses it when the
    // animation hides, and the end of a shutdown notice returns to the login window.
    // (Each call and its reading are one expression, the reading after the last "|": the mouse over a
    // control hides the animation again.)
    const auto backdrop = [&client](const std::string& tag, const std::string& call)
    {
        const std::string answer = Ask(client, tag, call + " @ \"|\" @ WorldBackProfile.fillColor", 5000);
        return answer.substr(answer.rfind('|') + 1);
    };
    EXPECT_EQ(backdrop("POSTANI", "ShowBGPostAni(2)"), "96 70 70 255");
    EXPECT_EQ(backdrop("NOPOSTANI", "HideBGPostAni()"), "58 86 122 255");
    EXPECT_EQ(Ask(client, "SHUTDOWN", "BackToLogin02() @ $Account::State @ \"|\" @ LoginWindow.IsVisible()", 5000),
              "login|1");

    // (The name-plate steps set the choice again since.)
    legionNames = Ask(client, "LEGIONNAMESLAST", "$Config::ShowFactionName", 5000);
    // The game connection and its ghosts are still there: a termination signal quits as the script's
    // quit does, the connection first (the quit steps free the pools its objects use; the sanitizers
    // end the client with an error when anything reads them afterwards).
    client.Signal(SIGTERM);
    shown.Close();
    EXPECT_EQ(client.Wait(60000), 0) << client.Output();
    const std::string output = client.Output();
    for (const char* missing : {"Unable to find function", "Unable to find object", "Unable to instantiate",
                                "Unknown command."})
        EXPECT_EQ(output.find(missing), std::string::npos) << output;
    // The options window's choice, as it last stood, was saved with the other settings at exit.
    std::ifstream saved(content + "/Config/Game.cfg");
    ASSERT_TRUE(saved.good());
    std::string savedLine, legionNamesLine;
    while (std::getline(saved, savedLine))
    {
        if (!savedLine.empty() && savedLine.back() == '\r')
            savedLine.pop_back();
        if (savedLine.rfind("$Config::ShowFactionName = ", 0) == 0)
            legionNamesLine = savedLine;
    }
    EXPECT_TRUE(legionNamesLine == "$Config::ShowFactionName = " + legionNames + ";" ||
                legionNamesLine == "$Config::ShowFactionName = \"" + legionNames + "\";")
        << legionNamesLine << " (the choice: " << legionNames << ")";
}
