// Shared fixture of the DirectDraw layer's tests: a DirectDraw object at the normal level,
// surfaces of a chosen depth, pixel access through locks, and a test window for presenting.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "dx/DDraw.h"
#include "dx/DDrawTestHooks.h"

class DDrawTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // An off-screen surface of that size and depth (16 bits: 5-6-5, or 5-5-5 with b555), in
    // system memory unless dwMemory says otherwise; fails the test when it cannot be made.
    IDirectDrawSurface* MakeSurface(
        int nWidth, int nHeight, DWORD dwBpp, bool b555 = false, DWORD dwMemory = DDSCAPS_SYSTEMMEMORY);

    // Pixels through a lock of the whole surface (raw values of the surface's pixel size).
    static std::vector<DWORD> ReadAll(IDirectDrawSurface* pSurface);
    static void WriteAll(IDirectDrawSurface* pSurface, const std::vector<DWORD>& pixels);
    // Each pixel a different value: (x + 1) + 64 * (y + 1) masked to the pixel size, or seeded.
    static std::vector<DWORD> Pattern(IDirectDrawSurface* pSurface, unsigned nSeed = 0);
    static SIZE SizeOf(IDirectDrawSurface* pSurface);

    // A visible popup window of the test class at (x, y), client size cx x cy.
    HWND MakeWindow(int x, int y, int cx, int cy);

    IDirectDraw2* m_pDraw = nullptr;
    std::vector<IDirectDrawSurface*> m_surfaces; // released at tear-down
    HWND m_hWnd = NULL;
};
