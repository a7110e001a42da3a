// The character generation screen's import: experience bands and caps, what the importing option
// keeps, the undone class change, a refused import; and the import, export and kit popups.
#include "CDerivedStats.h"
#include "CGameObjectArray.h"
#include "CGameObjectArrayTestHooks.h"
#include "CGameRecordWriter.h"
#include "CGameSprite.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CScreenCharacter.h"
#include "CScreenCreateChar.h"
#include "CScreenCreateCharControls.h"
#include "CTavrelTessel.h"
#include "CTessel.h"
#include "CUIControlButton.h"
#include "CUIControlEdit.h"
#include "CUIControlLabel.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "ChuBuilder.h"
#include "CreBuilder.h"
#include "CreateCharIdentityLayout.h"
#include "ErrLogCapture.h"
#include "RecordScreenFixture.h"
#include "UiArt.h"
#include "UiFonts.h"
#include "UiTestBed.h"
#include "afx/CStringList.h"
#include "stream/ByteOrder.h"
#include "win32/TestHooks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(CScreenCreateCharSaveGameName, TheImportListShowsTheTitle)
{
    struct Case {
        const char* szFull;
        const char* szShown;
    };
    const Case aCases[] = {
        { "hd0:\\save\\000000012-Before the Storm", "Before the Storm" },
        { "hd0:\\save\\0012Before", "0012Before" }, // digits not followed by a dash
        { "hd0:\\save\\000123", "000123" }, // digits only
        { "hd0:\\save\\-Quick", "Quick" }, // a leading dash
        { "hd0:\\save\\Quick-Save", "Quick-Save" }, // letters before the dash
        { "hd0:\\save\\0042-", "" }, // digits and a dash alone
        { "0007-No Folder", "No Folder" }, // no backslash
        { "a\\b\\", "" },
    };
    for (const Case& c : aCases) {
        EXPECT_EQ(std::string(CScreenCreateChar::ShortenSaveGameName(CString(c.szFull), FALSE)), c.szShown)
            << c.szFull;
    }
    // A double-byte character whose trail byte is a backslash is no folder separator.
    PlHookCodePage(932);
    EXPECT_EQ(std::string(CScreenCreateChar::ShortenSaveGameName(CString("x\\01-\x81\\Ab"), TRUE)), "\x81\\Ab");
    PlHookCodePage(1252);
}

constexpr DWORD NO_KIT = 0x4000;

// A character file of the version around the creature.
std::vector<BYTE> CharacterFile(const char* szVersion, const std::vector<BYTE>& aCreature)
{
    std::vector<BYTE> a(100, 0);
    std::memcpy(a.data(), szVersion, 8);
    std::memcpy(a.data() + 8, "Imported", 8);
    WriteUint32LE(a.data() + 0x28, 100);
    WriteUint32LE(a.data() + 0x2C, static_cast<DWORD>(aCreature.size()));
    for (int k = 0; k < 4; k++) {
        WriteUint16LE(a.data() + 0x30 + 2 * k, 0xFFFF);
        WriteUint16LE(a.data() + 0x38 + 2 * k, 0xFFFF);
    }
    for (int k = 0; k < 3; k++) {
        WriteUint16LE(a.data() + 0x58 + 2 * k, 0xFFFF);
        WriteUint16LE(a.data() + 0x5E + 2 * k, 0xFFFF);
    }
    a.insert(a.end(), aCreature.begin(), aCreature.end());
    return a;
}

// A creature to import: class, the three level bytes, experience, flags and kit.
CreBuilder Hero(BYTE nClass, BYTE nLevel1, BYTE nLevel2, DWORD nXP, DWORD nFlags = 0, DWORD nKit = NO_KIT)
{
    CreBuilder b;
    b.Identity(2, 1, 1, nClass, 0, 1, 0x11).HitPoints(7, 30).Flags(nFlags);
    b.Cre().nXP = nXP;
    b.Cre().aLevels[0] = nLevel1;
    b.Cre().aLevels[1] = nLevel2;
    b.Cre().nKit = nKit;
    b.Cre().aAbilities[0] = 12;
    for (int i = 2; i < 7; i++) {
        b.Cre().aAbilities[i] = 12;
    }
    b.HeaderByte(0x45, 20).HeaderByte(0x6A, 30).HeaderByte(0x6E, 2);
    return b;
}

std::vector<BYTE> OldFighterFile()
{
    return CharacterFile("CHR V1.0", Hero(2, 5, 0, 100000).Bytes());
}

std::vector<BYTE> OldRangerFile()
{
    return CharacterFile("CHR V1.0", Hero(12, 4, 0, 60000).Bytes());
}

