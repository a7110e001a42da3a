// TKSetup's window on a real X server, as a person sees it, in a copy of the demo's folder
// (TKSETUP_DEMO_DIR): the main window is clicked through its pages, and each time the X server's
// picture of the window, read once the window has painted, must equal the window's own picture
// (the form library's grab) pixel for pixel. Then the program is started as the game starts it
// and closed by a window manager's close request. The pictures are saved as PNG files in
// TKSETUP_SHOTS_DIR (or a folder of the test's temporary folder); a difference also writes the
// grab and a difference image. Runs under xvfb-run with VCL_TEST_QT_PLATFORM=xcb; skipped
// elsewhere. TKSetupXvfbTest wants a 1024 x 768 screen, TKSetupXvfbSmallScreenTest 640 x 480.
#include <gtest/gtest.h>
#include <zlib.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "TfrmMain.h"
#include "WaitUntil.h"
#include "vcl/VclTestHooks.h"
#include "win32/Process.h"

#include "XServerPicture.h"

// X11 headers use the name Screen for a type of their own. While this define stands they read
// XlibScreen instead, so the name does not clash with the form library's Screen; the undef gives
// it back to the code below.
#define Screen XlibScreen
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#undef Screen

namespace {

using SPicture = SXPicture;

// A file that cannot be opened gives an empty string, the same as an empty file. CopyDemoFiles
// relies on this to pass over names the demo folder does not have.
std::string ReadBytes(const std::string& sPath)
{
    std::ifstream file(sPath, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Reads four bytes at n, highest first: 00 00 03 20 gives 800. A read past the end gives 0. The
// bytes go through uint8_t so that values from 0x80 up are not sign-extended into the higher
// bytes.
uint32_t Be32(const std::string& s, size_t n)
{
    if (n + 4 > s.size())
        return 0;
    return static_cast<uint32_t>(static_cast<uint8_t>(s[n])) << 24 | static_cast<uint8_t>(s[n + 1]) << 16
        | static_cast<uint8_t>(s[n + 2]) << 8 | static_cast<uint8_t>(s[n + 3]);
}

// A PNG file of 8-bit RGB or RGBA, not interlaced (what the grab writes); empty otherwise.
SPicture ReadPng(const std::string& sPath)
{
    // Returned untouched by each rejection below; the sizes are set after the data has unpacked to
    // the exact length.
    SPicture pic;
    const std::string s = ReadBytes(sPath);
    if (s.size() < 8 || s.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) != 0)
        return pic;
    int nWidth = 0;
    int nHeight = 0;
    int nChannels = 0;
    std::string sData;
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum, so it takes 12
    // bytes more than its data. The first one follows the 8-byte signature: an IHDR of 13 data
    // bytes moves n from 8 to 33.
    for (size_t n = 8; n + 12 <= s.size();) {
        const uint32_t nLength = Be32(s, n);
        const std::string sType = s.substr(n + 4, 4);
        // A chunk that claims more data than the file holds ends the reading with an empty
        // picture.
        if (n + 12 + nLength > s.size())
            return pic;
        if (sType == "IHDR") {
            // The chunk's data starts at n + 8: width, height, then one byte each for depth,
            // colour type, compression, filter method and interlace.
            nWidth = static_cast<int>(Be32(s, n + 8));
            nHeight = static_cast<int>(Be32(s, n + 12));
            const int nDepth = static_cast<uint8_t>(s[n + 16]);
            const int nColour = static_cast<uint8_t>(s[n + 17]);
            const int nInterlace = static_cast<uint8_t>(s[n + 20]);
            if (nDepth != 8 || nInterlace != 0 || (nColour != 2 && nColour != 6))
                return pic;
            // Colour type 2 is RGB and 6 is RGBA. The channel count is also the distance in bytes
            // to the same channel of the pixel on the left, which the filters below need.
            nChannels = nColour == 2 ? 3 : 4;
        } else if (sType == "IDAT") {
            // The IDAT chunks together hold one zlib stream, cut at arbitrary places, so they are
            // joined before unpacking.
            sData.append(s, n + 8, nLength);
        }
        n += 12 + nLength;
    }
    // nChannels is still 0 here when no IHDR was found.
    if (nChannels == 0 || nWidth <= 0 || nHeight <= 0)
        return pic;
    const size_t nStride = static_cast<size_t>(nWidth) * nChannels;
    // Each row has one filter byte before its pixels: 800 x 600 in RGBA takes (3200 + 1) * 600 =
    // 1920600 bytes.
    std::vector<uint8_t> aRaw((nStride + 1) * nHeight);
    uLongf nSize = static_cast<uLongf>(aRaw.size());
    // nSize goes in as the room available and comes out as the bytes written. Too much data fails
    // in uncompress; too little is caught by comparing the two sizes.
    if (uncompress(aRaw.data(), &nSize, reinterpret_cast<const Bytef*>(sData.data()),
            static_cast<uLong>(sData.size()))
            != Z_OK
        || nSize != aRaw.size())
        return pic;
    // The row above the first one counts as zeros.
    std::vector<uint8_t> aPrior(nStride, 0);
    std::vector<uint8_t> aRow(nStride);
    pic.nWidth = nWidth;
    pic.nHeight = nHeight;
    pic.aPixels.resize(static_cast<size_t>(nWidth) * nHeight);
    for (int y = 0; y < nHeight; ++y) {
        const uint8_t* pLine = &aRaw[(nStride + 1) * y];
        const int nFilter = pLine[0];
        for (size_t i = 0; i < nStride; ++i) {
            // a is the same channel one pixel to the left, b the one above and c the one above a,
            // all already decoded; outside the picture they are 0. This is why rows go top to
            // bottom and bytes left to right.
            const int a = i >= static_cast<size_t>(nChannels) ? aRow[i - nChannels] : 0;
            const int b = aPrior[i];
            const int c = i >= static_cast<size_t>(nChannels) ? aPrior[i - nChannels] : 0;
            int nPredictor = 0;
            switch (nFilter) {
            case 1:
                nPredictor = a;
                break;
            case 2:
                nPredictor = b;
                break;
            case 3:
                nPredictor = (a + b) / 2;
                break;
            // The Paeth filter takes whichever neighbour is nearest to a + b - c. With a = 10, b =
            // 20, c = 12, p is 18 and the distances are 8, 2 and 6, so b is used. Ties must go to
            // a, then b, then c, or the decoded bytes differ from the encoder's.
            case 4: {
                const int p = a + b - c;
                const int pa = std::abs(p - a);
                const int pb = std::abs(p - b);
                const int pc = std::abs(p - c);
                nPredictor = pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
                break;
            }
            // Filter 0 stores the bytes as they are, so the predictor stays 0.
            default:
                break;
            }
            // The sum wraps at 256, as the format requires: 250 + 10 gives 4.
            aRow[i] = static_cast<uint8_t>(pLine[1 + i] + nPredictor);
        }
        for (int x = 0; x < nWidth; ++x) {
            const uint8_t* p = &aRow[static_cast<size_t>(x) * nChannels];
            // Packed as 0xRRGGBB, so 255, 128, 0 becomes 0xFF8000. Alpha is dropped, which lets
            // the pixels be compared directly with the server's picture.
            pic.aPixels[static_cast<size_t>(y) * nWidth + x]
                = static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
        }
        aPrior = aRow;
    }
    return pic;
}

// Lets the window draw what it now shows and reads it back (the one viewable window of its title).
SPicture Settle(Display* pDisplay, TForm* pForm)
{
    // The form lives in this process, so it can paint only while its messages are run; the first
    // callback does that. The second looks the window up by the form's current caption.
    return XSettleWindow(
        pDisplay, [] { Application->ProcessMessages(); },
        [pDisplay, pForm]() -> Window {
            const std::vector<Window> aWindows = XFindTopWindows(pDisplay, std::string(pForm->Caption()));
            // No match and several matches both give 0, so a second window of the same title is
            // not read by mistake.
            return aWindows.size() == 1 ? aWindows[0] : 0;
        });
}

// The window's place on the screen and its size.
bool Geometry(Display* pDisplay, Window window, int& x, int& y, int& nWidth, int& nHeight)
{
    XWindowAttributes attributes;
    // On failure the four outputs keep the values the caller gave them.
    if (!XGetWindowAttributes(pDisplay, window, &attributes))
        return false;
    Window child = 0;
    // The attributes give a position relative to the parent, which may be a window manager's
    // frame. Translating the window's own corner (0, 0) to the root gives its place on the screen.
    XTranslateCoordinates(pDisplay, window, DefaultRootWindow(pDisplay), 0, 0, &x, &y, &child);
    nWidth = attributes.width;
    nHeight = attributes.height;
    return true;
}

// A window manager's close request (WM_DELETE_WINDOW).
void RequestClose(Display* pDisplay, Window window)
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(pDisplay, "WM_PROTOCOLS", False);
    // Format 32 means that the data is passed as longs: here the protocol atom, then a time stamp.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(pDisplay, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    XSendEvent(pDisplay, window, False, NoEventMask, &event);
    // Sending only queues the request. The caller next waits for the process to exit and makes no
    // X call meanwhile, so the queue must be flushed here.
    XFlush(pDisplay);
}

// Tests call this first: CopyDemoFiles builds a string straight from TKSETUP_DEMO_DIR and needs it
// to be set.
bool OnXvfb()
{
    const char* pszPlatform = getenv("VCL_TEST_QT_PLATFORM");
    const char* pszDemo = getenv("TKSETUP_DEMO_DIR");
    return pszPlatform != nullptr && std::string(pszPlatform) == "xcb" && pszDemo != nullptr && *pszDemo != 0;
}

std::string ShotsFolder(const TempDir& temp)
{
    std::string sShots = temp.Path() + "/shots";
    if (const char* pszShots = getenv("TKSETUP_SHOTS_DIR"); pszShots != nullptr && *pszShots != 0)
        sShots = pszShots;
    // Makes each parent folder in turn, then the whole path: for /a/b it makes /a, then /a/b when
    // no further slash is found. Starting at n + 1 skips the leading slash. Results are ignored
    // because a folder that exists already also makes mkdir fail.
    for (size_t n = 0; n != std::string::npos;) {
        n = sShots.find('/', n + 1);
        mkdir(sShots.substr(0, n).c_str(), 0777);
    }
    return sShots;
}

// The demo's files that the tool reads, copied into dir (a language file of our own when the
// demo set has none, so the window still has its texts and its title).
void CopyDemoFiles(const TempDir& dir)
{
    const std::string sDemo = getenv("TKSETUP_DEMO_DIR");
    // Both spellings are tried because the file system may tell upper from lower case.
    for (const char* pszFile :
        { "Tavrel.ini", "tavrel.ini", "Keymap.ini", "keymap.ini", "Language.txt", "language.txt" }) {
        const std::string sBytes = ReadBytes(sDemo + "/" + pszFile);
        if (!sBytes.empty())
            dir.WriteFile(pszFile, sBytes);
    }
    // The window is found by its title: a language file without the tool's caption gets one.
    const std::string sName = dir.Exists("Language.txt") ? "Language.txt" : "language.txt";
    std::string sLanguage = ReadBytes(dir / sName);
    // The key counts only at the start of a line or of the file. With no language file at all
    // sLanguage is empty, so one is created holding just the caption.
    if (sLanguage.find("\nfConfig=") == std::string::npos && sLanguage.rfind("fConfig=", 0) != 0)
        dir.WriteFile(sName, sLanguage + "\r\n[Setup]\r\nfConfig=Demo Setup\r\n");
}

} // namespace

