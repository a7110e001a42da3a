// The display of the drawing benchmarks: a test application in a temporary folder with mode 0 of
// the video object brought up full screen on the memory surfaces (SDL's dummy driver) at a chosen
// depth, and taken down again before the program ends.
#pragma once

#include <memory>
#include <string>

#include "CTestEngine.h"
#include "CTestTessel.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "CVideo.h"
#include "TempDir.h"
#include "dx/DDrawTestHooks.h"
#include "win32/Ini.h"

class CBenchDisplay {
public:
    CBenchDisplay()
    {
        CTestTessel::ResetProcessState();
        PlResetDDrawTestHooks();
        CVidMode::SCREENWIDTH = 640;
        CVidMode::SCREENHEIGHT = 480;
        m_dir.WriteFile("Tessel.ini", "[Program Options]\nFull Screen=1\nBitsPerPixel=16\n");
        m_pApp = std::make_unique<CTestTessel>(m_dir.Path().c_str());
    }
    ~CBenchDisplay() { Shutdown(); }
    CBenchDisplay(const CBenchDisplay&) = delete;
    CBenchDisplay& operator=(const CBenchDisplay&) = delete;

    // The display at nBits (16, 24 or 32), brought up the first time, switched afterwards; FALSE
    // when it cannot be.
    BOOL Use(int nBits)
    {
        if (m_pApp == nullptr) {
            return FALSE;
        }
        if (nBits == m_nBits) {
            return TRUE;
        }
        const std::string sBits = std::to_string(nBits);
        WritePrivateProfileString("Program Options", "BitsPerPixel", sBits.c_str(), m_pApp->GetIniFileName());
        m_pApp->m_bFullScreen = TRUE;
        if (!m_bStarted) {
            if (!m_pApp->InitInstance(NULL, 1)) {
                return FALSE;
            }
            m_pApp->m_bFullScreen = TRUE;
            m_pEngine = std::make_unique<CTestEngine>("bench");
            if (!m_pEngine->SelectVideoMode(0)) {
                return FALSE;
            }
            m_pApp->SelectEngine(m_pEngine.get());
            m_bStarted = TRUE;
        } else {
            CVidMode* pMode = m_pApp->cVideo.GetVideoMode(0);
            pMode->DeactivateVideoMode(NULL);
            m_pApp->cVideo.CleanUp();
            HWND hWnd = m_pApp->GetWnd()->GetSafeHwnd();
            if (!m_pApp->cVideo.Initialize2d(hWnd, TRUE) || !pMode->ActivateVideoMode(NULL, hWnd, TRUE)) {
                return FALSE;
            }
            m_pApp->cVideo.cSoftBlt.Init();
        }
        if (m_pApp->cVideo.GetBitsPerPixels() != nBits) {
            return FALSE;
        }
        m_nBits = nBits;
        return TRUE;
    }

    CVidOmn& Mode() { return *static_cast<CVidOmn*>(m_pApp->cVideo.GetVideoMode(0)); }
    CTestTessel& App() { return *m_pApp; }
    int Bits() const { return m_nBits; }
    int BytesPerPixel() const { return m_nBits / 8; }

    // Releases the surfaces and the application (once).
    void Shutdown()
    {
        if (m_pApp == nullptr) {
            return;
        }
        if (m_bStarted) {
            m_pApp->cVideo.GetVideoMode(0)->DeactivateVideoMode(NULL);
            m_pApp->cVideo.CleanUp();
            if (m_pApp->m_pActiveEngine == m_pEngine.get()) {
                m_pApp->m_pActiveEngine = NULL;
            }
        }
        m_pApp.reset();
        m_pEngine.reset();
    }

private:
    TempDir m_dir;
    std::unique_ptr<CTestTessel> m_pApp;
    std::unique_ptr<CTestEngine> m_pEngine;
    BOOL m_bStarted = FALSE;
    int m_nBits = 0;
};