// The generation screen of a test game with a layout of its own (main panel, the import, export,
// kit and import-source popups, the hated-race popup), the record screen's layout, the tables the
// import and the kit panel read, character files of this game's version and of the previous
// adventure, and texts "T<n>".
class CScreenCreateCharImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CHU_BUTTON_DESC button;
        button.sBam = "CGBTN";
        button.nFrameNormal = 0;
        button.nFramePressed = 1;
        button.nFrameDisabled = 3;
        CHU_TEXTDISPLAY_DESC text;
        text.sTextFont = UiFonts::MONO12;
        text.rgbText = 0xE0E0E0;
        CHU_EDIT_DESC edit;
        edit.sFont = UiFonts::MONO12;
        edit.nMaxLength = 32;
        CHU_LABEL_DESC label;
        label.sFont = UiFonts::MONO12;
        ChuBuilder chu;
        chu.Panel(0, 0, 0, 640, 480);
        for (DWORD n = 0; n < 9; n++) {
            chu.Button(n, 20, static_cast<WORD>(20 + 40 * n), 100, 30, button);
        }
        chu.TextDisplay(9, 300, 20, 300, 400, text);
        for (DWORD n : { 11, 12, 13, 15, 16 }) {
            chu.Button(n, 150, static_cast<WORD>(20 + 40 * (n - 10)), 100, 30, button);
        }
        for (DWORD nPanel : { 20, 21 }) {
            chu.Panel(nPanel, 100, 60, 440, 360);
            chu.Button(0, 20, 300, 100, 30, button);
            chu.TextDisplay(2, 20, 20, 200, 200, text);
            chu.TextDisplay(4, 240, 20, 180, 200, text);
            if (nPanel == 21) {
                chu.Edit(7, 20, 240, 200, 30, edit);
            }
        }
        chu.Panel(22, 100, 60, 440, 360);
        for (DWORD nId : { 1, 2, 3, 4, 9, 10, 11, 12, 13, 14 }) {
            chu.Button(nId, 20, static_cast<WORD>(10 + 25 * (nId < 9 ? nId : nId - 4)), 100, 20, button);
        }
        chu.TextDisplay(5, 240, 20, 180, 200, text);
        chu.Button(7, 20, 320, 100, 30, button);
        chu.Label(0x0FFFFFFF, 200, 0, 200, 20, label);
        chu.Panel(24, 100, 60, 440, 360);
        chu.TextDisplay(0, 20, 20, 300, 100, text);
        for (DWORD nId = 1; nId <= 3; nId++) {
            chu.Button(nId, 20, static_cast<WORD>(120 + 40 * nId), 100, 30, button);
        }
        // The hated-race popup a ranger's level-up pass leads to.
        chu.Panel(CScreenCreateChar::PANEL_HATED_RACE, 100, 60, 440, 360);
        CreateCharIdentityLayout::AddPanelControls(chu, CScreenCreateChar::PANEL_HATED_RACE, button, text);
        m_bed.Override("GUICG.CHU", chu.Bytes());
        m_bed.Override("CGBTN.BAM", UiArt::Button(100, 30).Bam());
        m_bed.Override(
            std::string(CreateCharIdentityLayout::SCROLL_BAR_BAM) + ".BAM", UiArt::ScrollBar().Bam());
        m_bed.Override(std::string(UiFonts::MONO12) + ".BAM", UiFonts::Mono12().Bam());
        m_bed.Override("STONESML.BAM", UiFonts::Mono12().Bam());
        // The record screen's layout, for the skills step's level-up pass.
        m_bed.Override("GUIREC.CHU", RecordScreenFixture::Layout());
        m_bed.Override("RECBTN.BAM", UiArt::Button(100, 30).Bam());
        m_bed.Override("RECBACK.MOS", UiArt::Mos(520, 480, 0x203040).Bytes());
        m_bed.Override("CHARBASE.CRE", CreBuilder().Identity(2, 1, 1, 2, 0, 1, 17).Bytes());
        // Level thresholds: a fighter needs 90,000 at 5 and 150,000 at 6, a thief 40,000 and
        // 80,000; level 255 is listed, 256 cannot be.
        Table("XPLEVEL",
            "2DA V1.0\n-1\n     1  2     3     4     5     6      255\n"
            "FIGHTER 0 2000 4000 8000 90000 150000 50000\n"
            "THIEF   0 1250 2500 5000 40000 80000  60000\n"
            "MAGE    0 2500 5000 10000 20000 40000 70000\n"
            "RANGER  0 2250 4500 9000  18000 36000 80000\n");
        Table("KITTABLE", "2DA V1.0\n*\n       HUMAN    ELF\nFIGHTER ZZKTHREE ZZKTWELV\nTHIEF ZZKMISS ZZKMISS\n");
        Table("ZZKTHREE", "2DA V1.0\n0\n  KIT\n0 0\n1 5\n2 6\n");
        std::string sTwelve = "2DA V1.0\n0\n  KIT\n";
        for (int i = 0; i < 12; i++) {
            sTwelve += std::to_string(i) + " " + std::to_string(i == 0 ? 0 : (i % 2 == 0 ? 6 : 5)) + "\n";
        }
        Table("ZZKTWELV", sTwelve);
        Table("KITLIST", "2DA V1.0\n*\n  ROWNAME LOWER MIXED HELP LABEL ABILITIES UNUSABLE CLASS\n"
                         "0 NONE 0 0 0 * * 0 0\n1 K1 0 0 0 * * 0 2\n2 K2 0 0 0 * * 0 2\n3 K3 0 0 0 * * 0 2\n"
                         "4 K4 0 0 0 * * 0 2\n5 ZZBRAWLER 61001 61001 61011 * * 0 2\n"
                         "6 ZZWARDEN 61002 61002 61012 * * 0 2\n");
        Table("ALIGNMNT", "2DA V1.0\n1\n  L_G L_N C_E\nZZBRAWLER 1 1 1\nZZWARDEN 0 1 1\n");
        m_bed.Override("ZZNEW.CHR", CharacterFile("CHR V2.0", Hero(2, 20, 0, 3000000).Bytes()));
        m_bed.Override("ZZMID.CHR", CharacterFile("CHR V2.0", Hero(2, 7, 0, 100000).Bytes()));
        // Characters of the previous adventure (they resume at the skills step): a fighter, a
        // ranger.
        m_bed.Override("ZZOLD.CHR", OldFighterFile());
        m_bed.Override("ZZRANGER.CHR", OldRangerFile());
        // A mage turned fighter (flag 0x10: the mage class first) with gold and a sword.
        m_bed.Override("ZZSTAT.CHR",
            CharacterFile("CHR V2.0",
                Hero(7, 7, 6, 100000, 0x10).Gold(500).Item(CreBuilder::SLOT_WEAPON, "ZZSWORD").Bytes()));
        for (DWORD n : { 53605, 10963, 53774, 53775, 43972, 10962, 2610, 11973, 29804, 45239, 61001, 61002, 61011,
                 61012, 9556 }) {
            m_bed.Text(n, "T" + std::to_string(n));
        }
        m_bed.Start();
        m_pScreen = new CScreenCreateChar();
        g_pTavrelTessel->m_pEngineCreateChar = m_pScreen;
        m_pScreen->EngineInitialized();
        m_bed.Game().m_sCharactersDir = "hd0:\\override\\";
        Screen().StartCreateChar(0, CScreenCreateChar::STATE_NEW_GAME);
    }

    void TearDown() override
    {
        g_pTessel->cNetwork.m_bSessionOpen = FALSE;
        if (g_pTavrelTessel->m_pActiveEngine == m_pScreen) {
            g_pTavrelTessel->m_pActiveEngine = nullptr;
        }
        m_pScreen->m_lPopupStack.RemoveAll();
        m_pScreen->m_cUIManager.UnInit();
    }

    void Table(const char* szName, const std::string& sText)
    {
        m_bed.Override(std::string(szName) + ".2DA", std::vector<BYTE>(sText.begin(), sText.end()));
    }

    CScreenCreateChar& Screen() { return *m_pScreen; }

    // The creature under construction (one thread: no access is kept).
    CGameSprite* Sprite()
    {
        CGameObject* pObject = nullptr;
        const LONG id = m_pScreen->m_nCharacterId;
        if (m_bed.Game().m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
            != CGameObjectArray::SUCCESS) {
            return nullptr;
        }
        m_bed.Game().m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        return static_cast<CGameSprite*>(pObject);
    }

    // A saved party of a member "Imported" made of the creature (and other named members),
    // loaded into the screen's saved game.
    void LoadParty(const std::vector<BYTE>& aCreature,
        const std::vector<std::pair<std::string, std::vector<BYTE>>>& aOthers = {})
    {
        CGameRecordWriter::SGame game;
        CGameRecordWriter::SPartyMember member;
        member.sName = "Imported";
        member.sResRef = "ZZMEMBER";
        member.aCreature = aCreature;
        game.aParty = { member };
        for (const auto& other : aOthers) {
            member.sName = other.first;
            member.aCreature = other.second;
            game.aParty.push_back(member);
        }
        std::vector<BYTE> a;
        std::string sError;
        ASSERT_TRUE(CGameRecordWriter::WriteToBuffer(game, a, sError)) << sError;
        ASSERT_TRUE(Screen().m_cImportGame.ReadGameData(a.data(), static_cast<DWORD>(a.size())));
        Screen().m_nImportSource = 2;
    }

    CUIPanel* Panel(DWORD nId) { return Screen().m_cUIManager.GetPanel(nId); }

    // The live entries of the object table.
    int LiveObjects()
    {
        const CGameObjectArray& objects = m_bed.Game().m_cObjectArray;
        int n = 0;
        for (SHORT i = 0; i <= objects.m_nArrayLast.load() && i < objects.m_nArraySize; i++) {
            n += objects.m_pArray[i].m_nCheckId.load() != -1 && objects.m_pArray[i].m_pObject.load() != nullptr;
        }
        return n;
    }

    std::string TextOf(DWORD nPanel, DWORD nControl, int nItem = 0)
    {
        auto* pText = dynamic_cast<CUIControlTextDisplay*>(Panel(nPanel)->GetControl(nControl));
        CString sName;
        CString sText;
        if (pText == nullptr || !pText->GetItemStrings(nItem, sName, sText)) {
            return "-";
        }
        return static_cast<const char*>(sText);
    }

    // A button's text, "hidden" when not drawn, "disabled", and "*" after a selected one.
    std::string ButtonOf(DWORD nPanel, DWORD nControl)
    {
        auto* pButton = dynamic_cast<CUIControlButton*>(Panel(nPanel)->GetControl(nControl));
        if (pButton == nullptr) {
            return "-";
        }
        auto* pChoice = dynamic_cast<CUIControlButton3State*>(pButton);
        if (!pButton->IsVisible()) {
            return "hidden";
        }
        std::string s = !pButton->GetEnabled() ? "disabled"
                                               : (pButton->m_nTextLines >= 1 ? static_cast<const char*>(pButton->m_pText[0]) : "");
        return pChoice != nullptr && pChoice->m_bSelected ? s + "*" : s;
    }

    UiTestBed m_bed;
    CScreenCreateChar* m_pScreen = nullptr; // the application's
};