TEST(TKSetupXvfbTest, ThePagesOnTheServerAreWhatTheWindowDraws)
{
    if (!OnXvfb())
        GTEST_SKIP() << "needs TKSETUP_DEMO_DIR and VCL_TEST_QT_PLATFORM=xcb (under xvfb-run)";
    Display* pDisplay = XOpenDisplay(nullptr);
    ASSERT_NE(pDisplay, nullptr) << "no X display";
    ASSERT_EQ(DisplayWidth(pDisplay, DefaultScreen(pDisplay)), 1024);
    ASSERT_EQ(DisplayHeight(pDisplay, DefaultScreen(pDisplay)), 768);
    TempDir temp;
    const std::string sShots = ShotsFolder(temp);
    TempDir folder;
    CopyDemoFiles(folder);
    const AnsiString sOldDir = GetCurrentDir();
    ASSERT_TRUE(SetCurrentDir(folder.Path().c_str()));
    SetVclMonitorSize(0, 0);
    VclSetArguments(1, std::vector<const char*> { "TKSetup" }.data());

    std::unique_ptr<TfrmMain> pForm(new TfrmMain(nullptr));
    pForm->DoCreate();
    pForm->Show();
    // An 800 x 600 window centred on the screen: (1024 - 800) / 2 = 112 and (768 - 600) / 2 = 84.
    EXPECT_EQ(pForm->Left(), 112);
    EXPECT_EQ(pForm->Top(), 84);
    EXPECT_EQ(pForm->Width(), 800);
    EXPECT_EQ(pForm->Height(), 600);

    struct SStep {
        const char* pszShot;
        const char* pszNode;
    };
    const SStep aSteps[] = {
        { "1-difficulty", "Difficulty" },
        { "2-hardware", "Hardware" },
        { "3-display", "Display" },
        { "4-advanced-graphics", "AdvancedGraphics" },
        { "5-keyboard-ctrl", "Keyboard" },
        { "6-function-list", "Function List" },
    };
    for (const SStep& step : aSteps) {
        SCOPED_TRACE(step.pszShot);
        // TreeIndexNames holds pairs of item index and node name. The page is found by its name,
        // and the index then picks the tree item to select.
        for (int i = 0; i < pForm->TreeIndexNames->Count(); ++i)
            if (pForm->TreeIndexNames->ValueFromIndex(i) == step.pszNode)
                pForm->tvMain->SetSelected(
                    pForm->tvMain->Items()->Item(StrToIntDef(pForm->TreeIndexNames->Names(i), -1)));
        EXPECT_EQ(pForm->NodeName(pForm->tvMain->Selected()), step.pszNode);
        if (std::string(step.pszNode) == "Keyboard" && pForm->sbCtrlLeft != nullptr)
            pForm->sbCtrlLeft->Click();
        if (std::string(step.pszNode) == "Function List" && pForm->sgFunctionMap != nullptr)
            pForm->sgFunctionMap->ClickCell(0, 1);

        // The server's picture is taken first, once painting has settled, and the grab after it,
        // so both show the same state of the page.
        const SPicture screen = Settle(pDisplay, pForm.get());
        ASSERT_GT(screen.nWidth, 0) << "the window cannot be read back";
        const std::string sBase = sShots + "/" + step.pszShot;
        EXPECT_TRUE(WritePicturePng(screen, sBase + ".png"));
        ASSERT_TRUE(VclGrabFormToPng(pForm.get(), temp.Path() + "/grab.png"));
        const SPicture grab = ReadPng(temp.Path() + "/grab.png");
        // Sizes must agree before the pixels are compared, since the loop below uses one index for
        // both pictures.
        ASSERT_EQ(grab.nWidth, screen.nWidth);
        ASSERT_EQ(grab.nHeight, screen.nHeight);
        if (grab.aPixels != screen.aPixels) {
            SPicture diff = screen;
            size_t nDiffering = 0;
            for (size_t n = 0; n < diff.aPixels.size(); ++n) {
                const bool bSame = grab.aPixels[n] == screen.aPixels[n];
                nDiffering += bSame ? 0 : 1;
                // Equal pixels are dimmed to a quarter so that the red ones stand out. The mask
                // removes bits shifted in from the next channel: 0x010000 >> 2 is 0x004000, which
                // would otherwise show as green.
                diff.aPixels[n] = bSame ? (screen.aPixels[n] >> 2 & 0x3F3F3F) : 0xFF0000;
            }
            WritePicturePng(grab, sBase + "-grab.png");
            WritePicturePng(diff, sBase + "-diff.png");
            ADD_FAILURE() << nDiffering << " pixels differ from the window's own picture; see " << sBase
                          << "-diff.png";
        }
        // Leaving the Difficulty page needs a difficulty, as a new user chooses one.
        if (std::string(step.pszNode) == "Difficulty" && pForm->pChooseDifficulty != nullptr
            && pForm->pChooseDifficulty->Visible() && pForm->bSelectDifficulty != nullptr)
            pForm->bSelectDifficulty->Click();
    }
    VclTakeRecordedBoxes();
    pForm.reset();
    Application->ProcessMessages();
    XCloseDisplay(pDisplay);
    SetCurrentDir(sOldDir);
}

