// Fuzzes the load and save screens' reading of save folders (CGameSlotList): a save folder built
// from the input (its game record, and a screenshot and a portrait when the first byte asks for
// them) beside a quick save holding the same record, listed by both screens and shown in their
// rows.
//
// Input: byte 0 flags (bit 0 the screenshot, bit 1 the portrait), bytes 1-2 the record's length
// L (little-endian), then L bytes of record, then the picture bytes.
//
// Checked on every input:
//   - the folders are listed exactly when the record's version is "V2.0" or "V2.1" (or it is
//     empty), by the load screen; the save screen lists the same plus its new-save slot, last;
//   - each record's time and chapter are the ones the record reader gives, the time never above
//     the record's game time in ticks, the chapter never negative;
//   - the save counter is 7 with the folder listed, else 6;
//   - the rows are shown (labels set, buttons enabled by the window) without reading outside;
//   - every screenshot and portrait control of both screens (and of the save screen's name panel)
//     draws on 32-bit memory surfaces: a listed save's screenshot always draws (the default
//     picture when its own cannot be drawn), a portrait only when the save has its bytes, the rows
//     beyond the records and the new-save slot nothing.
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CGameSlotList.h"
#include "COmnGame.h"
#include "CScreenLoad.h"
#include "CScreenLoadControls.h"
#include "CScreenSave.h"
#include "CScreenSaveControls.h"
#include "CTavrelTessel.h"
#include "CUIControlLabel.h"
#include "CUIPanel.h"
#include "FuzzCheck.h"
#include "FuzzRuleSet.h"
#include "FuzzSeeds.h"
#include "FuzzSurface.h"
#include "CVidOmn.h"
#include "afx/CSingleLock.h"

