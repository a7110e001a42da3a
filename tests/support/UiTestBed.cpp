// UiTestBed (see the header).
#include "UiTestBed.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "CKeyFixture.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CTlkWriter.h"
#include "CUIManager.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "VidRef.h"
#include "VideoMemoryCap.h"
#include "dx/DDrawTestHooks.h"
#include "stream/CWriteStream.h"
#include "win32/TestHooks.h"
#include "win32/User.h"

namespace {

// The test bed whose screen records the static screen helpers.
UiTestBed* g_pCurrentBed = nullptr;

// Replaces a file that exists, but does not create its folder. A failed open gives false as well,
// since the stream stays in its failed state through the write.
bool WriteBytes(const std::filesystem::path& path, const void* pData, size_t nSize)
{
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(pData), static_cast<std::streamsize>(nSize));
    return static_cast<bool>(out);
}

} // namespace

// ---- the recording screen -------------------------------------------------------------------------

UiRecordingScreen::UiRecordingScreen() = default;

UiRecordingScreen::~UiRecordingScreen()
{
    // The panels go before the screen's members do.
    m_cUIManager.UnInit();
}

void UiRecordingScreen::AdjustPanelRect(LONG nPanelId, RECT* pRect)
{
    // The rectangle is only read, so recording does not move the panel.
    if (m_bRecordAdjust && pRect != NULL) {
        Record("AdjustPanelRect " + std::to_string(nPanelId) + " " + std::to_string(pRect->left) + " "
            + std::to_string(pRect->top) + " " + std::to_string(pRect->right) + " " + std::to_string(pRect->bottom));
    }
}

void UiRecordingScreen::EnableEditKeys(SHORT nMode)
{
    Record("EnableEditKeys " + std::to_string(nMode));
}

void UiRecordingScreen::DisableEditKeys()
{
    Record("DisableEditKeys");
}

void UiRecordingScreen::OnRestButtonClick()
{
    Record("OnRestButtonClick");
}

void UiRecordingScreen::Record(const std::string& sCall)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_aCalls.push_back(sCall);
}

std::vector<std::string> UiRecordingScreen::Calls() const
{
    // The list is copied under the lock, so the caller can walk the result while another thread
    // goes on recording.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_aCalls;
}

std::vector<std::string> UiRecordingScreen::CallsStartingWith(const char* szPrefix) const
{
    std::vector<std::string> aResult;
    // Calls takes the lock and returns a copy. Locking here too would lock a std::mutex twice on
    // one thread, which it does not allow.
    for (const std::string& sCall : Calls()) {
        // A search that may start no later than position 0 tests the beginning alone and does not
        // scan the rest.
        if (sCall.rfind(szPrefix, 0) == 0) {
            aResult.push_back(sCall);
        }
    }
    return aResult;
}

void UiRecordingScreen::ClearCalls()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_aCalls.clear();
}

// ---- the test bed -------------------------------------------------------------------------------

UiTestBed::UiTestBed()
    : m_pScreen(std::make_unique<UiRecordingScreen>())
{
    // The hooks are plain static functions with no object passed in, so they find their bed
    // through this pointer. The bed built last gets the records.
    g_pCurrentBed = this;
    CTavrelEngine::s_pfnGUISoundHook = &UiTestBed::RecordGUISound;
    CTavrelEngine::s_pfnSwitchToScreenHook = &UiTestBed::RecordSwitchToScreen;
}

