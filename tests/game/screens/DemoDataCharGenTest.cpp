// The demo data set's part of making a character and of the inventory, as the game reads it: run
// in a folder freshly built by tkpack from data/demo (RunDemoSetTest.cmake). The two layouts hold
// exactly the controls the factory builds on each of their panels (no control a screen needs is
// missing, none draws the factory's warning), the base creature and the premade party read
// through the game's creature reader, the player script is empty, and the talk table has a text
// at every strref the two screens show.
#include "CAIScript.h"
#include "CDimm.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CGameSpriteEquipment.h"
#include "CItem.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CScreenCreateChar.h"
#include "ErrLogCapture.h"
#include "CResHelper.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CreateUIControl.h"
#include "GameRecordSupport.h"
#include "STR_RES.h"
#include "stream/ByteOrder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

class DemoDataCharGenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(std::filesystem::exists("Tessel.key")) << "run in a folder built by tkpack from data/demo";
        s_pApp = new CTavrelTessel();
        s_pApp->Init();
    }
    static void TearDownTestSuite()
    {
        delete s_pApp;
        s_pApp = nullptr;
    }
    static CDimm& Dimm() { return s_pApp->cDimm; }

    // The bytes of a key-table resource; empty when the set has none.
    static std::vector<BYTE> Bytes(const char* pszName, WORD nType)
    {
        std::vector<BYTE> a;
        CRes* pRes = Dimm().GetResObject(CResRef(pszName), nType);
        if (pRes == nullptr) {
            return a;
        }
        const BYTE* p = static_cast<const BYTE*>(pRes->Demand());
        if (p != nullptr) {
            a.assign(p, p + pRes->m_nResSizeActual);
            pRes->Release();
        }
        Dimm().ReleaseResObject(pRes);
        return a;
    }

    static CTavrelTessel* s_pApp;
};

CTavrelTessel* DemoDataCharGenTest::s_pApp = nullptr;

const WORD TYPE_CRE = 1009;
const WORD TYPE_BAM = 1000;
const WORD TYPE_BMP = 1;

} // namespace

// Each panel of the three layouts (generation, inventory, record) holds exactly the control ids for
// which the factory builds a control, and the manager built every one of them (its record, fonts
// and art usable); only the error popups with one and two buttons (inventory panels 7 and 8) leave
// out the buttons they do not show. The inventory's main panel also holds the labels its refresh
// writes.
TEST_F(DemoDataCharGenTest, LayoutsHoldExactlyTheControlsTheFactoryBuilds)
{
    struct Case {
        const char* pszSet;
        DWORD nPanels;
    };
    const Case aCases[] = { { "GUICG", 25 }, { "GUIINV", 10 }, { "GUIREC", 25 } };
    for (const Case& c : aCases) {
        CUIManager manager;
        manager.Init(nullptr, CResRef(c.pszSet), FALSE);
        for (DWORD nPanel = 0; nPanel < c.nPanels; nPanel++) {
            CUIPanel* pPanel = manager.GetPanel(nPanel);
            ASSERT_NE(pPanel, nullptr) << c.pszSet << " panel " << nPanel;
            for (DWORD nId = 0; nId < 128; nId++) {
                const UIControlLookup lookup = LookupUIControl(CResRef(c.pszSet), nPanel, nId);
                const std::string sSet = c.pszSet;
                const BOOL bUnshownButton
                    = sSet == "GUIINV" && ((nPanel == 7 && (nId == 1 || nId == 2)) || (nPanel == 8 && nId == 2));
                const BOOL bBuilt = lookup.nKind == UICONTROL_BUILD && !bUnshownButton;
                EXPECT_EQ(pPanel->GetControl(nId) != nullptr, bBuilt != FALSE)
                    << c.pszSet << " panel " << nPanel << " control " << nId << " ("
                    << (lookup.szClass != nullptr ? lookup.szClass : "no class") << ")";
            }
        }
        EXPECT_EQ(manager.GetPanel(c.nPanels), nullptr) << c.pszSet;
        manager.UnInit();
    }
    CUIManager inventory;
    inventory.Init(nullptr, CResRef("GUIINV"), FALSE);
    CUIPanel* pMain = inventory.GetPanel(2);
    ASSERT_NE(pMain, nullptr);
    for (DWORD nLabel : { 0x10000032u, 0x10000038u, 0x10000039u, 0x1000003Au, 0x1000003Fu, 0x10000040u, 0x10000042u }) {
        EXPECT_NE(pMain->GetControl(nLabel), nullptr) << std::hex << nLabel;
    }
    inventory.UnInit();
}

