/*
 * Gives DirectDraw tests their object, surfaces, pixel access and window. SetUp makes the
 * DirectDraw object that MakeSurface needs, and what MakeSurface and MakeWindow make is kept in
 * the fixture until TearDown. ReadAll and WriteAll move raw pixel values through a lock in row
 * order, the order in which Pattern builds its values, so a pattern can be written, read back and
 * compared element by element.
 */
#include "DDrawTestSupport.h"

#include <cstring>
#include <random>

#include "win32/Messages.h"
#include "win32/User.h"

namespace {

const char* const TEST_CLASS = "DDrawTestClass";

LRESULT CALLBACK TestWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(hWnd, uMsg, wParam, lParam);
}

// Two bytes give (1 << 16) - 1 = 0xFFFF. Four bytes are a case of their own because shifting a
// 32-bit value by 32 is undefined.
DWORD MaskFor(int nBytes)
{
    return nBytes == 4 ? 0xFFFFFFFFu : (1u << (8 * nBytes)) - 1;
}

} // namespace

void DDrawTest::SetUp()
{
    PlResetDDrawTestHooks();
    LPDIRECTDRAW pDraw = nullptr;
    ASSERT_EQ(DD_OK, DirectDrawCreate(NULL, &pDraw, NULL));
    ASSERT_EQ(DD_OK, pDraw->QueryInterface(IID_IDirectDraw2, reinterpret_cast<void**>(&m_pDraw)));
    // QueryInterface took its own reference, so the object lives on through m_pDraw.
    pDraw->Release();
    ASSERT_EQ(DD_OK, m_pDraw->SetCooperativeLevel(NULL, DDSCL_NORMAL));
}

void DDrawTest::TearDown()
{
    // Surfaces go before the DirectDraw object that made them. GoogleTest runs TearDown even after
    // a fatal failure in SetUp, hence the null test on m_pDraw.
    for (IDirectDrawSurface* pSurface : m_surfaces) {
        pSurface->Release();
    }
    m_surfaces.clear();
    if (m_pDraw != nullptr) {
        m_pDraw->Release();
        m_pDraw = nullptr;
    }
    // A test may have destroyed its window already, so the handle is checked first.
    if (m_hWnd != NULL && IsWindow(m_hWnd)) {
        DestroyWindow(m_hWnd);
    }
    m_hWnd = NULL;
    PlResetDDrawTestHooks();
}

// The fixture keeps the reference and releases it in TearDown, so a test must not release the
// returned pointer itself. A failed creation returns NULL and is not recorded.
IDirectDrawSurface* DDrawTest::MakeSurface(int nWidth, int nHeight, DWORD dwBpp, bool b555, DWORD dwMemory)
{
    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | dwMemory;
    desc.dwWidth = static_cast<DWORD>(nWidth);
    desc.dwHeight = static_cast<DWORD>(nHeight);
    desc.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
    desc.ddpfPixelFormat.dwFlags = DDPF_RGB;
    desc.ddpfPixelFormat.dwRGBBitCount = dwBpp;
    // 5-5-5 leaves the top bit unused (0x7C00, 0x03E0, 0x001F), while 5-6-5 gives that bit to
    // green. Other depths get 8 bits per colour.
    if (dwBpp == 16) {
        desc.ddpfPixelFormat.dwRBitMask = b555 ? 0x7C00 : 0xF800;
        desc.ddpfPixelFormat.dwGBitMask = b555 ? 0x03E0 : 0x07E0;
        desc.ddpfPixelFormat.dwBBitMask = 0x001F;
    } else {
        desc.ddpfPixelFormat.dwRBitMask = 0xFF0000;
        desc.ddpfPixelFormat.dwGBitMask = 0x00FF00;
        desc.ddpfPixelFormat.dwBBitMask = 0x0000FF;
    }
    IDirectDrawSurface* pSurface = nullptr;
    EXPECT_EQ(DD_OK, m_pDraw->CreateSurface(&desc, &pSurface, NULL));
    if (pSurface != nullptr) {
        m_surfaces.push_back(pSurface);
    }
    return pSurface;
}

