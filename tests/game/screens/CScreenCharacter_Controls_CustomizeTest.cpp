// The record screen's customisation controls: the portrait pictures (a named bitmap, the
// fallbacks for a picture that does not load or is neither 24 nor 8 bits, nothing for an empty
// name or "none" in any case), the default-portrait arrows (wrapping at both ends, the popup's
// pending small and medium pictures, a refresh that keeps the cycle's place), the lists whose
// line choice goes to the screen's selection of that list, the export name that clears the
// list's selection, and the custom-portrait and play buttons.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../ui/UiControlsFixture.h"
#include "BmpBuilder.h"
#include "CGameSprite.h"
#include "CScreenCharacter.h"
#include "CScreenCharacterControls.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CUIPanel.h"
#include "RecordPopupFixture.h"
#include "UiArt.h"
#include "afx/CStringList.h"

namespace {

// ---- the pictures ----

constexpr DWORD PICTURE_COLOUR = 0x64C83C; // (100, 200, 60)
constexpr DWORD LARGE_FALLBACK_COLOUR = 0x3050D0; // (48, 80, 208)
constexpr DWORD SMALL_FALLBACK_COLOUR = 0xE6E600; // (230, 230, 0)

// A 24-bit picture relabelled as 16 bits (its rows hold more bytes than such a picture needs).
std::vector<BYTE> SixteenBitPicture()
{
    std::vector<BYTE> aBytes = BmpSpec::Solid24(20, 24, 100, 200, 60).Bytes();
    aBytes[28] = 16;
    aBytes[29] = 0;
    return aBytes;
}

class CScreenCharacterCustomizePictureTest : public UiControlsFixture {
protected:
    void SetUp() override
    {
        Override("PICBTN.BAM", UiArt::Button(20, 24).Bam());
        Override("PORTA.BMP", BmpSpec::Solid24(20, 24, 100, 200, 60).Bytes());
        Override("NOPORTLG.BMP", BmpSpec::Solid24(20, 24, 48, 80, 208).Bytes());
        Override("NOPORTSM.BMP", BmpSpec::Solid24(20, 24, 230, 230, 0).Bytes());
        Override("PORT16.BMP", SixteenBitPicture());
        Override("PORTFOUR.BMP", BmpSpec::Seeded4(20, 24, 3).Bytes());
        StartScreen();
    }
};

TEST_F(CScreenCharacterCustomizePictureTest, APictureDrawsItsBitmapOrTheFallbackOfItsPlace)
{
    struct SCase {
        const char* szWhat;
        DWORD nPanel;
        DWORD nControl;
        BOOL bDualClass;
        const char* szPicture;
        DWORD rgbWant; // 0: nothing drawn
    };
    const SCase aCases[] = {
        { "the record's portrait", 2, 2, FALSE, "PORTA", PICTURE_COLOUR },
        { "16 bits on the record", 2, 2, FALSE, "PORT16", LARGE_FALLBACK_COLOUR },
        { "16 bits as the picker's medium picture", 19, 0, FALSE, "PORT16", LARGE_FALLBACK_COLOUR },
        { "16 bits as the picker's small picture", 19, 1, FALSE, "PORT16", SMALL_FALLBACK_COLOUR },
        { "4 bits as the picker's small picture", 19, 1, FALSE, "PORTFOUR", SMALL_FALLBACK_COLOUR },
        { "missing as the picker's small picture", 19, 1, FALSE, "PORTGONE", SMALL_FALLBACK_COLOUR },
        { "a small picture's place on another panel", 2, 1, FALSE, "PORTGONE", LARGE_FALLBACK_COLOUR },
        { "\"none\" in small letters", 2, 2, FALSE, "none", 0 },
        { "\"NONE\"", 19, 1, FALSE, "NONE", 0 },
        { "no name", 2, 2, FALSE, "", 0 },
        { "the dual-class portrait", 5, 6, TRUE, "PORTA", PICTURE_COLOUR },
        { "16 bits on the dual-class popup", 5, 6, TRUE, "PORT16", LARGE_FALLBACK_COLOUR },
        { "the dual-class portrait's only fallback", 5, 1, TRUE, "PORTGONE", LARGE_FALLBACK_COLOUR },
        { "\"None\" on the dual-class popup", 5, 6, TRUE, "None", 0 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        CUIPanel* pPanel = MakePanel(0, 0);
        pPanel->m_nID = c.nPanel;
        CHU_CONTROL_BUTTON record = ButtonRecord(c.nControl, 100, 100, 20, 24, "PICBTN");
        CUIControlButtonCharGenPortrait* pPicture = nullptr;
        if (c.bDualClass) {
            pPicture = new CUIControlButtonCharacterDualClassPortrait(pPanel, &record);
        } else {
            pPicture = new CUIControlButtonCharacterPortraitPicture(pPanel, &record);
        }
        pPanel->AddControl(pPicture);
        pPicture->SetPortrait(CResRef(c.szPicture));
        BOOL bDrawn = FALSE;
        const UiPicture picture = Draw(pPicture, &bDrawn);
        const DWORD rgbCentre = picture[110 * 640 + 110] & 0xFFFFFF;
        if (c.rgbWant == 0) {
            EXPECT_FALSE(bDrawn);
            EXPECT_NE(rgbCentre, PICTURE_COLOUR);
            EXPECT_NE(rgbCentre, LARGE_FALLBACK_COLOUR);
            EXPECT_NE(rgbCentre, SMALL_FALLBACK_COLOUR);
        } else {
            EXPECT_TRUE(bDrawn);
            EXPECT_EQ(rgbCentre, c.rgbWant);
        }
        // The picture takes no mouse button.
        EXPECT_FALSE(pPicture->OnLButtonDown(105, 105));
    }
}

// The setter repaints only a new name, whatever its case.
TEST_F(CScreenCharacterCustomizePictureTest, TheSameNameInAnotherCaseAsksNoRepaint)
{
    CUIPanel* pPanel = MakePanel(0, 0);
    pPanel->m_nID = 2;
    CHU_CONTROL_BUTTON record = ButtonRecord(2, 100, 100, 20, 24, "PICBTN");
    auto* pPicture = new CUIControlButtonCharacterPortraitPicture(pPanel, &record);
    pPanel->AddControl(pPicture);
    pPicture->SetPortrait(CResRef("PORTA"));
    pPicture->m_nRenderCount = 0;
    pPicture->SetPortrait(CResRef("porta"));
    EXPECT_EQ(pPicture->m_nRenderCount, 0);
    pPicture->SetPortrait(CResRef("PORT16"));
    EXPECT_GT(pPicture->m_nRenderCount, 0);
}

// ---- the actions ----

class CScreenCharacterCustomizeTest : public RecordPopupFixture {
protected:
    void SetUp() override
    {
        RecordPopupFixture::SetUp();
        g_pTavrelTessel->m_pEngineCharacter = m_pScreen.get();
        CTestCallLog::Clear();
    }
    void TearDown() override
    {
        CTestCallLog::Clear();
        delete m_pScreen->m_pPortraits;
        m_pScreen->m_pPortraits = nullptr;
        delete m_pScreen->m_pCharacters;
        m_pScreen->m_pCharacters = nullptr;
        g_pTavrelTessel->m_pEngineCharacter = nullptr;
        RecordPopupFixture::TearDown();
    }

    template <class T, class TRecord = CHU_CONTROL_BUTTON> T* Add(CUIPanel* pPanel, DWORD nId)
    {
        TRecord record = Record<TRecord>(nId);
        auto* pControl = new T(pPanel, &record);
        pPanel->AddControl(pControl);
        return pControl;
    }
    CUIControlTextDisplayCharacterList* List(CUIPanel* pPanel, DWORD nId)
    {
        CHU_CONTROL_TEXTDISPLAY record = Record<CHU_CONTROL_TEXTDISPLAY>(nId);
        record.rgbText = 0xC0C0C0;
        record.nScrollBarId = 0xFFFFFFFF;
        auto* pList = new CUIControlTextDisplayCharacterList(pPanel, &record);
        pPanel->AddControl(pList);
        return pList;
    }
    // The colour of each row of a list.
    static std::vector<COLORREF> RowColours(CUIControlTextDisplay* pText, INT nRows)
    {
        std::vector<COLORREF> aColours;
        for (INT n = 0; n < nRows; n++) {
            COLORREF rgb = 0;
            EXPECT_TRUE(pText->GetItemTextColor(n, rgb));
            aColours.push_back(rgb);
        }
        return aColours;
    }
    static CStringList* Names(std::initializer_list<const char*> names)
    {
        auto* pList = new CStringList(10);
        for (const char* sz : names) {
            pList->AddTail(CString(sz));
        }
        return pList;
    }
};

// The arrows step through the default portraits of the character's sex, round at both ends; the
// popup's pending pictures follow and its refresh shows the large one without starting over.
TEST_F(CScreenCharacterCustomizeTest, TheArrowsWrapAndTheRefreshKeepsThePlace)
{
    CUIPanel* pPanel = Panel(CScreenCharacter::PANEL_PORTRAIT);
    auto* pPreview = Add<CUIControlButtonCharGenPortraitPreview>(pPanel, 0);
    auto* pPrevious = Add<CUIControlButtonCharacterPortraitPrevious>(pPanel, 1);
    auto* pNext = Add<CUIControlButtonCharacterPortraitNext>(pPanel, 2);
    Button(pPanel, 3);
    OnTop(pPanel);
    m_pScreen->ResetPortraitPanel(pPanel, m_pSprite);
    INT nCount = 0;
    while (true) {
        m_pScreen->NextDefaultPortrait(m_pSprite);
        nCount++;
        if (m_pScreen->m_nPortraitIndex == 0) {
            break;
        }
    }
    ASSERT_GT(nCount, 2);
    struct SCase {
        const char* szWhat;
        CUIControlButton* pButton;
        INT nFrom;
        INT nTo;
    };
    const SCase aCases[] = {
        { "previous on the first selects the last", pPrevious, 0, nCount - 1 },
        { "previous", pPrevious, nCount - 1, nCount - 2 },
        { "next", pNext, 0, 1 },
        { "next on the last selects the first", pNext, nCount - 1, 0 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        m_pScreen->m_nPortraitIndex = c.nFrom;
        c.pButton->OnLButtonClick(0, 0);
        EXPECT_EQ(m_pScreen->m_nPortraitIndex, c.nTo) << "the refresh is the popup's update, not its reset";
        const CString sBase = m_pScreen->GetDefaultPortrait(m_pSprite);
        EXPECT_EQ(m_pScreen->m_resRefSmallPortrait, CResRef(static_cast<const char*>(sBase + "S")));
        EXPECT_EQ(m_pScreen->m_resRefLargePortrait, CResRef(static_cast<const char*>(sBase + "M")));
        EXPECT_EQ(pPreview->GetPortrait(), CResRef(static_cast<const char*>(sBase + "L")));
    }
}

// A chosen line's marker goes to the selection of its list; the row takes the picked colour and
// the one picked before gives it back. A list in another place changes nothing.
TEST_F(CScreenCharacterCustomizeTest, AListChoiceGoesToItsListsSelection)
{
    CUIPanel* pPicker = Panel(CScreenCharacter::PANEL_PORTRAIT_LIST);
    CUIControlTextDisplayCharacterList* pMedium = List(pPicker, 2);
    CUIControlTextDisplayCharacterList* pSmall = List(pPicker, 3);
    Add<CUIControlButtonCharacterPortraitPicture>(pPicker, 0);
    Add<CUIControlButtonCharacterPortraitPicture>(pPicker, 1);
    Button(pPicker, 10);
    m_pScreen->m_pPortraits = Names({ "PICA", "PICB", "PICC" });
    m_pScreen->FillPortraitList(pPicker, 2, -1);
    m_pScreen->FillPortraitList(pPicker, 3, -1);
    CUIPanel* pExport = Panel(CScreenCharacter::PANEL_EXPORT);
    CUIControlTextDisplayCharacterList* pFiles = List(pExport, 0);
    auto* pName = Add<CUIControlEditCharacterExportName, CHU_CONTROL_EDIT>(pExport, 6);
    Button(pExport, 4);
    m_pScreen->m_pCharacters = Names({ "ANA", "BOR" });
    m_pScreen->FillCharacterList(pExport, 0, -1);
    CUIPanel* pSounds = Panel(CScreenCharacter::PANEL_SOUNDS);
    CUIControlTextDisplayCharacterList* pElsewhere = List(pSounds, 5);

    const COLORREF rgbPicked = 26367;
    const COLORREF rgbPlain = 0xC0C0C0;
    struct SCase {
        const char* szWhat;
        CUIPanel* pTop;
        CUIControlTextDisplayCharacterList* pList;
        LONG nRow;
        INT* pIndex;
        std::vector<COLORREF> aColours;
    };
    const SCase aCases[] = {
        { "a medium portrait", pPicker, pMedium, 1, &m_pScreen->m_nLargePortraitIndex,
            { rgbPlain, rgbPicked, rgbPlain } },
        { "another medium portrait", pPicker, pMedium, 2, &m_pScreen->m_nLargePortraitIndex,
            { rgbPlain, rgbPlain, rgbPicked } },
        { "a small portrait", pPicker, pSmall, 0, &m_pScreen->m_nSmallPortraitIndex,
            { rgbPicked, rgbPlain, rgbPlain } },
        { "a character file", pExport, pFiles, 1, &m_pScreen->m_nCharacterIndex, { rgbPlain, rgbPicked } },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        OnTop(c.pTop);
        c.pList->OnItemSelected(c.nRow);
        EXPECT_EQ(*c.pIndex, c.nRow);
        EXPECT_EQ(RowColours(c.pList, static_cast<INT>(c.aColours.size())), c.aColours);
    }
    EXPECT_EQ(std::string(static_cast<const char*>(pName->GetText())), "BOR") << "the file's name is taken";

    // Typing a name clears the file list's selection.
    OnTop(pExport);
    pName->OnKeyDown('X');
    EXPECT_EQ(m_pScreen->m_nCharacterIndex, -1);
    EXPECT_EQ(RowColours(pFiles, 2), (std::vector<COLORREF> { rgbPlain, rgbPlain }));

    // The sound sets have a list of their own: this one changes no selection.
    m_pScreen->m_nSoundIndex = -1;
    pElsewhere->OnItemSelected(1);
    EXPECT_EQ(m_pScreen->m_nSoundIndex, -1);
    EXPECT_EQ(m_pScreen->m_nLargePortraitIndex, 2);
    EXPECT_EQ(m_pScreen->m_nSmallPortraitIndex, 0);
}

// The custom-portrait button opens the picker over the appearance popup; the play button plays
// the chosen set's next sample.
TEST_F(CScreenCharacterCustomizeTest, TheCustomPortraitAndPlayButtons)
{
    CUIPanel* pPortrait = Panel(CScreenCharacter::PANEL_PORTRAIT);
    auto* pCustom = Add<CUIControlButtonCharacterCustomPortrait>(pPortrait, 5);
    CUIPanel* pPicker = Panel(CScreenCharacter::PANEL_PORTRAIT_LIST);
    List(pPicker, 2);
    List(pPicker, 3);
    OnTop(pPortrait);
    pCustom->OnLButtonClick(0, 0);
    EXPECT_EQ(m_pScreen->GetTopPopup(), pPicker);

    CUIPanel* pSounds = Panel(CScreenCharacter::PANEL_SOUNDS);
    auto* pPlay = Add<CUIControlButtonCharacterPlaySound>(pSounds, 7);
    // The default voice: from 'n' no letter has a sample until 'a'.
    m_pScreen->m_nSoundIndex = 0;
    m_pScreen->m_nSoundLetter = 'n';
    pPlay->OnLButtonClick(0, 0);
    EXPECT_EQ(m_pScreen->m_nSoundLetter, 'b');
}

} // namespace
