// UiControlsFixture (see the header).
#include "UiControlsFixture.h"

#include <cstring>
#include <sstream>

#include "CUIControlBase.h"
#include "CUIManager.h"
#include "CVidMode.h"

// Draw and Compose each fill the back surface with the sentinel, paint over it, one through a
// control's Render and the other through the caller's function, and return the result of Snapshot.
// FirstDifference then compares two such pictures pixel by pixel. Panels made here stay owned by
// m_aPanels until TearDown, so controls added to them must not be used after that.
void UiControlsFixture::TearDown()
{
    // The panels go before the screen whose manager they name.
    m_aPanels.clear();
}

std::vector<std::string> UiControlsFixture::TakeSounds()
{
    std::vector<std::string> aSounds;
    for (const std::string& sCall : m_bed.Screen().CallsStartingWith("PlayGUISound ")) {
        aSounds.push_back(sCall.substr(std::strlen("PlayGUISound ")));
    }
    // Clearing after the copy keeps these sounds out of the next call's result.
    m_bed.Screen().ClearCalls();
    return aSounds;
}

CUIPanel* UiControlsFixture::MakePanel(WORD x, WORD y, WORD nWidth, WORD nHeight)
{
    CHU_PANEL info;
    // The id is the index the panel is about to take, so the first panel gets 0 and the second 1.
    info.nId = static_cast<LONG>(m_aPanels.size());
    info.x = x;
    info.y = y;
    info.nWidth = nWidth;
    info.nHeight = nHeight;
    m_aPanels.push_back(std::make_unique<CUIPanel>(&Manager(), &info));
    // The pointer survives later growth of the vector, which moves the unique_ptr and not the
    // panel.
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
    // Both the label part and the common part have an nFlags, so the name must be qualified.
    record.CHU_LABEL::nFlags = nFlags;
    return record;
}

UiPicture UiControlsFixture::Snapshot()
{
    const std::vector<BYTE> aBytes = m_bed.ReadBack();
    // Four bytes make one entry: 640 x 480 pixels are 1228800 bytes and 307200 entries.
    UiPicture aPixels(aBytes.size() / 4);
    std::memcpy(aPixels.data(), aBytes.data(), aPixels.size() * 4);
    return aPixels;
}

UiPicture UiControlsFixture::Draw(CUIControlBase* pControl, BOOL* pResult)
{
    m_bed.Fill(UiTestBed::SENTINEL);
    pControl->m_rClip = UI_SCREEN;
    const BOOL bResult = pControl->Render(TRUE);
    if (pResult != nullptr) {
        *pResult = bResult;
    }
    return Snapshot();
}

UiPicture UiControlsFixture::Compose(const std::function<void(CVidMode*)>& draw)
{
    m_bed.Fill(UiTestBed::SENTINEL);
    CVidMode* pMode = Mode();
    EXPECT_TRUE(pMode->BKLock(UI_SCREEN));
    draw(pMode);
    pMode->BKUnlock();
    return Snapshot();
}

std::string UiControlsFixture::FirstDifference(const UiPicture& a, const UiPicture& b)
{
    // Equal sizes keep b[i] in range below.
    if (a.size() != b.size()) {
        return "sizes differ";
    }
    const size_t nWidth = static_cast<size_t>(m_bed.Width());
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            std::ostringstream out;
            // With a width of 640, index 1285 prints as (5, 2); std::hex comes after the position,
            // so only the pixel values are hexadecimal.
            out << "first difference at (" << i % nWidth << ", " << i / nWidth << "): " << std::hex << a[i] << " vs "
                << b[i];
            return out.str();
        }
    }
    return "";
}