TEST_F(CScreenCreateCharImportTest, BandsCapsAndPreparationOfTheLevelUpPass)
{
    struct Case {
        const char* szWhat;
        BOOL bFile; // a character file of this game's version, else a saved party's member
        const char* szName;
        CreBuilder hero;
        BYTE nBand;
        DWORD nXP;
        INT nStep;
        BYTE nDualClass;
        DWORD nKit;
        BYTE nLevel1; // the first level byte afterwards
    };
    const Case aCases[] = {
        // Previous adventure: 90,000 at the level is above 89,000: band 17, the experience kept.
        { "fighter of 90,000 / 150,000", FALSE, "Imported", Hero(2, 5, 0, 100000), 17, 100000, 5, 0, NO_KIT, 1 },
        // 40,000 at the level and 80,000 at the next, below its share: band 16, capped.
        { "thief of 40,000 / 80,000", FALSE, "Imported", Hero(4, 5, 0, 100000), 16, 89000, 5, 0, NO_KIT, 1 },
        { "at most 89,000", FALSE, "Imported", Hero(4, 5, 0, 89000), 16, 89000, 5, 0, NO_KIT, 1 },
        // Level 255: its next level cannot be reached (no byte wraps to level 0).
        { "fighter at level 255", FALSE, "Imported", Hero(2, 255, 255, 100000), 17, 100000, 5, 0, NO_KIT, 1 },
        // A fighter turned mage with a school: the school goes, the fighter is the earlier class.
        { "mage with a school after a fighter", FALSE, "Imported", Hero(7, 3, 5, 20000, 0x8, 0x40), 16, 20000, 5,
            2, NO_KIT, 3 },
        // This game's version: band 32 keeps up to 2,950,000; 3,000,000 is band 33 and kept.
        { "newer, 100,000", TRUE, "ZZMID", Hero(2, 7, 0, 100000), 32, 100000, 6, 0, NO_KIT, 7 },
        { "newer, 3,000,000", TRUE, "ZZNEW", Hero(2, 20, 0, 3000000), 33, 3000000, 6, 0, NO_KIT, 20 },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        Screen().m_nDualClass = 0;
        if (c.bFile) {
            Screen().m_nImportSource = 0;
        } else {
            LoadParty(c.hero.Bytes());
        }
        ASSERT_TRUE(Screen().ImportCharacter(CString(c.szName)));
        CGameSprite* pSprite = Sprite();
        ASSERT_NE(pSprite, nullptr);
        const CCreatureFileHeader& header = pSprite->m_baseStats;
        EXPECT_EQ(Screen().m_nImportKind, c.nBand);
        EXPECT_EQ(header.m_xp, c.nXP);
        EXPECT_EQ(Screen().m_nCurrentStep, c.nStep);
        EXPECT_EQ(Screen().m_nFirstStep, c.nStep);
        EXPECT_EQ(Screen().m_nDualClass, c.nDualClass);
        EXPECT_EQ(pSprite->GetKit(), c.nKit);
        EXPECT_EQ(header.m_level1, c.nLevel1);
        EXPECT_EQ(Screen().m_nImportedMaxHP, 30);
        EXPECT_EQ(header.m_hitPoints, 30);
        if (c.nStep == 5) {
            // Ready for the level-up pass: no thief skill, no proficiency, at most level 1 when no
            // class change.
            EXPECT_EQ(header.m_hideInShadows, 0);
            EXPECT_EQ(header.m_pickPocket, 0);
            EXPECT_LE(header.m_level2, c.nDualClass == 0 ? 1 : 255);
            EXPECT_EQ(pSprite->m_nConHPBonus, 0);
        }
    }
}