// Takes things down so that the application holds no pointer to a freed object: the active engine
// is cleared before the screen goes, and the game and cursor pointers before their objects. A bed
// that was not started has no application pointers to clear.
UiTestBed::~UiTestBed()
{
    if (m_bStarted) {
        CTavrelTessel& app = App();
        if (app.m_pActiveEngine == m_pScreen.get()) {
            app.m_pActiveEngine = NULL;
        }
    }
    m_pScreen.reset();
    if (m_bStarted) {
        CTavrelTessel& app = App();
        app.m_pObjectGame = NULL;
        app.m_pObjectCursor = NULL;
    }
    // The game object gives its resources (the colour gradient among them) back to the resource
    // manager, which the application's destruction takes down: it goes first.
    m_pGame.reset();
    Destroy();
    m_pCursor.reset();
    // The screen size and the hooks are global and outlive the bed, so they are put back here for
    // the next test in the process.
    CVidMode::SCREENWIDTH = 640;
    CVidMode::SCREENHEIGHT = 480;
    PlResetDDrawTestHooks();
    PlResetTestHooks();
    CTavrelEngine::s_pfnGUISoundHook = NULL;
    CTavrelEngine::s_pfnSwitchToScreenHook = NULL;
    if (g_pCurrentBed == this) {
        g_pCurrentBed = nullptr;
    }
}

void UiTestBed::RecordGUISound(const CResRef& sound)
{
    // A sound played while there is no bed is dropped.
    if (g_pCurrentBed != nullptr) {
        g_pCurrentBed->Screen().Record(std::string("PlayGUISound ") + sound.GetTerminated().c_str());
    }
}

void UiTestBed::RecordSwitchToScreen(BYTE nScreen)
{
    if (g_pCurrentBed != nullptr) {
        // std::to_string takes the BYTE as a number, so screen 3 is recorded as "3" and not as a
        // character.
        g_pCurrentBed->Screen().Record("SwitchToScreen " + std::to_string(nScreen));
    }
}

void UiTestBed::Override(const std::string& sFile, const std::vector<BYTE>& aBytes)
{
    // Does nothing when the folder is there already, so this can be called for many files. A
    // second call with the same name replaces the first file.
    std::filesystem::create_directories(Folder() / "override");
    EXPECT_TRUE(WriteBytes(Folder() / ("override/" + sFile), aBytes.data(), aBytes.size())) << sFile;
}

// Works in a fixed order: the files on disk, the ini settings and platform hooks, the application
// that uses them, then the game object, the cursor and the screen. The checks are EXPECT, so a
// failed step is reported and the later ones still run; the first failure is the one to look at.
void UiTestBed::Start(LONG nResolution)
{
    std::filesystem::create_directories(Folder() / "override");
    CKeyFixture key;
    key.AddArchive("data\\NONE.bif", 0, 0x001);
    const std::vector<BYTE> aKey = key.Build();
    EXPECT_TRUE(WriteBytes(Folder() / "Tessel.key", aKey.data(), aKey.size()));

    CTlkWriter writer;
    std::string sError;
    // The map is sorted, so its last key is the highest string number. The loop writes an entry
    // for each number up to it, because an entry is found by its position: texts 5 and 9 give ten
    // entries, 0 to 9, with empty ones in the gaps. With no texts the table still gets entry 0.
    const DWORD nLast = m_aTexts.empty() ? 0 : m_aTexts.rbegin()->first;
    for (DWORD n = 0; n <= nLast; ++n) {
        const auto it = m_aTexts.find(n);
        const std::string sText = it != m_aTexts.end() ? it->second : std::string();
        // A text naming a token ("<NAME>") has it replaced when it is fetched.
        const WORD nFlags = sText.empty() ? 0
            : static_cast<WORD>(CTlkWriter::FLAG_TEXT
                | (sText.find('<') != std::string::npos ? CTlkWriter::FLAG_TOKENS : 0));
        EXPECT_TRUE(writer.AddEntry(nFlags, sText, "", 0, 0, nullptr, sError)) << sError;
    }
    CWriteStream out;
    EXPECT_TRUE(writer.Write(out, sError)) << sError;
    EXPECT_TRUE(WriteBytes(Folder() / "dialog.tlk", out.Buffer().data(), out.Buffer().size()));

    Ini().Set("Program Options", "BitsPerPixel", 32);
    Ini().Set("Program Options", "Full Screen", 0);
    Ini().Set("Program Options", "Resolution", nResolution);
    PlHookSystemMetric(SM_CXFULLSCREEN, 4096);
    PlHookSystemMetric(SM_CYFULLSCREEN, 4096);
    PlHookSleep(TRUE);
    CVidMode::NUM_VRAM_TILES = 100;
    PlDDrawCapVideoMemory(DrawingVideoMemory(4));
    CTavrelTessel& app = Construct();
    // The path is relative, so it depends on the game folder being the current directory.
    app.cDimm.AddDirectory(CString(".\\override\\"), FALSE);
    // The qualified name calls CTessel's own Init and passes over any override in a derived class.
    app.CTessel::Init();
    EXPECT_TRUE(app.m_cTlkTable.AddTlkFile(CString((Folder() / "dialog.tlk").c_str()), 0, 0, TRUE));
    EXPECT_TRUE(app.InitInstance(NULL, 1));

    m_pGame = std::make_unique<COmnGame>();
    m_pCursor = std::make_unique<COmnCursor>();
    // The application gets plain pointers; the bed keeps ownership and clears them in its
    // destructor.
    app.m_pObjectGame = m_pGame.get();
    app.m_pObjectCursor = m_pCursor.get();
    // From here on the destructor has application pointers to undo.
    m_bStarted = TRUE;

    // The mode is chosen before the screen becomes active, and the check after that confirms that
    // the application took the screen's mode.
    EXPECT_TRUE(m_pScreen->SelectVideoMode(0));
    app.SelectEngine(m_pScreen.get());
    EXPECT_EQ(app.GetCurrentVideoMode(), m_pScreen->pVidMode);
    // The size is known only once the mode is selected. CompareFrame uses it as the size of its
    // images, so it must match the back surface.
    m_nWidth = CVidMode::SCREENWIDTH;
    m_nHeight = CVidMode::SCREENHEIGHT;
    Fill(SENTINEL);
}