namespace {

void Put32(std::vector<BYTE>& a, size_t n, DWORD v)
{
    if (a.size() < n + 4) {
        a.resize(n + 4, 0);
    }
    for (int i = 0; i < 4; i++) {
        a[n + static_cast<size_t>(i)] = static_cast<BYTE>(v >> (8 * i));
    }
}

// A record with a header, one party record (join time at +0xF0) and a "CHAPTER" variable.
std::vector<BYTE> Record(const char* szVersion, DWORD nSeconds, DWORD nJoin, LONG nChapter)
{
    std::vector<BYTE> a(0x40, 0);
    memcpy(a.data(), "GAME", 4);
    memcpy(a.data() + 4, szVersion, 4);
    Put32(a, 8, nSeconds);
    Put32(a, 0x20, 0x40);
    a.resize(0x40 + 0xF4, 0);
    Put32(a, 0x40 + 0xF0, nJoin);
    Put32(a, 0x38, static_cast<DWORD>(a.size()));
    Put32(a, 0x3C, 1);
    std::vector<BYTE> v(84, 0);
    memcpy(v.data(), "CHAPTER", 7);
    Put32(v, 0x28, static_cast<DWORD>(nChapter));
    a.insert(a.end(), v.begin(), v.end());
    return a;
}

std::vector<BYTE> Input(BYTE nFlags, const std::vector<BYTE>& aRecord, const std::vector<BYTE>& aPicture)
{
    std::vector<BYTE> a
        = { nFlags, static_cast<BYTE>(aRecord.size() & 0xFF), static_cast<BYTE>(aRecord.size() >> 8) };
    a.insert(a.end(), aRecord.begin(), aRecord.end());
    a.insert(a.end(), aPicture.begin(), aPicture.end());
    return a;
}

void AddSeeds(const std::string& sCorpus)
{
    if (sCorpus.empty()) {
        return;
    }
    const std::vector<BYTE> aBitmap
        = { 'B', 'M', 0x3A, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24,
              0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 0 };
    WriteFuzzSeed(sCorpus, "seed-chapter-two", Input(3, Record("V2.0", 1000, 3000, 2), aBitmap));
    WriteFuzzSeed(sCorpus, "seed-v21-joined-later", Input(0, Record("V2.1", 10, 3000, -1), {}));
    std::vector<BYTE> aOutside = Record("V2.0", 1000, 0, 2);
    Put32(aOutside, 0x20, 0xFFFFFF00u);
    Put32(aOutside, 0x3C, 0x030C30C4u);
    WriteFuzzSeed(sCorpus, "seed-offsets-outside", Input(1, aOutside, {}));
    WriteFuzzSeed(sCorpus, "seed-other-version", Input(0, Record("V1.0", 1, 0, 0), {}));
}

CHU_PANEL PanelInfo(DWORD nId)
{
    CHU_PANEL info {};
    info.nId = nId;
    info.nWidth = 640;
    info.nHeight = 480;
    return info;
}

template <class T> void AddButton(CUIPanel* pPanel, DWORD nId)
{
    CHU_CONTROL_BUTTON record {};
    record.nId = nId;
    record.nWidth = 8;
    record.nHeight = 8;
    pPanel->AddControl(new T(pPanel, &record));
}

// The main panel of a screen: the scroll bar, the row buttons and the row labels.
template <class Bar, class Action, class Delete> void MakeMainPanel(CTavrelEngine& screen)
{
    CUIManager& manager = screen.m_cUIManager;
    manager.m_bLoaded = TRUE;
    const CHU_PANEL info = PanelInfo(0);
    CUIPanel* pPanel = new CUIPanel(&manager, &info);
    manager.AddPanel(pPanel);
    CHU_CONTROL_SCROLLBAR bar {};
    bar.nId = CGameSlotList::CONTROL_SCROLLBAR;
    bar.nWidth = 12;
    bar.nHeight = 100;
    bar.nTextDisplayId = 0xFFFFFFFF;
    pPanel->AddControl(new Bar(pPanel, &bar));
    for (DWORD n = 0; n < 4; n++) {
        AddButton<Action>(pPanel, 26 + n);
        AddButton<Delete>(pPanel, 30 + n);
        for (DWORD nLabel : { CGameSlotList::LABEL_NAME + n, CGameSlotList::LABEL_INFO + n }) {
            CHU_CONTROL_LABEL label {};
            label.nId = nLabel;
            label.nWidth = 300;
            label.nHeight = 8;
            label.strText = 0xFFFFFFFF;
            pPanel->AddControl(new CUIControlLabel(pPanel, &label));
        }
    }
}

// A 24-bit bitmap of one colour.
std::vector<BYTE> Bitmap24(DWORD nWidth, DWORD nHeight, BYTE r, BYTE g, BYTE b)
{
    const DWORD nStride = (3 * nWidth + 3) & ~3u;
    std::vector<BYTE> a(54 + nStride * nHeight, 0);
    a[0] = 'B';
    a[1] = 'M';
    Put32(a, 2, static_cast<DWORD>(a.size()));
    Put32(a, 10, 54);
    Put32(a, 14, 40);
    Put32(a, 18, nWidth);
    Put32(a, 22, nHeight);
    a[26] = 1;
    a[28] = 24;
    for (DWORD y = 0; y < nHeight; y++) {
        for (DWORD x = 0; x < nWidth; x++) {
            BYTE* p = &a[54 + y * nStride + 3 * x];
            p[0] = b;
            p[1] = g;
            p[2] = r;
        }
    }
    return a;
}

// The picture controls of a screen: the rows' screenshots and portraits on the main panel and, for
// the save screen, the name panel's.
template <class Shot, class Face> void AddPictures(CTavrelEngine& screen, BOOL bNamePanel)
{
    CUIManager& manager = screen.m_cUIManager;
    auto Add = [](CUIPanel* pPanel, CUIControlButton* pButton) {
        pButton->m_rClip = RECT { 0, 0, 640, 480 };
        pPanel->AddControl(pButton);
    };
    auto Record = [](DWORD nId, WORD x, WORD y, WORD w, WORD h) {
        CHU_CONTROL_BUTTON record {};
        record.nId = nId;
        record.x = x;
        record.y = y;
        record.nWidth = w;
        record.nHeight = h;
        return record;
    };
    CUIPanel* pMain = manager.GetPanel(0);
    for (DWORD nRow = 0; nRow < 4; nRow++) {
        const CHU_CONTROL_BUTTON shot = Record(1 + nRow, 10, static_cast<WORD>(100 * nRow), 80, 60);
        Add(pMain, new Shot(pMain, &shot));
        for (DWORD n = 0; n < 6; n++) {
            const CHU_CONTROL_BUTTON face
                = Record(40 + 6 * nRow + n, static_cast<WORD>(100 + 40 * n), static_cast<WORD>(100 * nRow), 30, 40);
            Add(pMain, new Face(pMain, &face));
        }
    }
    if (bNamePanel) {
        const CHU_PANEL info = PanelInfo(1);
        CUIPanel* pName = new CUIPanel(&manager, &info);
        manager.AddPanel(pName);
        const CHU_CONTROL_BUTTON shot = Record(0, 10, 400, 80, 60);
        Add(pName, new Shot(pName, &shot));
        for (DWORD n = 0; n < 6; n++) {
            const CHU_CONTROL_BUTTON face = Record(40 + n, static_cast<WORD>(100 + 40 * n), 400, 30, 40);
            Add(pName, new Face(pName, &face));
        }
    }
}

// Draws every picture control of a panel, as a frame does; checks what each may draw.
void DrawPictures(CTavrelEngine& screen, CGameSlotList& list, DWORD nPanel, BOOL bSave)
{
    g_pTavrelTessel->m_pActiveEngine = &screen;
    CSingleLock lock(&screen.m_cUIManager.m_csRender, TRUE);
    CUIPanel* pPanel = screen.m_cUIManager.GetPanel(nPanel);
    for (DWORD nId = 0; pPanel != nullptr && nId < 64; nId++) {
        CUIControlBase* pControl = pPanel->GetControl(nId);
        if (dynamic_cast<CUIControlButtonGameSlotPicture*>(pControl) == nullptr) {
            continue;
        }
        const BOOL bDrawn = pControl->Render(TRUE);
        const BOOL bScreenShot = nId < 40;
        INT nRecord = list.m_nTopGameSlot;
        INT nPortrait = 0;
        if (nPanel == 1) {
            nRecord = static_cast<CScreenSave&>(screen).m_nPopupGameSlot;
            nPortrait = bScreenShot ? -1 : static_cast<INT>(nId) - 40;
        } else if (bScreenShot) {
            nRecord += static_cast<INT>(nId) - 1;
            nPortrait = -1;
        } else {
            nRecord += (static_cast<INT>(nId) - 40) / 6;
            nPortrait = (static_cast<INT>(nId) - 40) % 6;
        }
        const INT nLast = bSave && nPortrait < 0 ? list.m_nNumGameSlots - 1 : list.m_nNumGameSlots;
        if (nRecord < 0 || nRecord >= nLast) {
            Check(!bDrawn);
            continue;
        }
        const CGameSlot* pSlot = list.m_aGameSlots[static_cast<size_t>(nRecord)];
        if (nPortrait < 0) {
            Check(bDrawn);
        } else {
            Check(!bDrawn || pSlot->m_resPortraits[nPortrait].m_pData != nullptr);
        }
    }
    g_pTavrelTessel->m_pActiveEngine = nullptr;
}

std::string s_sSaveRoot;
CScreenLoad* s_pLoad = nullptr;
CScreenSave* s_pSave = nullptr;

void WriteFile(const std::string& sPath, const BYTE* pData, size_t nSize)
{
    std::ofstream out(sPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(pData), static_cast<std::streamsize>(nSize));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    static CFuzzRuleSet* s_pSet = new CFuzzRuleSet(
        { "MONTHS", "YEARS", "CHPTXT2" }, {}, { { "TAVREL.BMP", Bitmap24(80, 60, 0, 0, 200) } });
    static const char MONTHS[] = "2DA V1.0\n0\nDAYS NAME\n0 30 100\n";
    static const char YEARS[] = "2DA V1.0\n0\nVALUE\nSTARTYEAR 1300\nSTARTTIME 0\n";
    static const char CHAPTER[] = "2DA V1.0\n*\n0\nSWITCH DEFAULT\nDEFAULT 500\n";
    s_pSet->WriteTable("MONTHS", reinterpret_cast<const BYTE*>(MONTHS), sizeof(MONTHS) - 1);
    s_pSet->WriteTable("YEARS", reinterpret_cast<const BYTE*>(YEARS), sizeof(YEARS) - 1);
    s_pSet->WriteTable("CHPTXT2", reinterpret_cast<const BYTE*>(CHAPTER), sizeof(CHAPTER) - 1);
    static COmnGame* s_pGame = new COmnGame();
    g_pTavrelTessel->m_pObjectGame = s_pGame;
    s_sSaveRoot = s_pSet->Folder() + "/save";
    std::filesystem::create_directories(s_sSaveRoot);
    s_pGame->m_sSaveDir = (s_sSaveRoot + "/").c_str();
    s_pLoad = new CScreenLoad();
    s_pSave = new CScreenSave();
    g_pTavrelTessel->m_pEngineLoad = s_pLoad;
    g_pTavrelTessel->m_pEngineSave = s_pSave;
    MakeMainPanel<CUIControlScrollBarLoadGames, CUIControlButtonLoadLoad, CUIControlButtonLoadDelete>(
        *s_pLoad);
    MakeMainPanel<CUIControlScrollBarSaveGames, CUIControlButtonSaveSave, CUIControlButtonSaveDelete>(
        *s_pSave);
    AddPictures<CUIControlButtonLoadScreenShot, CUIControlButtonLoadPortrait>(*s_pLoad, FALSE);
    AddPictures<CUIControlButtonSaveScreenShot, CUIControlButtonSavePortrait>(*s_pSave, TRUE);
    // A 2D mode on memory surfaces for the pictures.
    static SFuzzDepth s_depth = FuzzMakeDepth(32, 640, 480);
    CVidOmn* pMode = new CVidOmn();
    FuzzUseSurfaces(g_pTavrelTessel, pMode, s_depth, 32);
    s_pLoad->pVidMode = pMode;
    s_pSave->pVidMode = pMode;
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 3 || nSize > 0x40000) {
        return 0;
    }
    const BYTE nFlags = pData[0];
    size_t nRecord = static_cast<size_t>(pData[1]) | (static_cast<size_t>(pData[2]) << 8);
    if (nRecord > nSize - 3) {
        nRecord = nSize - 3;
    }
    const BYTE* pRecord = pData + 3;
    const BYTE* pPicture = pRecord + nRecord;
    const size_t nPicture = nSize - 3 - nRecord;