TEST_F(CScreenCreateCharImportTest, AClassOutsideTheTablesHasTheStrictestBand)
{
    CGameSprite* pSprite = Sprite();
    ASSERT_NE(pSprite, nullptr);
    for (BYTE nClass : { 0, 21, 40, 255 }) {
        ErrLogCapture log;
        CAIObjectType type;
        type.Set(pSprite->m_typeAI);
        type.m_class = nClass;
        type.m_instanceId = -1;
        CDerivedStats stats;
        stats = pSprite->m_derivedStats;
        stats.m_nXP = 150000;
        EXPECT_EQ(Screen().GetImportExperienceBand(type, &stats, &m_bed.Game().GetRuleTables()), 16) << int(nClass);
        EXPECT_NE(log.NewText().find("Illegal Class for experience"), std::string::npos) << int(nClass);
    }
}

TEST_F(CScreenCreateCharImportTest, StatisticsOnlyStripsItemsClassChangeAndGold)
{
    g_pTessel->cNetwork.m_bSessionOpen = TRUE;
    m_bed.Game().GetMultiplayerSettings().m_nImportingBitField = CMultiplayerSettings::IMPORT_STATISTICS;
    Screen().m_nImportSource = 0;
    ASSERT_TRUE(Screen().ImportCharacter(CString("ZZSTAT")));
    g_pTessel->cNetwork.m_bSessionOpen = FALSE;
    CGameSprite* pSprite = Sprite();
    ASSERT_NE(pSprite, nullptr);
    EXPECT_EQ(Screen().m_nCurrentStep, 5);
    EXPECT_EQ(Screen().m_nFirstStep, 5);
    // No class change: the class it started from, no flag of one.
    EXPECT_EQ(pSprite->m_typeAI.m_class, 1);
    EXPECT_EQ(pSprite->m_baseStats.m_flags & 0x1F8, 0u);
    EXPECT_EQ(Screen().m_nDualClass, 0);
    EXPECT_EQ(pSprite->m_baseStats.m_xp, 0u);
    EXPECT_EQ(pSprite->m_baseStats.m_gold, 0u);
    for (INT nSlot = 0; nSlot < CGameSprite::SLOT_COUNT; nSlot++) {
        EXPECT_TRUE(nSlot == 10 || pSprite->m_equipment.m_items[nSlot] == nullptr) << nSlot;
    }
}