TEST(TKSetupXvfbTest, TheProgramStartedAsTheGameStartsItShowsTheKeyMapEditorAndClosesOnRequest)
{
    if (!OnXvfb())
        GTEST_SKIP() << "needs TKSETUP_DEMO_DIR and VCL_TEST_QT_PLATFORM=xcb (under xvfb-run)";
    Display* pDisplay = XOpenDisplay(nullptr);
    ASSERT_NE(pDisplay, nullptr) << "no X display";
    TempDir temp;
    const std::string sShots = ShotsFolder(temp);
    TempDir folder;
    CopyDemoFiles(folder);
    // Puts the program into the folder beside the files it reads, where the launch below looks for
    // it.
    ASSERT_EQ(symlink(TKSETUP_PROGRAM, (folder / "TKSetup").c_str()), 0);
    const std::string sTitle = [&] {
        std::unique_ptr<TStringList> pLanguage(new TStringList);
        pLanguage->LoadFromFile((folder.Path() + "/language.txt").c_str()); // any case
        return std::string(pLanguage->Values("fConfig"));
    }();
    ASSERT_FALSE(sTitle.empty());

    // As the game does it, in its folder.
    const AnsiString sOldDir = GetCurrentDir();
    ASSERT_TRUE(SetCurrentDir(folder.Path().c_str()));
    // An array and not a literal, because CreateProcess takes a writable command line.
    char szCommandLine[] = "TKSetup.exe -keymap";
    STARTUPINFO startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    const BOOL bStarted = CreateProcess(
        "TKSetup.exe", szCommandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
    // Restored before the check, so a failed start does not leave the test in the wrong folder.
    SetCurrentDir(sOldDir);
    ASSERT_TRUE(bStarted);

    // One window, the Keyboard page alone, 800 x 600 in the middle of the 1024 x 768 screen.
    std::vector<Window> aWindows;
    ASSERT_TRUE(WaitUntil([&] {
        XSync(pDisplay, False);
        aWindows = XFindTopWindows(pDisplay, sTitle);
        return !aWindows.empty();
    }));
    ASSERT_EQ(aWindows.size(), 1u);
    int x = 0, y = 0, nWidth = 0, nHeight = 0;
    // A new window may not have its final size yet, so the size is waited for and the position is
    // checked afterwards.
    ASSERT_TRUE(WaitUntil([&] {
        XSync(pDisplay, False);
        return Geometry(pDisplay, aWindows[0], x, y, nWidth, nHeight) && nWidth == 800 && nHeight == 600;
    }));
    EXPECT_EQ(x, 112);
    EXPECT_EQ(y, 84);
    SPicture last;
    SPicture screen;
    // The form is in another process, so Settle cannot run its messages. Painting counts as
    // finished when two grabs in a row are equal; the width test keeps two failed, empty grabs
    // from passing as equal.
    ASSERT_TRUE(WaitUntil([&] {
        XSync(pDisplay, False);
        screen = XGrabWindow(pDisplay, aWindows[0]);
        const bool bSame = screen.nWidth > 0 && screen.aPixels == last.aPixels;
        last = screen;
        return bSame;
    }));
    EXPECT_TRUE(WritePicturePng(screen, sShots + "/7-program-keymap.png"));

    RequestClose(pDisplay, aWindows[0]);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, TEST_PATIENCE_MS), WAIT_OBJECT_0);
    // Starts at a value other than 0, so an exit code that was not filled in cannot pass for
    // success.
    DWORD nExitCode = 99;
    EXPECT_TRUE(GetExitCodeProcess(process.hProcess, &nExitCode));
    EXPECT_EQ(nExitCode, 0u);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    TIniFile ini((folder / "Tavrel.ini").c_str());
    // The program writes its size when it closes, so this is read after the exit. The default of
    // -1 shows a missing key.
    EXPECT_EQ(ini.ReadInteger("Config", "ConfigWidth", -1), 800);
    EXPECT_EQ(ini.ReadInteger("Config", "ConfigHeight", -1), 600);
    XCloseDisplay(pDisplay);
}

