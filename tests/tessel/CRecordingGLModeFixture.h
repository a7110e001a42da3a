// CRecordingGLModeFixture: the video tests' application on the OpenGL path without a display: mode 0
// at the OpenGL mode's 32-bit layout (red in the low byte, shifts 0, 8 and 16), an active engine
// drawing through it, Is3dAccelerated TRUE, and a recording OpenGL table (RecordingGL) in place of
// the driver's entry points.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "CVideoFixture.h"
#include "RecordingGL.h"

class CRecordingGLModeFixture : public CVideoFixture {
protected:
    void SetUp() override
    {
        CVideoFixture::SetUp();
        Open();
    }

    void TearDown() override
    {
        Close();
        CVideoFixture::TearDown();
    }

    void Open()
    {
        MakeApp(FALSE);
        DDPIXELFORMAT pf;
        std::memset(&pf, 0, sizeof(pf));
        pf.dwSize = sizeof(pf);
        pf.dwFlags = DDPF_RGB;
        pf.dwRGBBitCount = 32;
        pf.dwRBitMask = 0x0000FF;
        pf.dwGBitMask = 0x00FF00;
        pf.dwBBitMask = 0xFF0000;
        Mode().SetPixelFormat(pf);
        Video().m_nBitsPerPixel = 32;
        Video().m_b3dAccelerated = TRUE;
        m_pEngine = std::make_unique<CTestEngine>("engine");
        m_pEngine->pVidMode = &Mode();
        App().m_pActiveEngine = m_pEngine.get();
        App().m_nFrameCount = 0;
        m_pGL = std::make_unique<RecordingGL>();
    }

    void Close()
    {
        m_pGL.reset();
        if (m_pApp) {
            Video().m_b3dAccelerated = FALSE;
            App().m_pActiveEngine = NULL;
        }
        m_pApp.reset();
        m_pEngine.reset();
    }

    RecordingGL& GL() { return *m_pGL; }

    std::unique_ptr<RecordingGL> m_pGL;
};