TEST_F(CScreenCreateCharImportTest, RevertDualClassTakesTheStartingClass)
{
    struct Case {
        BYTE nClass;
        DWORD nFlags;
        BYTE nClassAfter;
    };
    const Case aCases[] = {
        { 7, 0x10, 1 }, { 7, 0x8, 2 }, { 7, 0x18, 1 }, { 8, 0x20, 3 }, { 8, 0x8, 2 }, { 9, 0x40, 4 }, { 9, 0x8, 2 },
        { 13, 0x40, 4 }, { 13, 0x10, 1 }, { 14, 0x20, 3 }, { 14, 0x10, 1 }, { 15, 0x40, 4 }, { 15, 0x20, 3 },
        { 16, 0x80, 11 }, { 16, 0x8, 2 }, { 18, 0x100, 12 }, { 18, 0x20, 3 },
        // A starting class the class id does not pair, or a class outside the table: kept.
        { 7, 0x40, 7 }, { 2, 0x8, 2 }, { 10, 0x10, 10 },
        // No starting class: nothing changes.
        { 7, 0, 7 },
    };
    CGameSprite* pSprite = Sprite();
    ASSERT_NE(pSprite, nullptr);
    for (const Case& c : aCases) {
        for (CAIObjectType* pType : { &pSprite->m_typeAI, &pSprite->m_typeAIOriginal, &pSprite->m_typeAIPersistent }) {
            pType->m_class = c.nClass;
        }
        pSprite->m_baseStats.m_flags = c.nFlags | 0x800;
        Screen().RevertDualClass(pSprite);
        EXPECT_EQ(pSprite->m_typeAI.m_class, c.nClassAfter) << int(c.nClass) << " " << c.nFlags;
        EXPECT_EQ(pSprite->m_typeAIPersistent.m_class, c.nClassAfter) << int(c.nClass) << " " << c.nFlags;
        EXPECT_EQ(pSprite->m_baseStats.m_flags, 0x800u) << int(c.nClass) << " " << c.nFlags;
    }
}

TEST_F(CScreenCreateCharImportTest, ARefusedImportKeepsTheCharacterBeingMade)
{
    const LONG id = Screen().m_nCharacterId;
    ASSERT_NE(Sprite(), nullptr);
    Sprite()->m_baseStats.m_xp = 1234;
    struct Case {
        INT nSource;
        const char* szName;
    };
    // A missing file, a name that is no file name, a member the party lacks; a class, alignment,
    // race or gender the generation cannot carry on with.
    const Case aCases[] = { { 0, "ZZNONE" }, { 0, "BAD.NAME" }, { 2, "Nobody" }, { 2, "Class40" },
        { 2, "Align0" }, { 2, "Race99" }, { 2, "Gender0" } };
    std::vector<std::pair<std::string, std::vector<BYTE>>> aMembers = { { "Class40", Hero(40, 5, 0, 10).Bytes() },
        { "Align0", Hero(2, 5, 0, 10).Identity(2, 1, 1, 2, 0, 1, 0).Bytes() },
        { "Race99", Hero(2, 5, 0, 10).Identity(2, 1, 99, 2, 0, 1, 0x11).Bytes() },
        { "Gender0", Hero(2, 5, 0, 10).Identity(2, 1, 1, 2, 0, 0, 0x11).Bytes() } };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.szName);
        ErrLogCapture log;
        if (c.nSource == 2) {
            LoadParty(Hero(2, 1, 0, 10).Bytes(), aMembers);
        }
        const int nObjects = LiveObjects();
        Screen().m_nImportSource = c.nSource;
        EXPECT_FALSE(Screen().ImportCharacter(CString(c.szName)));
        EXPECT_EQ(Screen().m_nCharacterId, id);
        ASSERT_NE(Sprite(), nullptr);
        EXPECT_EQ(Sprite()->m_baseStats.m_xp, 1234u);
        EXPECT_EQ(LiveObjects(), nObjects) << "the refused creature is not left behind";
        EXPECT_NE(log.NewText().find(std::string("CScreenCreateChar: ") + c.szName), std::string::npos)
            << log.NewText();
    }

    // Through the import list's Done: the list stays open with nothing chosen.
    Screen().m_nImportSource = 0;
    Screen().SummonPopup(20, Sprite());
    delete Screen().m_pCharacters;
    Screen().m_pCharacters = new CStringList(10);
    Screen().m_pCharacters->AddTail(CString("ZZNONE"));
    Screen().m_nCharacterSelection = 0;
    Screen().OnDoneButtonClick();
    ASSERT_NE(Screen().GetTopPopup(), nullptr);
    EXPECT_EQ(Screen().GetTopPopup()->m_nID, 20u);
    EXPECT_EQ(Screen().m_nCharacterSelection, -1);
    EXPECT_EQ(Screen().m_nCharacterId, id);
    EXPECT_EQ(TextOf(20, 2), "ZZNONE");
}