void UiTestBed::Load(const char* szChu, BOOL bDoubleSize)
{
    Manager().Init(m_pScreen.get(), CResRef(szChu), bDoubleSize);
}

CVidMode* UiTestBed::Mode()
{
    return App().GetCurrentVideoMode();
}

void UiTestBed::SetToolTipDelay(LONG nTicks)
{
    // The game object is made by Start, so this must come after it.
    m_pGame->GetOptions().m_toolTips = nTicks;
}

// ---- actions ------------------------------------------------------------------------------------

void UiTestBed::Move(int x, int y)
{
    // The position is stored before the event is sent, so code that reads m_ptPointer in answer to
    // it sees the new point. The lock is given up first and is not held while the manager works.
    CTavrelTessel& app = App();
    app.m_csPointer.Lock();
    app.m_ptPointer = POINT { x, y };
    app.m_csPointer.Unlock();
    Manager().OnMouseMove(x, y);
}

void UiTestBed::Press(int x, int y, BOOL bRight)
{
    CTavrelTessel& app = App();
    app.m_csPointer.Lock();
    app.m_ptPointer = POINT { x, y };
    app.m_csPointer.Unlock();
    if (bRight) {
        Manager().OnRButtonDown(x, y);
    } else {
        Manager().OnLButtonDown(x, y);
    }
}

// Nothing here checks for an earlier Press; a release on its own is sent as it is.
void UiTestBed::Release(int x, int y, BOOL bRight)
{
    CTavrelTessel& app = App();
    app.m_csPointer.Lock();
    app.m_ptPointer = POINT { x, y };
    app.m_csPointer.Unlock();
    if (bRight) {
        Manager().OnRButtonUp(x, y);
    } else {
        Manager().OnLButtonUp(x, y);
    }
}

// Sends the double click alone. Windows sends down, up, double click, up, so a test that needs the
// whole run must add the Press and Release calls itself.
void UiTestBed::DblClk(int x, int y)
{
    CTavrelTessel& app = App();
    app.m_csPointer.Lock();
    app.m_ptPointer = POINT { x, y };
    app.m_csPointer.Unlock();
    Manager().OnLButtonDblClk(x, y);
}

BOOL UiTestBed::Key(WORD nVirtualKey)
{
    return Manager().OnKeyDown(nVirtualKey);
}