// The base creature and the premade party, built as the generation screen builds them: the base
// creature's abilities, portrait, figure and two items; each premade resource keeps the script
// name of its recipe; the sixth slot's resource is absent, so the premade filling stops after five.
TEST_F(DemoDataCharGenTest, BaseAndPremadeCreaturesReadThroughTheCreatureReader)
{
    struct Case {
        const char* pszResource;
        const char* pszScript;
    };
    const Case aCases[] = { { "CHARBASE", "DMRECRUIT" }, { "MERLIN", "DMHERO" }, { "E32", "DMMAGE" },
        { "E33", "DMSCOUT" }, { "E34", "DMBLADE" }, { "E35", "DMCLERIC" } };
    for (const Case& c : aCases) {
        std::vector<BYTE> a = Bytes(c.pszResource, TYPE_CRE);
        ASSERT_FALSE(a.empty()) << c.pszResource;
        std::unique_ptr<CGameSprite> pSprite(new CGameSprite(a.data(), static_cast<DWORD>(a.size())));
        EXPECT_STREQ(static_cast<const char*>(pSprite->GetScriptName()), c.pszScript) << c.pszResource;
        if (std::string(c.pszResource) == "CHARBASE") {
            const BYTE* pHeader = pSprite->m_baseStats.GetBytes();
            // Strength, intelligence, wisdom, dexterity, constitution, charisma (file offsets 0x238 on).
            for (DWORD nOffset : { 0x238u, 0x23Au, 0x23Bu, 0x23Cu, 0x23Du, 0x23Eu }) {
                EXPECT_EQ(pHeader[nOffset - 8], 15) << std::hex << nOffset;
            }
            EXPECT_EQ(pSprite->m_baseStats.m_animationType, 0x6111u);
            // The portraits it starts with and the ones the portrait popup steps to (its small
            // portrait's name less the last letter, with S and M) are all in the data.
            const CString sSmallName = CResRef(pSprite->m_baseStats.m_portraitSmall).GetResRefStr();
            const CString sLargeName = CResRef(pSprite->m_baseStats.m_portraitLarge).GetResRefStr();
            const std::string sSmall(static_cast<const char*>(sSmallName));
            const std::string sLarge(static_cast<const char*>(sLargeName));
            ASSERT_FALSE(sSmall.empty());
            const std::string sBase = sSmall.substr(0, sSmall.size() - 1);
            for (const std::string& sName : { sSmall, sLarge, sBase + "S", sBase + "M" }) {
                EXPECT_FALSE(Bytes(sName.c_str(), TYPE_BMP).empty()) << sName;
            }
            const CGameSpriteEquipment& eq = pSprite->m_equipment;
            ASSERT_NE(eq.m_items[18], nullptr);
            EXPECT_EQ(eq.m_items[18]->GetResRef(), CResRef("DMPOTN"));
            ASSERT_NE(eq.m_items[19], nullptr);
            EXPECT_EQ(eq.m_items[19]->GetResRef(), CResRef("DMSWORD"));
            for (INT nSlot = 0; nSlot < CGameSpriteEquipment::NUM_SLOTS; nSlot++) {
                if (nSlot != 18 && nSlot != 19 && nSlot != CGameSpriteEquipment::SLOT_FIST) {
                    EXPECT_EQ(eq.m_items[nSlot], nullptr) << nSlot;
                }
            }
        }
    }
    EXPECT_TRUE(Bytes("E36", TYPE_CRE).empty());
}