TEST_F(CScreenCreateCharImportTest, ImportAndExportLists)
{
    // The import choice shows its text.
    Screen().SummonPopup(24, Sprite());
    EXPECT_EQ(TextOf(24, 0), "T53605");
    Screen().m_lPopupStack.RemoveAll();

    // Character files: help 10963, Done 11973.
    Screen().m_nImportSource = 0;
    Screen().SummonPopup(20, Sprite());
    EXPECT_EQ(TextOf(20, 4), "T10963");
    EXPECT_EQ(ButtonOf(20, 0), "disabled");
    EXPECT_EQ(Screen().m_nCharacterSelection, -1);
    Screen().m_lPopupStack.RemoveAll();
    delete Screen().m_pCharacters;
    Screen().m_pCharacters = nullptr;

    // A saved game without importable member: the saved games again with help 43972, Done 2610.
    Screen().m_nImportSource = 3;
    Screen().SummonPopup(20, Sprite());
    EXPECT_EQ(Screen().m_nImportSource, 1);
    EXPECT_EQ(TextOf(20, 4), "T43972");
    Screen().m_nCharacterSelection = 0;
    Screen().UpdatePopupPanel(20, Sprite());
    auto* pDone = dynamic_cast<CUIControlButton*>(Panel(20)->GetControl(0));
    ASSERT_NE(pDone, nullptr);
    ASSERT_GE(pDone->m_nTextLines, 1);
    EXPECT_EQ(std::string(pDone->m_pText[0]), "T2610");
    Screen().m_lPopupStack.RemoveAll();
    delete Screen().m_pCharacters;
    Screen().m_pCharacters = nullptr;

    // A party: its member, help 53775.
    LoadParty(Hero(2, 1, 0, 10).Bytes());
    Screen().SummonPopup(20, Sprite());
    EXPECT_EQ(TextOf(20, 2), "Imported");
    EXPECT_EQ(TextOf(20, 4), "T53775");
    Screen().m_lPopupStack.RemoveAll();
    delete Screen().m_pCharacters;
    Screen().m_pCharacters = nullptr;

    // The export panel opens with an empty name, help 10962 and no line chosen.
    Screen().SummonPopup(21, Sprite());
    auto* pEdit = dynamic_cast<CUIControlEdit*>(Panel(21)->GetControl(7));
    ASSERT_NE(pEdit, nullptr);
    EXPECT_EQ(std::string(pEdit->GetText()), "");
    EXPECT_EQ(TextOf(21, 4), "T10962");
    EXPECT_EQ(Screen().m_nCharacterSelection, -1);
    ASSERT_NE(Screen().m_pCharacters, nullptr);
    EXPECT_EQ(ButtonOf(21, 0), "disabled");
    Screen().m_lPopupStack.RemoveAll();
    delete Screen().m_pCharacters;
    Screen().m_pCharacters = nullptr;
}