SIZE DDrawTest::SizeOf(IDirectDrawSurface* pSurface)
{
    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof(desc);
    EXPECT_EQ(DD_OK, pSurface->GetSurfaceDesc(&desc));
    return { static_cast<LONG>(desc.dwWidth), static_cast<LONG>(desc.dwHeight) };
}

std::vector<DWORD> DDrawTest::ReadAll(IDirectDrawSurface* pSurface)
{
    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof(desc);
    std::vector<DWORD> pixels;
    // ASSERT macros need a void function, so a failed lock is reported by hand and gives an empty
    // vector.
    if (pSurface->Lock(NULL, &desc, DDLOCK_WAIT, NULL) != DD_OK) {
        ADD_FAILURE() << "lock failed";
        return pixels;
    }
    int nBytes = static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount / 8);
    const BYTE* pBase = static_cast<const BYTE*>(desc.lpSurface);
    for (DWORD y = 0; y < desc.dwHeight; ++y) {
        for (DWORD x = 0; x < desc.dwWidth; ++x) {
            DWORD dw = 0;
            // Rows are lPitch bytes apart, which can exceed width * nBytes. Copying nBytes into a
            // zeroed DWORD leaves the upper bytes 0, which matches the masked values of Pattern.
            std::memcpy(&dw, pBase + y * desc.lPitch + x * nBytes, nBytes);
            pixels.push_back(dw);
        }
    }
    pSurface->Unlock(desc.lpSurface);
    return pixels;
}

void DDrawTest::WriteAll(IDirectDrawSurface* pSurface, const std::vector<DWORD>& pixels)
{
    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof(desc);
    ASSERT_EQ(DD_OK, pSurface->Lock(NULL, &desc, DDLOCK_WAIT, NULL));
    int nBytes = static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount / 8);
    BYTE* pBase = static_cast<BYTE*>(desc.lpSurface);
    size_t i = 0;
    for (DWORD y = 0; y < desc.dwHeight; ++y) {
        // A vector shorter than the surface ends the writing early and leaves the remaining pixels
        // as they were.
        for (DWORD x = 0; x < desc.dwWidth && i < pixels.size(); ++x, ++i) {
            std::memcpy(pBase + y * desc.lPitch + x * nBytes, &pixels[i], nBytes);
        }
    }
    pSurface->Unlock(desc.lpSurface);
}

std::vector<DWORD> DDrawTest::Pattern(IDirectDrawSurface* pSurface, unsigned nSeed)
{
    DDPIXELFORMAT pf = {};
    pf.dwSize = sizeof(pf);
    pSurface->GetPixelFormat(&pf);
    DWORD dwMask = MaskFor(static_cast<int>(pf.dwRGBBitCount / 8));
    SIZE size = SizeOf(pSurface);
    std::vector<DWORD> pixels;
    std::mt19937 random(nSeed);
    for (LONG y = 0; y < size.cy; ++y) {
        for (LONG x = 0; x < size.cx; ++x) {
            // Pixel (2, 1) gives 3 + 64 * 2 = 131. Before masking, values stay distinct for widths
            // up to 64. A nonzero seed repeats the same sequence on each call.
            DWORD dw = nSeed == 0 ? static_cast<DWORD>((x + 1) + 64 * (y + 1)) : static_cast<DWORD>(random());
            pixels.push_back(dw & dwMask);
        }
    }
    return pixels;
}

HWND DDrawTest::MakeWindow(int x, int y, int cx, int cy)
{
    static bool s_bRegistered = false;
    // A class name can be registered once per process, so the flag outlives the single test.
    if (!s_bRegistered) {
        WNDCLASS wc = {};
        wc.lpfnWndProc = TestWndProc;
        wc.lpszClassName = TEST_CLASS;
        s_bRegistered = RegisterClass(&wc) != 0;
    }
    // WS_POPUP has no frame, so the window size is also the client size.
    m_hWnd
        = CreateWindowEx(0, TEST_CLASS, "DDraw", WS_POPUP | WS_VISIBLE, x, y, cx, cy, NULL, NULL, NULL, NULL);
    EXPECT_NE(nullptr, m_hWnd);
    return m_hWnd;
}