// The player script loads and holds no block; the slot art, the tints and the item icons have the
// sequences and frames the inventory draws; the default portraits are in the set.
TEST_F(DemoDataCharGenTest, PlayerScriptIsEmptyAndTheSlotArtIsThere)
{
    CAIScript script(CResRef("DPLAYER3"));
    EXPECT_EQ(script.GetBlockCount(), 0);
    EXPECT_FALSE(Bytes("DPLAYER3", CAIScript::RESTYPE_BCS).empty());
    // (BAM, sequence, frames it needs at least): the slot frame's highlight frames 0 to 4, the tints'
    // frame 0, the icon sequence (1) that the icon drawing takes from item icons and from the
    // empty slots' backgrounds, and the encumbrance's three digit fonts with the weight mark after
    // the digits (frame 10).
    struct Art {
        const char* pszName;
        int nSequence;
        int nFrames;
    };
    const Art aArt[] = { { "STONSLOT", 0, 5 }, { "STORTINT", 0, 1 }, { "STORTIN2", 0, 1 }, { "STONWEAP", 1, 1 },
        { "STONARM", 1, 1 }, { "STONGLET", 1, 1 }, { "STONHELM", 1, 1 }, { "STONAMUL", 1, 1 }, { "STONQUIV", 1, 1 },
        { "STONBELT", 1, 1 }, { "STONRING", 1, 1 }, { "STONCLOK", 1, 1 }, { "STONBOOT", 1, 1 }, { "STONSHIL", 1, 1 },
        { "IDMPOTN", 1, 1 }, { "IDMSWORD", 1, 1 }, { "NUMBER", 0, 11 }, { "NUMBER2", 0, 11 }, { "NUMBER3", 0, 11 } };
    for (const Art& art : aArt) {
        const std::vector<BYTE> a = Bytes(art.pszName, TYPE_BAM);
        ASSERT_GE(a.size(), 24u) << art.pszName;
        ASSERT_EQ(std::string(reinterpret_cast<const char*>(a.data()), 8), "BAM V1  ") << art.pszName;
        const int nSequences = a[10];
        ASSERT_GT(nSequences, art.nSequence) << art.pszName;
        const size_t nEntry = ReadUint32LE(a.data() + 16) + 4u * static_cast<size_t>(art.nSequence);
        ASSERT_LE(nEntry + 4, a.size()) << art.pszName;
        EXPECT_GE(static_cast<int>(ReadUint16LE(a.data() + nEntry)), art.nFrames) << art.pszName;
    }
    for (const char* psz : { "NOPORTSM", "NOPORTLG", "DMPORT1" }) {
        EXPECT_FALSE(Bytes(psz, TYPE_BMP).empty()) << psz;
    }
}

// Every strref the generation and inventory screens show has a text.
TEST_F(DemoDataCharGenTest, TalkTableHasTheScreensTexts)
{
    const STRREF aStrRefs[] = { 1047, 1048, 1049, 1145, 1151, 1178, 1179, 1180, 1181, 8159, 8442, 8856, 8887, 9374,
        9375, 9460, 9461, 9462, 9463, 9466, 11027, 11028, 11328, 11956, 11957, 11958, 11959, 11960, 11961, 11962,
        11963, 11973, 11993, 11997, 11998, 11999, 12000, 12001, 12002, 12003, 12004, 12005, 12006, 12009, 12010,
        12011, 12012, 12013, 12135, 12136, 13727, 13955, 13956, 15416, 15882, 15982, 16321, 16575, 17183, 17184,
        17250, 17318, 17372, 17378, 17545, 18003, 33347, 34120, 34121, 34122, 34137, 34210, 34881, 35063, 53602,
        53604, 54294, 54295, 54296 };
    for (STRREF n : aStrRefs) {
        STR_RES str;
        ASSERT_TRUE(s_pApp->GetTlkTable()->Fetch(n, str)) << n;
        EXPECT_FALSE(std::string(static_cast<LPCSTR>(str.szText)).empty()) << n;
    }
}