TEST_F(CScreenCreateCharImportTest, KitPanelRowsSelectionAndAlignment)
{
    const DWORD BUTTONS[] = { 1, 2, 3, 4, 9, 10, 11, 12, 13, 14 };
    struct Case {
        const char* szWhat;
        BYTE nRace;
        DWORD nKit;
        BYTE nAlignment;
        INT nStep;
        std::vector<std::string> aButtons; // ids 1-4, 9-14
    };
    const std::string H = "hidden";
    const std::vector<Case> aCases = {
        { "three rows, no kit", 1, NO_KIT, 0x11, 3, { "#*", "T61001", "T61002", H, H, H, H, H, H, H } },
        { "kit row 5", 1, NO_KIT | 5, 0x11, 3, { "#", "T61001*", "T61002", H, H, H, H, H, H, H } },
        { "0x10000 is row 2", 1, 0x10000, 0x11, 3, { "#", "T61001", "T61002*", H, H, H, H, H, H, H } },
        { "0x80000000 none", 1, 0x80000000, 0x11, 3, { "#", "T61001", "T61002", H, H, H, H, H, H, H } },
        // At the skills step a kit the alignment forbids is shown disabled; the no-kit row stays.
        { "step 5, lawful good", 1, NO_KIT, 0x11, 5, { "#*", "T61001", "disabled", H, H, H, H, H, H, H } },
        { "step 5, chaotic evil", 1, NO_KIT, 0x33, 5, { "#*", "T61001", "T61002", H, H, H, H, H, H, H } },
        { "twelve rows show ten", 2, NO_KIT | 6, 0x11, 3,
            { "#", "T61001", "T61002*", "T61001", "T61002", "T61001", "T61002", "T61001", "T61002", "T61001" } },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        CGameSprite* pSprite = Sprite();
        ASSERT_NE(pSprite, nullptr);
        for (CAIObjectType* pType : { &pSprite->m_typeAI, &pSprite->m_typeAIOriginal, &pSprite->m_typeAIPersistent }) {
            pType->m_class = 2;
            pType->m_race = c.nRace;
            pType->m_align = c.nAlignment;
        }
        pSprite->SetKit(c.nKit);
        Screen().m_nCurrentStep = c.nStep;
        Screen().SummonPopup(22, pSprite);
        for (size_t i = 0; i < 10; i++) {
            std::string sExpected = c.aButtons[i];
            std::string sShown = ButtonOf(22, BUTTONS[i]);
            if (sExpected[0] == '#') {
                // The plain class's title: any text, enabled.
                EXPECT_NE(sShown, H) << "button " << BUTTONS[i];
                EXPECT_NE(sShown, "disabled") << "button " << BUTTONS[i];
                EXPECT_EQ(sShown.back() == '*', sExpected.back() == '*') << "button " << BUTTONS[i];
            } else {
                EXPECT_EQ(sShown, sExpected) << "button " << BUTTONS[i];
            }
        }
        auto* pTitle = dynamic_cast<CUIControlLabel*>(Panel(22)->GetControl(0x0FFFFFFF));
        ASSERT_NE(pTitle, nullptr);
        EXPECT_EQ(std::string(pTitle->m_sText), "T29804");
        Screen().m_lPopupStack.RemoveAll();
    }

    // The same race and class keep the kit list held: a list changed in memory stays.
    Screen().m_tKitOptions.Parse("2DA V1.0\n0\n  KIT\n0 0\n", 21, FALSE);
    Screen().SummonPopup(22, Sprite());
    EXPECT_EQ(Screen().m_tKitOptions.GetHeight(), 1);
    EXPECT_EQ(ButtonOf(22, 2), H);
    Screen().m_lPopupStack.RemoveAll();

    // A class change in progress: its title; a missing kit list hides every button.
    Screen().m_nDualClass = 4;
    Screen().SummonPopup(22, Sprite());
    EXPECT_EQ(std::string(dynamic_cast<CUIControlLabel*>(Panel(22)->GetControl(0x0FFFFFFF))->m_sText), "T45239");
    EXPECT_EQ(Screen().m_tKitOptions.GetHeight(), 0);
    for (DWORD nId : BUTTONS) {
        EXPECT_EQ(ButtonOf(22, nId), H) << nId;
    }
    Screen().m_nDualClass = 0;
    Screen().m_lPopupStack.RemoveAll();
}

// The import's fixture with the record screen that runs the skills step's level-up pass, the
// generation screen being the active one.
class CScreenCreateCharReimportTest : public CScreenCreateCharImportTest {
protected:
    void SetUp() override
    {
        CScreenCreateCharImportTest::SetUp();
        m_pRecord = std::make_unique<CScreenCharacter>();
        g_pTavrelTessel->m_pEngineCharacter = m_pRecord.get();
        m_pRecord->EngineGameInit();
        g_pTavrelTessel->m_pActiveEngine = m_pScreen;
    }

    void TearDown() override
    {
        PlHookSleep(FALSE);
        GameObjectArrayResetTestHooks(m_bed.Game().m_cObjectArray);
        if (g_pTavrelTessel->m_pActiveEngine == m_pRecord.get()) {
            g_pTavrelTessel->m_pActiveEngine = nullptr;
        }
        m_pRecord->m_bCreationMode = FALSE;
        m_pRecord->m_lPopupStack.RemoveAll();
        m_pRecord->EngineGameUninit();
        g_pTavrelTessel->m_pEngineCharacter = nullptr;
        CScreenCreateCharImportTest::TearDown();
        m_pRecord.reset();
    }

    // Whether any live creature is still held by a logical thread.
    bool AnyAccessHeld()
    {
        const CGameObjectArray& objects = m_bed.Game().m_cObjectArray;
        for (SHORT i = 0; i <= objects.m_nArrayLast.load() && i < objects.m_nArraySize; i++) {
            const CGameObjectArrayEntry& entry = objects.m_pArray[i];
            if (entry.m_nCheckId.load() == -1 || entry.m_pObject.load() == nullptr) {
                continue;
            }
            for (INT t = 0; t < CGameObjectArrayEntry::MAXTHREADS; t++) {
                if (entry.m_shareCounts[t].load() != 0 || entry.m_denyCounts[t].load() != 0) {
                    return true;
                }
            }
        }
        return false;
    }

    // Runs f with the thread's sleeps counted: a wait for a creature held by the waiting thread
    // itself sleeps without end, so past 100 sleeps the table answers "no such object" once, which
    // ends that wait (and the count shows it).
    int SleepsDuring(const std::function<void()>& f)
    {
        int nSleeps = 0;
        CGameObjectArray& objects = m_bed.Game().m_cObjectArray;
        PlHookSleep(TRUE, [&](DWORD) {
            if (++nSleeps % 100 == 0) {
                GameObjectArrayInjectAnswers(objects, { CGameObjectArray::BAD_INDEX });
            }
        });
        f();
        PlHookSleep(FALSE);
        GameObjectArrayResetTestHooks(objects);
        return nSleeps;
    }

    std::unique_ptr<CScreenCharacter> m_pRecord;
};