    std::filesystem::remove_all(s_sSaveRoot);
    for (const char* szName : { "000000007-Fuzz", "000000001-Quick-Save" }) {
        const std::string sFolder = s_sSaveRoot + "/" + szName;
        std::filesystem::create_directories(sFolder);
        WriteFile(sFolder + "/TAVREL.GAM", pRecord, nRecord);
        if ((nFlags & 1) != 0) {
            WriteFile(sFolder + "/Tavrel.BMP", pPicture, nPicture);
        }
        if ((nFlags & 2) != 0) {
            WriteFile(sFolder + "/PORTRT0.BMP", pPicture, nPicture);
        }
    }
    DWORD nTime = 0;
    INT nChapter = 0;
    const BOOL bListed = nRecord == 0 || CGameSlotList::ParseGameRecord(pRecord, nRecord, nTime, nChapter);

    s_pLoad->StartLoad(0);
    s_pLoad->UpdateMainPanel();
    s_pSave->StartSave(0);
    s_pSave->UpdateMainPanel();
    Check(s_pLoad->m_nNumGameSlots == (bListed ? 2 : 0));
    Check(s_pSave->m_nNumGameSlots == s_pLoad->m_nNumGameSlots + 1);
    Check(s_pSave->m_aGameSlots.back()->m_sFileName.IsEmpty());
    Check(s_pSave->m_nMaxSaveNumber == (bListed ? 7 : 6));
    for (INT n = 0; n < s_pLoad->m_nNumGameSlots; n++) {
        const CGameSlot* pSlot = s_pLoad->m_aGameSlots[static_cast<size_t>(n)];
        Check(pSlot->m_nTime == nTime && pSlot->m_nChapter == nChapter && pSlot->m_nChapter >= 0);
        if (nRecord >= 12) {
            const ULONGLONG nTicks = 15ull
                * (static_cast<DWORD>(pRecord[8]) | (static_cast<DWORD>(pRecord[9]) << 8)
                    | (static_cast<DWORD>(pRecord[10]) << 16) | (static_cast<DWORD>(pRecord[11]) << 24));
            Check(pSlot->m_nTime <= nTicks);
        }
        Check((pSlot->m_resScreenShot.m_pData != nullptr) == ((nFlags & 1) != 0 && nPicture > 0));
    }
    for (INT nTop = 0; nTop <= 1; nTop++) {
        s_pLoad->m_nTopGameSlot = nTop;
        s_pSave->m_nTopGameSlot = nTop;
        DrawPictures(*s_pLoad, *s_pLoad, 0, FALSE);
        DrawPictures(*s_pSave, *s_pSave, 0, TRUE);
    }
    for (INT nRecord = 0; nRecord < s_pSave->m_nNumGameSlots; nRecord++) {
        s_pSave->m_nPopupGameSlot = nRecord;
        DrawPictures(*s_pSave, *s_pSave, 1, TRUE);
    }
    s_pLoad->ClearGameSlots(s_pLoad);
    s_pSave->ClearGameSlots(s_pSave);
    return 0;
}