// The skills step's popups: the thief-skill (6) and proficiency (9) panels hold the labels their
// updates write; the weapon table has its 32 rows, each with a named proficiency; the star art is
// there; the texts the popups and their rows show are in the talk table.
TEST_F(DemoDataCharGenTest, SkillAndProficiencyPopupsHaveTheirLabelsTableStarsAndTexts)
{
    CUIManager manager;
    manager.Init(nullptr, CResRef("GUICG"), FALSE);
    struct Panel {
        DWORD nPanel;
        DWORD nLastLabel;
    };
    for (const Panel& p : { Panel { 6, 0x10000009 }, Panel { 9, 0x10000009 } }) {
        CUIPanel* pPanel = manager.GetPanel(p.nPanel);
        ASSERT_NE(pPanel, nullptr) << p.nPanel;
        for (DWORD nLabel = 0x10000000; nLabel <= p.nLastLabel; nLabel++) {
            EXPECT_NE(pPanel->GetControl(nLabel), nullptr) << "panel " << p.nPanel << " label " << std::hex << nLabel;
        }
    }
    manager.UnInit();
    const CRuleTables& rules = s_pApp->GetObjectGame()->GetRuleTables();
    ASSERT_EQ(rules.m_tWeapProf.GetHeight(), 32);
    for (INT r = 0; r < 32; r++) {
        const INT nId = rules.GetWeaponProfId(r);
        EXPECT_GE(nId, 89) << r;
        EXPECT_LE(nId, 134) << r;
        STR_RES str;
        EXPECT_TRUE(s_pApp->GetTlkTable()->Fetch(rules.GetWeaponProfStrRef(nId), str)) << r;
        EXPECT_TRUE(s_pApp->GetTlkTable()->Fetch(rules.GetWeaponProfDescription(nId), str)) << r;
    }
    const std::vector<BYTE> aStar = Bytes("GUIPFC", TYPE_BAM);
    ASSERT_GE(aStar.size(), 24u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(aStar.data()), 8), "BAM V1  ");
    for (STRREF n : { 2350, 2351, 9588, 11964, 11983, 14841, 14842, 15986, 17248, 35032, 35033, 9597, 9598, 9599,
             9600, 9601, 34123, 34124 }) {
        STR_RES str;
        ASSERT_TRUE(s_pApp->GetTlkTable()->Fetch(n, str)) << n;
        EXPECT_FALSE(std::string(static_cast<LPCSTR>(str.szText)).empty()) << n;
    }
}