TEST(TKSetupXvfbSmallScreenTest, TheFullWindowFillsASmallScreen)
{
    if (!OnXvfb())
        GTEST_SKIP() << "needs TKSETUP_DEMO_DIR and VCL_TEST_QT_PLATFORM=xcb (under xvfb-run)";
    Display* pDisplay = XOpenDisplay(nullptr);
    ASSERT_NE(pDisplay, nullptr) << "no X display";
    if (DisplayWidth(pDisplay, DefaultScreen(pDisplay)) != 640
        || DisplayHeight(pDisplay, DefaultScreen(pDisplay)) != 480) {
        // GTEST_SKIP returns from the test, so the display is closed before it.
        XCloseDisplay(pDisplay);
        GTEST_SKIP() << "needs a 640 x 480 screen";
    }
    TempDir temp;
    const std::string sShots = ShotsFolder(temp);
    TempDir folder;
    CopyDemoFiles(folder);
    const AnsiString sOldDir = GetCurrentDir();
    ASSERT_TRUE(SetCurrentDir(folder.Path().c_str()));
    SetVclMonitorSize(0, 0);
    VclSetArguments(1, std::vector<const char*> { "TKSetup" }.data());
    std::unique_ptr<TfrmMain> pForm(new TfrmMain(nullptr));
    pForm->DoCreate();
    pForm->Show();
    EXPECT_EQ(pForm->WindowState(), wsMaximized);
    const SPicture screen = Settle(pDisplay, pForm.get());
    ASSERT_GT(screen.nWidth, 0);
    EXPECT_TRUE(WritePicturePng(screen, sShots + "/8-small-screen.png"));
    const std::vector<Window> aWindows = XFindTopWindows(pDisplay, std::string(pForm->Caption()));
    ASSERT_EQ(aWindows.size(), 1u);
    // The position starts at -1 so that the expected 0 must come from the server.
    int x = -1, y = -1, nWidth = 0, nHeight = 0;
    ASSERT_TRUE(Geometry(pDisplay, aWindows[0], x, y, nWidth, nHeight));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(nWidth, 640);
    EXPECT_EQ(nHeight, 480);
    VclTakeRecordedBoxes();
    pForm.reset();
    Application->ProcessMessages();
    XCloseDisplay(pDisplay);
    SetCurrentDir(sOldDir);
}
