// MonsterDrawBed: a small area on a 32-bit display with a MonsterBamSet's images, on which the
// monster families' tests draw one animation through the viewport's FX surface and read back
// single pixels of the back surface.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BamBuilder.h"
#include "CAnimationBase.h"
#include "CGameArea.h"
#include "COmnara.h"
#include "CVidOmn.h"
#include "CWorldFixture.h"
#include "MonsterBamSet.h"
#include "afx/CSingleLock.h"
#include <gtest/gtest.h>

class MonsterDrawBed {
public:
    // The set's images and the colour gradient; FALSE when the area or display cannot start.
    BOOL Start(const std::function<void(MonsterBamSet&)>& fill)
    {
        m_pFx = std::make_unique<CWorldFixture>(CWorldFixture::AREA_SMALL);
        RecordSetBuilder& set = m_pFx->Session().Set();
        MonsterBamSet bams;
        fill(bams);
        bams.WriteTo([&set](const std::string& sFile, const std::vector<BYTE>& aBytes) {
            const size_t nDot = sFile.rfind('.');
            set.Record(sFile.substr(0, nDot), sFile.substr(nDot + 1), aBytes);
        });
        set.Record("MPALETTE", "BMP", BamBuilder::GradientBmp());
        m_pFx->Build();
        m_pFx->FixClock(100000);
        m_pFx->HookSleeps(TRUE);
        m_pArea = m_pFx->Session().Area().Load();
        return m_pArea != nullptr && m_pFx->StartDisplay(EVidFormat::BPP32);
    }
    void Stop()
    {
        if (m_pFx) {
            m_pFx->StopDisplay();
        }
        m_pFx.reset();
    }

    // Fills the back surface with the same seeded ground, then draws the animation standing at
    // the area point pt with its own box and centre (nothing drawn with bDraw clear).
    void Draw(CAnimationBase& anim, const CPoint& pt, BOOL bDraw = TRUE, BYTE nTransparency = 0)
    {
        m_pFx->FillBackSurface(7);
        if (!bDraw) {
            return;
        }
        COmnara& view = m_pArea->m_cOmnara;
        RECT rFx = {};
        POINT centre = {};
        anim.GetCurrentCenter(rFx, centre, 0);
        const RECT rClip = { pt.x - 100, pt.y - 100, pt.x + 100, pt.y + 100 };
        CSingleLock lock(&m_pArea->m_critSect, TRUE);
        anim.Render(&view, m_pFx->Mode(), CVIDOMN_SURFACE_BACK, rFx, pt, centre, 0, 0xFFFFFF, rClip, 0, FALSE, 0,
            nTransparency);
    }

    // The colour of the back surface at the area point.
    uint32_t Pixel(const CPoint& pt)
    {
        CPoint screen;
        m_pArea->m_cOmnara.WorldToScreen(screen, pt.x, pt.y);
        const VidRef::Image image = m_pFx->BackSurface();
        uint32_t v = 0;
        std::memcpy(&v, &image.aBytes[(static_cast<size_t>(screen.y) * image.nWidth + screen.x) * image.nBpp], 4);
        return v & 0xFFFFFF;
    }

    std::unique_ptr<CWorldFixture> m_pFx;
    CGameArea* m_pArea = nullptr;
};