// The demo's ability tables admit a roll, within their bounds and with a total of 75, for every
// race and class (base class, fighter kit, multi-class, mage school and kit of the kit list) the
// class, multi-class and school popups offer that race: none ends at the endless-roll guard.
TEST_F(DemoDataCharGenTest, AbilityTablesAdmitARollForEveryOfferedRaceAndClass)
{
    std::vector<BYTE> a = Bytes("CHARBASE", TYPE_CRE);
    ASSERT_FALSE(a.empty());
    std::unique_ptr<CGameSprite> pSprite(new CGameSprite(a.data(), static_cast<DWORD>(a.size())));
    CScreenCreateChar screen;
    const CRuleTables& rules = s_pApp->GetObjectGame()->GetRuleTables();
    struct Offer {
        BYTE nRace;
        std::vector<BYTE> aClasses;
    };
    // The class popup's classes and the multi-class popup's, by race.
    const Offer aOffers[] = {
        { 1, { 2, 12, 6, 3, 11, 1, 4, 5, 19, 20 } },
        { 2, { 2, 12, 3, 1, 4, 19, 7, 9, 10, 13 } },
        { 3, { 2, 12, 3, 11, 1, 4, 5, 19, 7, 8, 9, 10, 13, 14, 16, 17, 18 } },
        { 4, { 2, 3, 4, 8, 9 } },
        { 5, { 2, 3, 4, 9 } },
        { 6, { 2, 3, 1, 4, 7, 8, 9, 13, 14, 15 } },
        { 7, { 2, 3, 4, 8, 9, 15 } },
    };
    const DWORD aSchools[] = { 0x40, 0x80, 0x100, 0x200, 0x400, 0x800, 0x1000, 0x2000, 0x80000000 };
    ErrLogCapture log;
    int nRolls = 0;
    auto roll = [&](BYTE nRace, BYTE nClass, DWORD nKit) {
        for (CAIObjectType* pType : { &pSprite->GetAIType(), &pSprite->m_typeAIOriginal, &pSprite->m_typeAIPersistent }) {
            pType->m_race = nRace;
            pType->m_class = nClass;
        }
        pSprite->SetKit(nKit);
        for (unsigned nSeed = 1; nSeed <= 3; nSeed++) {
            srand(nSeed);
            screen.RollAbilities(pSprite.get());
            int nTotal = 0;
            for (INT n = 0; n < CScreenCreateChar::NUM_ABILITIES; n++) {
                const int nValue = *CScreenCreateChar::GetAbilityByte(pSprite.get(), n);
                EXPECT_GE(nValue, screen.m_nAbilityMin[n]) << int(nRace) << " " << int(nClass) << " " << nKit;
                EXPECT_LE(nValue, screen.m_nAbilityMax[n]) << int(nRace) << " " << int(nClass) << " " << nKit;
                EXPECT_LE(nValue, 18) << int(nRace) << " " << int(nClass) << " " << nKit;
                nTotal += nValue;
            }
            EXPECT_GE(nTotal, 75) << int(nRace) << " " << int(nClass) << " " << nKit;
            nRolls++;
        }
    };
    for (const Offer& offer : aOffers) {
        for (BYTE nClass : offer.aClasses) {
            roll(offer.nRace, nClass, 0x4000);
            // The kits of the kit list for the class.
            for (SHORT nRow = 1; nRow < rules.m_tKitList.GetHeight(); nRow++) {
                if (rules.GetKitListCell(7, static_cast<DWORD>(nRow)) == CString(std::to_string(nClass).c_str())) {
                    roll(offer.nRace, nClass, 0x4000 | static_cast<DWORD>(nRow));
                }
            }
        }
        roll(offer.nRace, 2, 0x40000000);
        for (DWORD nSchool : aSchools) {
            if (rules.IsKitAllowed(nSchool, offer.nRace)) {
                roll(offer.nRace, 1, nSchool);
            }
        }
    }
    EXPECT_GT(nRolls, 300);
    EXPECT_EQ(log.NewLines(), 0) << log.NewText();
}

// The identity and ability popups' texts.
TEST_F(DemoDataCharGenTest, TalkTableHasTheIdentityAndAbilityTexts)
{
    const STRREF aStrRefs[] = { 7182, 7183, 7184, 7185, 7186, 7187, 7188, 7189, 7190, 7191, 7193, 7194, 7195, 7196,
        7197, 9550, 9551, 9552, 9553, 9554, 9555, 9556, 9557, 9558, 9559, 9560, 9561, 9562, 9563, 9564, 9565, 9566,
        9567, 9568, 9569, 9570, 9571, 9572, 9573, 9574, 9575, 9576, 9577, 9578, 9579, 9580, 9581, 9582, 9583, 9584,
        9585, 9586, 9587, 9602, 9603, 9604, 9605, 9606, 9607, 9608, 9609, 9610, 9611, 11982, 13083, 13084, 14838,
        14840, 17236, 17237, 17242, 17244, 17245, 17247, 17256, 17373, 17374, 45866, 45867, 45869, 53186, 53191, 54892 };
    for (STRREF n : aStrRefs) {
        STR_RES str;
        ASSERT_TRUE(s_pApp->GetTlkTable()->Fetch(n, str)) << n;
        EXPECT_FALSE(std::string(static_cast<LPCSTR>(str.szText)).empty()) << n;
    }
}