void UiTestBed::Tick(int nTicks)
{
    // A count of 0 or less does nothing.
    for (int n = 0; n < nTicks; n++) {
        Manager().TimerUpdate();
    }
}

void UiTestBed::Frame()
{
    Manager().Render();
}

// ---- the back surface ---------------------------------------------------------------------------

void UiTestBed::Fill(DWORD nValue)
{
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    // DirectDraw structures carry their own size, which must be set before the call.
    desc.dwSize = sizeof(desc);
    // ASSERT_TRUE returns from this function alone, and the caller goes on. It needs a void
    // function, which is why ReadBack and Pixel use ADD_FAILURE and return a value.
    ASSERT_TRUE(Mode()->LockSurface(CVIDOMN_SURFACE_BACK, &desc, NULL));
    for (DWORD y = 0; y < desc.dwHeight; ++y) {
        // lPitch counts bytes and can be more than the width times 4, so the step is made on a
        // BYTE pointer before the cast.
        DWORD* pRow = reinterpret_cast<DWORD*>(static_cast<BYTE*>(desc.lpSurface) + static_cast<ptrdiff_t>(y) * desc.lPitch);
        for (DWORD x = 0; x < desc.dwWidth; ++x) {
            pRow[x] = nValue;
        }
    }
    Mode()->UnLockSurface(CVIDOMN_SURFACE_BACK, desc.lpSurface);
}

std::vector<BYTE> UiTestBed::ReadBack()
{
    std::vector<BYTE> aImage;
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    if (!Mode()->LockSurface(CVIDOMN_SURFACE_BACK, &desc, NULL)) {
        ADD_FAILURE() << "cannot lock the back surface";
        return aImage;
    }
    const size_t nRow = static_cast<size_t>(desc.dwWidth) * 4;
    aImage.resize(nRow * desc.dwHeight);
    for (DWORD y = 0; y < desc.dwHeight; ++y) {
        // Copying row by row leaves out any padding at the row ends: 640 x 480 gives 2560 * 480 =
        // 1228800 bytes.
        std::memcpy(aImage.data() + y * nRow, static_cast<BYTE*>(desc.lpSurface) + static_cast<ptrdiff_t>(y) * desc.lPitch,
            nRow);
    }
    Mode()->UnLockSurface(CVIDOMN_SURFACE_BACK, desc.lpSurface);
    return aImage;
}

DWORD UiTestBed::Pixel(LONG x, LONG y)
{
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    // Right and bottom are exclusive, so this locks one pixel, and lpSurface then points at that
    // pixel and not at the surface's start.
    const RECT r = { x, y, x + 1, y + 1 };
    if (!Mode()->LockSurface(CVIDOMN_SURFACE_BACK, &desc, &r)) {
        ADD_FAILURE() << "cannot lock the back surface";
        return 0xFFFFFFFF;
    }
    DWORD nValue = 0;
    std::memcpy(&nValue, desc.lpSurface, sizeof(nValue));
    Mode()->UnLockSurface(CVIDOMN_SURFACE_BACK, desc.lpSurface);
    return nValue;
}

std::string UiTestBed::CompareFrame(const std::function<void()>& compose, const char* szName)
{
    // The frame must be read first, because compose draws over the same surface.
    const std::vector<BYTE> aActual = ReadBack();
    Fill(SENTINEL);
    compose();
    const std::vector<BYTE> aExpected = ReadBack();
    VidRef::Display display;
    display.eFormat = EVidFormat::BPP32;
    const VidRef::Image expected(aExpected, static_cast<int>(m_nWidth), static_cast<int>(m_nHeight), 4);
    return VidRef::CompareImages(expected, aActual, display, szName);
}

std::string UiTestBed::FrameEquals(const std::function<void()>& compose, const char* szName)
{
    // Starting from the sentinel makes a pixel that the frame leaves undrawn match one that
    // compose leaves undrawn. CompareFrame alone judges all that was drawn since the last fill.
    Fill(SENTINEL);
    Frame();
    return CompareFrame(compose, szName);
}
