// UiControlsFixture (see the header).
#include "UiControlsFixture.h"

#include <cstring>
#include <sstream>

#include "CTavrelTessel.h"
#include "CUIControlBase.h"
#include "CUIManager.h"
#include "CVidMode.h"
#include "CVidOmn.h"

void UiControlsFixture::TearDown()
{
    m_aPanels.clear();
    if (m_pEngine != nullptr && g_pTavrelTessel != nullptr) {
        App().m_pActiveEngine = NULL;
    }
    m_pEngine.reset();
    ScreensFixture::TearDown();
}

void UiControlsFixture::StartScreen()
{
    Start();
    m_pEngine = std::make_unique<CTavrelEngine>();
    Activate(m_pEngine.get());
}

CUIPanel* UiControlsFixture::MakePanel(WORD x, WORD y, WORD nWidth, WORD nHeight)
{
    CHU_PANEL info;
    info.nId = static_cast<LONG>(m_aPanels.size());
    info.x = x;
    info.y = y;
    info.nWidth = nWidth;
    info.nHeight = nHeight;
    m_aPanels.push_back(std::make_unique<CUIPanel>(&Manager(), &info));
    return m_aPanels.back().get();
}

CHU_CONTROL_BUTTON UiControlsFixture::ButtonRecord(
    DWORD nId, WORD x, WORD y, WORD nWidth, WORD nHeight, const char* szBam)
{
    CHU_CONTROL_BUTTON record {};
    record.nId = nId;
    record.x = x;
    record.y = y;
    record.nWidth = nWidth;
    record.nHeight = nHeight;
    record.refBam = CResRef(szBam);
    record.nSequence = 0;
    record.nTextFlags = 0;
    record.nFrameNormal = 0;
    record.nFramePressed = 1;
    record.nFrameDisabled = 3;
    record.nAnchorX = 0;
    record.nAnchorY = 0;
    return record;
}

CHU_CONTROL_LABEL UiControlsFixture::LabelRecord(
    DWORD nId, WORD x, WORD y, WORD nWidth, WORD nHeight, const char* szFont, WORD nFlags)
{
    CHU_CONTROL_LABEL record {};
    record.nId = nId;
    record.x = x;
    record.y = y;
    record.nWidth = nWidth;
    record.nHeight = nHeight;
    record.strText = 0xFFFFFFFF;
    record.refTextFont = CResRef(szFont);
    record.rgbText = 0xFFFFFF;
    record.rgbBackground = 0;
    record.CHU_LABEL::nFlags = nFlags;
    return record;
}

std::vector<WORD> UiControlsFixture::Snapshot()
{
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    std::vector<WORD> aPixels;
    if (!Mode()->LockSurface(CVIDOMN_SURFACE_BACK, &desc, NULL)) {
        ADD_FAILURE() << "cannot lock the back surface";
        return aPixels;
    }
    aPixels.reserve(size_t(desc.dwWidth) * desc.dwHeight);
    for (DWORD y = 0; y < desc.dwHeight; ++y) {
        const WORD* pRow
            = reinterpret_cast<const WORD*>(static_cast<BYTE*>(desc.lpSurface) + static_cast<ptrdiff_t>(y) * desc.lPitch);
        aPixels.insert(aPixels.end(), pRow, pRow + desc.dwWidth);
    }
    Mode()->UnLockSurface(CVIDOMN_SURFACE_BACK, desc.lpSurface);
    return aPixels;
}

std::vector<WORD> UiControlsFixture::Draw(CUIControlBase* pControl, BOOL* pResult)
{
    Fill(SENTINEL);
    pControl->m_rClip = UI_SCREEN;
    const BOOL bResult = pControl->Render(TRUE);
    if (pResult != nullptr) {
        *pResult = bResult;
    }
    return Snapshot();
}

std::vector<WORD> UiControlsFixture::Compose(const std::function<void(CVidMode*)>& draw)
{
    Fill(SENTINEL);
    CVidMode* pMode = Mode();
    EXPECT_TRUE(pMode->BKLock(UI_SCREEN));
    draw(pMode);
    pMode->BKUnlock();
    return Snapshot();
}

std::string UiControlsFixture::FirstDifference(const std::vector<WORD>& a, const std::vector<WORD>& b)
{
    if (a.size() != b.size()) {
        return "sizes differ";
    }
    const size_t nWidth = CVidMode::SCREENWIDTH;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            std::ostringstream out;
            out << "first difference at (" << i % nWidth << ", " << i / nWidth << "): " << std::hex << a[i] << " vs "
                << b[i];
            return out.str();
        }
    }
    return "";
}