// An imported character of the previous adventure goes through the skills step's level-up pass;
// the pass is cancelled (or, for a ranger, finished and the hated race cancelled, or finished and
// the step undone by Back), which undoes it by importing the file anew. The new creature replaces
// the present one only when it exists: with the file gone the present one stays, put back to its
// state of before the pass. Either way no creature is lost or left behind, the undo never waits on
// a creature the screen itself holds, and no access is left held.
TEST_F(CScreenCreateCharReimportTest, UndoingThePassImportsAnewAndKeepsTheCreatureOnARefusal)
{
    enum class Undo { CANCEL_PASS, CANCEL_HATED_RACE, BACK };
    struct Case {
        const char* szWhat;
        const char* szFile;
        std::vector<BYTE> (*file)();
        Undo undo;
        BOOL bFileKept;
        DWORD nXP; // the experience afterwards
    };
    const Case aCases[] = {
        { "fighter, pass cancelled", "ZZOLD", OldFighterFile, Undo::CANCEL_PASS, TRUE, 100000 },
        { "fighter, pass cancelled, file gone", "ZZOLD", OldFighterFile, Undo::CANCEL_PASS, FALSE, 100000 },
        { "fighter, Back after the pass", "ZZOLD", OldFighterFile, Undo::BACK, TRUE, 100000 },
        { "fighter, Back after the pass, file gone", "ZZOLD", OldFighterFile, Undo::BACK, FALSE, 100000 },
        { "ranger, hated race cancelled", "ZZRANGER", OldRangerFile, Undo::CANCEL_HATED_RACE, TRUE, 60000 },
        { "ranger, hated race cancelled, file gone", "ZZRANGER", OldRangerFile, Undo::CANCEL_HATED_RACE,
            FALSE, 60000 },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        const std::string sPath = m_bed.Folder() / (std::string("override/") + c.szFile + ".CHR");
        {
            const std::vector<BYTE> aFile = c.file();
            std::ofstream(sPath, std::ios::binary)
                .write(
                    reinterpret_cast<const char*>(aFile.data()), static_cast<std::streamsize>(aFile.size()));
        }
        const int nObjects = LiveObjects();
        Screen().m_nImportSource = 0;
        Screen().m_sImportedCharacter = c.szFile;
        ASSERT_TRUE(Screen().ImportCharacter(CString(c.szFile)));
        ASSERT_EQ(Screen().m_nCurrentStep, 5);
        const LONG nImported = Screen().m_nCharacterId;

        // The skills step hands the character to the record screen's pass.
        Screen().OnStepButtonClick();
        ASSERT_EQ(g_pTavrelTessel->m_pActiveEngine, m_pRecord.get());
        ASSERT_TRUE(m_pRecord->m_bCreationMode);
        ASSERT_NE(Screen().m_pOldBaseStats, nullptr) << "the snapshot of before the pass";
        if (!c.bFileKept) {
            std::filesystem::remove(sPath);
        }
        ErrLogCapture log;
        const int nSleeps = SleepsDuring([&] {
            if (c.undo == Undo::CANCEL_PASS) {
                m_pRecord->OnCancelButtonClick();
                return;
            }
            // The points spent, Done: generation resumes (a ranger with the hated-race popup).
            m_pRecord->m_nProficiencySlots = 0;
            m_pRecord->m_nSkillPoints = 0;
            m_pRecord->OnDoneButtonClick();
            if (c.undo == Undo::CANCEL_HATED_RACE) {
                ASSERT_NE(Screen().GetTopPopup(), nullptr);
                ASSERT_EQ(
                    Screen().GetTopPopup()->m_nID, static_cast<DWORD>(CScreenCreateChar::PANEL_HATED_RACE));
                Screen().CancelTopPopup();
            } else {
                EXPECT_EQ(Screen().m_nCurrentStep, 6);
                Screen().OnStepBackButtonClick();
            }
        });
        EXPECT_EQ(nSleeps, 0) << "the undo waited on a creature";
        EXPECT_EQ(g_pTavrelTessel->m_pActiveEngine, m_pScreen);
        EXPECT_FALSE(m_pRecord->m_bCreationMode);
        EXPECT_EQ(Screen().GetTopPopup(), nullptr);
        EXPECT_FALSE(AnyAccessHeld());
        EXPECT_EQ(LiveObjects(), nObjects) << "one creature, the present or the new one";
        CGameSprite* pSprite = Sprite();
        ASSERT_NE(pSprite, nullptr);
        EXPECT_EQ(pSprite->m_baseStats.m_xp, c.nXP);
        EXPECT_EQ(pSprite->m_baseStats.m_maxHitPoints, 30) << "the hit points of before the pass";
        EXPECT_EQ(Screen().m_pOldBaseStats, nullptr) << "the snapshot is consumed";
        EXPECT_EQ(Screen().m_nCurrentStep, 5);
        if (c.bFileKept) {
            EXPECT_NE(Screen().m_nCharacterId, nImported) << "a new creature";
            CGameObject* pOld = nullptr;
            EXPECT_NE(
                m_bed.Game().m_cObjectArray.GetShare(nImported, CGameObjectArray::THREAD_ASYNCH, &pOld, 0),
                CGameObjectArray::SUCCESS)
                << "the present one is deleted";
            EXPECT_EQ(Screen().m_nImportedMaxHP, 30);
        } else {
            EXPECT_EQ(Screen().m_nCharacterId, nImported) << "the present creature is kept";
            EXPECT_NE(log.NewText().find(std::string("CScreenCreateChar: ") + c.szFile), std::string::npos)
                << log.NewText();
        }
        Screen().m_lPopupStack.RemoveAll();
    }
}

} // namespace
