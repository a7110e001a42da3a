// The game records of the demo data set: tkpack builds data/demo into a folder, the test
// application reads its key file and archives the way the game does, with the game's record kinds,
// and every record of the demo archive is demanded through its kind and compared with its recipe.
// The store writes back byte for byte; every cell of the random-treasure tables and of the
// expansion start equipment names an item of the set; the companion and sound-environment queries
// answer for the demo companion and area, and a demo fighter gets the start equipment.
#include "CGameTestTessel.h"
#include "CDataSetBuilder.h"
#include "CDimm.h"
#include "CGameEffect.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CProjectileArea.h"
#include "CProjectileBAM.h"
#include "CProjectileFalling.h"
#include "CProjectileFamily.h"
#include "CKeyTable.h"
#include "COmnGame.h"
#include "CResArea.h"
#include "CResBIO.h"
#include "CResCell.h"
#include "CResCreature.h"
#include "CResGame.h"
#include "CResDLG.h"
#include "CResEffect.h"
#include "CResHelper.h"
#include "CResStore.h"
#include "CResText.h"
#include "CResUI.h"
#include "CResVEF.h"
#include "CResVVC.h"
#include "CResWED.h"
#include "CRuleTables.h"
#include "CSpell.h"
#include "CStore.h"
#include "CTestIni.h"
#include "CreHeaderBuilder.h"
#include "GameResFactory.h"
#include "RuleNumbers.h"
#include "CTestTessel.h"
#include "CVEFVidCell.h"
#include "CVisualEffect.h"
#include "CVidCell.h"
#include "TempDir.h"
#include "stream/ByteOrder.h"
#include "TestSourcePaths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using json = nlohmann::json;

namespace {

const std::string DEMO_RECORDS_SOURCES = DEMO_SOURCE_DIR;
constexpr WORD RESTYPE_ITM = 1005;
constexpr WORD RESTYPE_BAM = 1000;
constexpr WORD RESTYPE_WAV = 4;
constexpr WORD RESTYPE_VVC = 1019;
constexpr WORD RESTYPE_VEF = 1020;

// The game's application object over the built set, making the game's record kinds.
using CDemoRecordsTessel = CGameTestTessel;

json ReadJson(const std::string& sRelative)
{
    std::ifstream in(DEMO_RECORDS_SOURCES + "/" + sRelative);
    std::stringstream ss;
    ss << in.rdbuf();
    return json::parse(ss.str());
}

std::string DemoRecordsStr(const CString& s)
{
    return std::string(static_cast<LPCSTR>(s));
}

std::string Name(const CResRef& r)
{
    return std::string(r.GetTerminated().c_str());
}

// The item a table cell stands for once the draws are made: "*" and the default none, a number
// gold (MISC07), "NAME*count" and "NAME,count" the name.
std::string CellItem(const CString& sCell)
{
    std::string s = DemoRecordsStr(sCell);
    if (s.empty() || s == "*") {
        return std::string();
    }
    if (s[0] >= '0' && s[0] <= '9') {
        return CItem::GOLD_ITEM;
    }
    const size_t n = s.find_first_of("*,");
    return n == std::string::npos ? s : s.substr(0, n);
}

// The number of sequences the set's BAM of that name is drawn with: a sprite recipe's list, or
// the two of the spark scene sprite.
size_t DrawnSequences(const std::string& sBam)
{
    const json jSet = ReadJson("dataset.json");
    for (const json& jArchive : jSet["archives"]) {
        for (const json& jGen : jArchive.value("generated", json::array())) {
            if (jGen["resource"] != sBam + ".BAM") {
                continue;
            }
            if (jGen["generator"] == "sprite") {
                return ReadJson(jGen["source"].get<std::string>())["sequences"].size();
            }
            EXPECT_EQ(jGen.value("kind", std::string()), "spark") << sBam;
            return 2;
        }
    }
    ADD_FAILURE() << sBam << ".BAM is not made by the set";
    return 0;
}

class CDemoRecordsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_pSet = new TempDir();
        std::string sError;
        ASSERT_TRUE(BuildDataSet(DEMO_RECORDS_SOURCES, s_pSet->Path(), sError)) << sError;
        CTestIni ini;
        ini.Set("Alias", "HD0:", s_pSet->Path());
        ini.Set("Alias", "CD1:", s_pSet->Path() + "/cd1");
        ASSERT_TRUE(ini.Write(s_pSet->Path() + "/Tessel.ini"));

        CTestTessel::ResetProcessState();
        s_pApp = new CDemoRecordsTessel(s_pSet->Path().c_str());
        s_pApp->m_cAliases.ReadIniAliases(s_pApp->GetIniFileName());
        ASSERT_TRUE(s_pApp->cDimm.AddDirectory(CString("hd0:\\override\\"), FALSE));
        ASSERT_TRUE(s_pApp->cDimm.LoadKeyFile());
        s_pGame = new COmnGame();
        s_pApp->m_pObjectGame = s_pGame;
    }

    static void TearDownTestSuite()
    {
        if (s_pApp != nullptr) {
            s_pApp->m_pObjectGame = nullptr;
        }
        delete s_pGame;
        s_pGame = nullptr;
        delete s_pApp;
        s_pApp = nullptr;
        delete s_pSet;
        s_pSet = nullptr;
    }

    // The demo archive's records: (resource file name, recipe path).
    static std::vector<std::pair<std::string, std::string>> Records()
    {
        std::vector<std::pair<std::string, std::string>> a;
        const json jSet = ReadJson("dataset.json");
        for (const json& jArchive : jSet["archives"]) {
            if (!jArchive.contains("generated")) {
                continue;
            }
            for (const json& jGen : jArchive["generated"]) {
                // A layout placed for another screen than 640 x 480 ("screen") differs from its
                // recipe's coordinates by design; the data-set builder's tests place those.
                if (jGen["generator"] == "record" && !jGen.contains("screen")) {
                    a.emplace_back(jGen["resource"].get<std::string>(), jGen["source"].get<std::string>());
                }
            }
        }
        // The characters' creature files and their items, from the characters folder's recipes.
        for (const json& jArchive : jSet["archives"]) {
            if (!jArchive.contains("characters")) {
                continue;
            }
            const std::string sFolder = jArchive["characters"]["folder"].get<std::string>();
            for (const auto& [sSub, sExt] : { std::pair<std::string, std::string>("", ".CRE"), { "/items", ".ITM" } }) {
                std::vector<std::string> aFiles;
                for (const auto& entry :
                    std::filesystem::directory_iterator(DEMO_RECORDS_SOURCES + "/" + sFolder + sSub)) {
                    const std::string sFile = entry.path().filename().string();
                    if (entry.is_regular_file() && sFile.size() > 5 && sFile.substr(sFile.size() - 5) == ".json") {
                        aFiles.push_back(sFile);
                    }
                }
                std::sort(aFiles.begin(), aFiles.end());
                for (const std::string& sFile : aFiles) {
                    std::string sName = sFile.substr(0, sFile.size() - 5);
                    std::transform(sName.begin(), sName.end(), sName.begin(), ::toupper);
                    a.emplace_back(sName + sExt, sFolder + sSub + "/" + sFile);
                }
            }
        }
        return a;
    }

    static BOOL HasItem(const std::string& sName)
    {
        return s_pApp->cDimm.GetKeyTable()->FindKey(CResRef(sName.c_str()), RESTYPE_ITM) != nullptr;
    }

    static TempDir* s_pSet;
    static CDemoRecordsTessel* s_pApp;
    static COmnGame* s_pGame;
};

TempDir* CDemoRecordsTest::s_pSet = nullptr;
CDemoRecordsTessel* CDemoRecordsTest::s_pApp = nullptr;
COmnGame* CDemoRecordsTest::s_pGame = nullptr;

TEST_F(CDemoRecordsTest, EveryRecordReadsAsItsRecipeSays)
{
    const auto aRecords = Records();
    ASSERT_EQ(aRecords.size(), 187u);
    for (const auto& [sFile, sRecipe] : aRecords) {
        SCOPED_TRACE(sFile);
        const std::string sName = sFile.substr(0, sFile.find('.'));
        const std::string sKind = sFile.substr(sFile.find('.') + 1);
        const CResRef res(sName.c_str());
        const json j = ReadJson(sRecipe);
        if (sKind == "ITM") {
            CItem item(res, 0, 0, 0, 0, 0);
            ASSERT_EQ(Name(item.GetResRef()), sName);
            EXPECT_EQ(item.GetItemType(), j.value("itemType", 0));
            EXPECT_EQ(item.GetPrice(), j.value("price", 0u));
            EXPECT_EQ(item.GetMaxStackAmount(), j.value("maxStackAmount", 1));
            EXPECT_EQ(item.GetLore(), j.value("lore", 0));
            EXPECT_EQ(Name(item.GetInventoryIcon()), j.value("inventoryIcon", std::string()));
            EXPECT_EQ(item.GetAbilityCount(), static_cast<int>(j.value("abilities", json::array()).size()));
            if (j.contains("animation")) {
                const std::string sAnimation = j["animation"];
                EXPECT_EQ(item.GetAnimationType(),
                    (static_cast<BYTE>(sAnimation[0]) << 8) | static_cast<BYTE>(sAnimation[1]));
            }
            ASSERT_TRUE(item.Demand());
            for (size_t n = 0; n < j.value("abilities", json::array()).size(); n++) {
                const json& jAbility = j["abilities"][n];
                CItemAbilityView ability = item.GetAbility(static_cast<int>(n));
                ASSERT_TRUE(ability) << n;
                EXPECT_EQ(item.GetMaxUsageCount(static_cast<int>(n)),
                    j.value("maxStackAmount", 1) > 1 ? 0 : jAbility.value("maxCharges", 0));
            }
            item.Release();
        } else if (sKind == "SPL") {
            CSpell spell(res);
            EXPECT_EQ(spell.GetLevel(), j.value("level", 1));
            EXPECT_EQ(spell.GetSchool(), j.value("school", 0));
            // Both lists may be left out of a recipe: the spell then has none.
            EXPECT_EQ(spell.GetAbilityCount(), static_cast<int>(j.value("abilities", json::array()).size()));
            EXPECT_EQ(
                spell.GetCastingEffectCount(), static_cast<int>(j.value("casting", json::array()).size()));
            // Each ability's projectile: a fireball carrier of the "VEFProj" list flies with its
            // companion, a visual effect of the set; a drawn BAM projectile's sprite is in the set.
            for (const json& jAbility : j.value("abilities", json::array())) {
                const WORD nType = jAbility.value("projectileType", WORD(1));
                SCOPED_TRACE(nType);
                std::unique_ptr<CProjectile> pProjectile(CProjectile::CreateProjectile(nType, nullptr));
                ASSERT_NE(pProjectile, nullptr);
                const CAIId* pCarrier
                    = s_pGame->GetRuleTables().m_tVEFProj.Find(static_cast<LONG>(nType) - 1);
                EXPECT_EQ(
                    dynamic_cast<CProjectileFireball*>(pProjectile.get()) != nullptr, pCarrier != nullptr);
                if (pCarrier != nullptr) {
                    EXPECT_EQ(pProjectile->m_travelEffect, pCarrier->m_line);
                    EXPECT_NE(
                        s_pApp->cDimm.GetKeyTable()->FindKey(CResRef(pCarrier->m_line), RESTYPE_VEF), nullptr)
                        << DemoRecordsStr(pCarrier->m_line);
                }
                EXPECT_EQ(dynamic_cast<CProjectileFalling*>(pProjectile.get()) != nullptr,
                    nType == 189 || nType == 266);
                auto* pBam = dynamic_cast<CProjectileBAM*>(pProjectile.get());
                if (pBam != nullptr && pBam->m_bVisible && pBam->m_pAnimation != nullptr) {
                    EXPECT_NE(s_pApp->cDimm.GetKeyTable()->FindKey(
                                  pBam->m_pAnimation->m_cResCell.GetResRef(), RESTYPE_BAM),
                        nullptr)
                        << Name(pBam->m_pAnimation->m_cResCell.GetResRef());
                }
            }
        } else if (sKind == "STO") {
            CStore store(res);
            EXPECT_EQ(store.GetNumItemEntries(), static_cast<INT>(j["items"].size()));
            EXPECT_EQ(store.m_header.m_nSellMarkUp, j["sellPercent"].get<DWORD>());
            EXPECT_EQ(store.m_header.m_nBuyMarkDown, j["buyPercent"].get<DWORD>());
            EXPECT_EQ(store.m_header.m_nBuyTypesCount, j["buyTypes"].size());
            EXPECT_EQ(store.m_header.m_nDrinksCount, j["drinks"].size());
            EXPECT_EQ(store.m_header.m_nSpellsCount, j["cures"].size());
            // Read and written again by the game: the same bytes.
            CResHelper<CResStore, CStore::RES_TYPE> helper(res);
            const BYTE* pData = static_cast<const BYTE*>(helper.GetData());
            ASSERT_NE(pData, nullptr);
            const std::vector<BYTE> aFile(pData, pData + helper.GetRes()->m_nResSizeActual);
            helper.ReleaseData();
            std::vector<BYTE> aMarshalled;
            store.MarshalBytes(aMarshalled);
            EXPECT_EQ(aMarshalled, aFile);
        } else if (sKind == "DLG") {
            CResHelper<CResDLG, CResDLG::RES_TYPE> helper(res);
            ASSERT_NE(helper.GetData(), nullptr);
            EXPECT_EQ(helper.GetRes()->GetStateCount(), j["states"].size());
            // A rumour dialog has states only: no replies.
            EXPECT_EQ(helper.GetRes()->GetReplyCount(), j.value("replies", json::array()).size());
            for (size_t n = 0; n < j["states"].size(); n++) {
                EXPECT_EQ(helper.GetRes()->GetState(static_cast<LONG>(n)).GetReplyCount(),
                          j["states"][n].value("replyCount", 0u)) << "state " << n;
            }
            helper.ReleaseData();
        } else if (sKind == "WED") {
            CResHelper<CResWED, CResWED::RES_TYPE> helper(res);
            ASSERT_NE(helper.GetData(), nullptr);
            CResWED* pWed = helper.GetRes();
            ASSERT_TRUE(pWed->GetOverlay(0));
            EXPECT_EQ(pWed->GetOverlay(0).GetWidth(), j["overlays"][0]["width"].get<WORD>());
            EXPECT_EQ(pWed->GetOverlay(0).GetHeight(), j["overlays"][0]["height"].get<WORD>());
            EXPECT_EQ(Name(pWed->GetOverlay(0).GetTileSet()), j["overlays"][0]["tileSet"].get<std::string>());
            const json jDoors = j.value("doors", json::array());
            ASSERT_EQ(pWed->GetDoorCount(), jDoors.size());
            for (size_t n = 0; n < jDoors.size(); n++) {
                EXPECT_EQ(Name(pWed->GetDoor(static_cast<LONG>(n)).GetName()), jDoors[n]["name"].get<std::string>());
                EXPECT_EQ(pWed->GetDoor(static_cast<LONG>(n)).GetCellCount(), jDoors[n]["cells"].size());
            }
            helper.ReleaseData();
        } else if (sKind == "ARE") {
            // The area record: its signature, the tile data it names and its entry-point count.
            CResHelper<CResArea, CResArea::RES_TYPE> helper(res);
            const BYTE* pData = static_cast<const BYTE*>(helper.GetData());
            ASSERT_NE(pData, nullptr);
            ASSERT_GE(helper.GetDataSize(), 284u);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(pData), 8), "AREAV1.0");
            EXPECT_EQ(Name(CResRef(pData + 8)), j["wed"].get<std::string>());
            EXPECT_EQ(pData[0x6C], j["entryPoints"].size());
            helper.ReleaseData();
        } else if (sKind == "EFF") {
            CResHelper<CResEffect, CResEffect::RES_TYPE> helper(res);
            CGameEffect* pEffect = helper.GetEffect();
            ASSERT_NE(pEffect, nullptr);
            EXPECT_EQ(pEffect->m_effectId, j["effectId"].get<DWORD>());
            EXPECT_EQ(pEffect->m_param1, j["param1"].get<LONG>());
            EXPECT_EQ(Name(pEffect->m_resource), "DMRES1"); // upper-cased
            EXPECT_EQ(Name(pEffect->m_sourceResource), j["sourceResource"].get<std::string>());
            delete pEffect;
        } else if (sKind == "CRE") {
            // A creature with its items: its fields as the recipe gives them.
            CResHelper<CResCreature, CResCreature::RES_TYPE> helper(res);
            const BYTE* pData = static_cast<const BYTE*>(helper.GetData());
            ASSERT_NE(pData, nullptr);
            // The header and slot table, the items, the known spells, the memorisation records and
            // the memorised spells.
            size_t nMemorized = 0;
            for (const json& jLevel : j.value("memorization", json::array())) {
                nMemorized += jLevel["spells"].size();
            }
            const size_t nKnown = j.value("knownSpells", json::array()).size();
            const size_t nLevels = j.value("memorization", json::array()).size();
            ASSERT_EQ(helper.GetDataSize(),
                804u + 20u * j.value("items", json::array()).size() + 12u * nKnown + 16u * nLevels + 12u * nMemorized);
            EXPECT_EQ(ReadUint32LE(pData + 0x28), j["animationId"].get<DWORD>());
            for (const json& jItem : j.value("items", json::array())) {
                EXPECT_TRUE(HasItem(jItem["resource"].get<std::string>())) << jItem["resource"];
            }
            CGameSprite sprite(pData, helper.GetDataSize());
            helper.ReleaseData();
            // A counted item (the scout's arrows) carries its count.
            for (const json& jItem : j.value("items", json::array())) {
                if (!jItem.contains("count")) {
                    continue;
                }
                int nFound = 0;
                for (CItem* pItem : sprite.m_equipment.m_items) {
                    if (pItem != nullptr
                        && Name(pItem->GetResRef()) == jItem["resource"].get<std::string>()) {
                        EXPECT_EQ(pItem->GetUsageCount(0), jItem["count"].get<int>());
                        nFound++;
                    }
                }
                EXPECT_EQ(nFound, 1) << jItem["resource"];
            }
            EXPECT_TRUE(CGameSprite::IsCreatureFile(pData, helper.GetDataSize()));
            EXPECT_EQ(std::string(sprite.GetScriptName()), j["scriptName"].get<std::string>());
            EXPECT_EQ(sprite.m_typeAI.m_class, j["class"].get<int>());
            EXPECT_EQ(CCreatureFileHeader::GetResRef(sprite.m_baseStats.m_portraitSmall), CResRef(j["smallPortrait"].get<std::string>().c_str()));
            // Mage spells of the first level: every one known and every one memorised is read.
            size_t nMageKnown = 0;
            for (const json& jSpell : j.value("knownSpells", json::array())) {
                nMageKnown += jSpell.value("kind", 1) == 1 && jSpell.value("level", 0) == 0 ? 1 : 0;
            }
            EXPECT_EQ(static_cast<size_t>(sprite.m_knownSpellsMage[0].GetCount()), nMageKnown);
            size_t nMageMemorized = 0;
            for (const json& jLevel : j.value("memorization", json::array())) {
                nMageMemorized += jLevel.value("kind", 1) == 1 && jLevel.value("level", 0) == 0 ? jLevel["spells"].size() : 0;
            }
            EXPECT_EQ(static_cast<size_t>(sprite.m_memorizedSpellsMage[0].GetCount()), nMageMemorized);
        } else if (sKind == "GAM") {
            // The starting game record: accepted by the game, its time, phase and variables.
            CResHelper<CResGame, CResGame::RES_TYPE> helper(res);
            const BYTE* pData = static_cast<const BYTE*>(helper.GetData());
            ASSERT_NE(pData, nullptr);
            const DWORD nData = helper.GetDataSize();
            CString sWhy;
            EXPECT_TRUE(s_pGame->CheckGameRecord(pData, static_cast<LONG>(nData), sWhy)) << sWhy;
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(pData), 8), "GAMEV2.0");
            EXPECT_EQ(ReadUint32LE(pData + 0x08), j["worldTimeSeconds"].get<DWORD>());
            EXPECT_EQ(ReadUint32LE(pData + 0x64), j["gamePhase"].get<DWORD>());
            EXPECT_EQ(ReadUint32LE(pData + 0x24), 0u);
            EXPECT_EQ(ReadUint32LE(pData + 0x3C), j["globals"].size());
            helper.ReleaseData();
        } else if (sKind == "BIO") {
            CResHelper<CResBIO, CResBIO::RES_TYPE> helper(res);
            ASSERT_NE(helper.GetData(), nullptr);
            EXPECT_EQ(DemoRecordsStr(helper.GetRes()->GetText()), j["text"].get<std::string>());
            helper.ReleaseData();
        } else if (sKind == "CHU") {
            // The layout: every panel and control of the recipe, in order, with its id and place.
            CResHelper<CResUI, CResUI::RES_TYPE> helper(res);
            ASSERT_NE(helper.GetData(), nullptr);
            CResUI* pChu = helper.GetRes();
            const json& jPanels = j["panels"];
            ASSERT_EQ(pChu->GetPanelCount(), jPanels.size());
            for (size_t p = 0; p < jPanels.size(); p++) {
                const CChuPanel panel = pChu->GetPanel(static_cast<LONG>(p));
                ASSERT_TRUE(panel) << p;
                EXPECT_EQ(panel.GetId(), jPanels[p]["id"].get<DWORD>());
                EXPECT_EQ(panel.GetWidth(), jPanels[p]["width"].get<WORD>());
                EXPECT_EQ(Name(panel.GetMosaic()), jPanels[p].value("mosaic", std::string()));
                const json& jControls = jPanels[p]["controls"];
                ASSERT_EQ(pChu->GetControlCount(static_cast<LONG>(p)), jControls.size()) << p;
                for (size_t c = 0; c < jControls.size(); c++) {
                    const CChuControl control = pChu->GetControl(static_cast<LONG>(p), static_cast<LONG>(c));
                    ASSERT_TRUE(control) << p << " " << c;
                    EXPECT_EQ(control.GetId(), jControls[c]["id"].get<DWORD>());
                    EXPECT_EQ(control.GetX(), jControls[c]["x"].get<WORD>());
                    EXPECT_EQ(control.GetY(), jControls[c]["y"].get<WORD>());
                }
            }
            helper.ReleaseData();
        } else if (sKind == "PRO") {
            // Every projectile record of the set is named by the rule tables' "Projectl" list,
            // and the factory builds, for the list's id + 1, the kind its record holds with the
            // record's speed, sparkles and animation of as many directions as its drawing has
            // sequences. The demo arrow's type names the arrow's own.
            const CAIId* pEntry = s_pGame->GetRuleTables().m_tProjectl.Find(CString(sName.c_str()), FALSE);
            ASSERT_NE(pEntry, nullptr) << "not in Projectl";
            const WORD nType = static_cast<WORD>(pEntry->m_id + 1);
            if (sName == "DMARROWP") {
                const json jArrow = ReadJson("creatures/items/dmarrow.json");
                EXPECT_EQ(jArrow["abilities"][0]["projectileType"].get<WORD>(), nType);
            }
            std::unique_ptr<CProjectile> pProjectile(CProjectile::CreateProjectile(nType, nullptr));
            ASSERT_NE(pProjectile, nullptr);
            EXPECT_EQ(pProjectile->m_nProjectileType, nType - 1);
            auto* pBam = dynamic_cast<CProjectileBAM*>(pProjectile.get());
            ASSERT_NE(pBam, nullptr) << "kind " << j["kind"];
            const int nKind = j["kind"].get<int>();
            ASSERT_TRUE(nKind == 2 || nKind == 3) << nKind;
            EXPECT_EQ(dynamic_cast<CProjectileArea*>(pProjectile.get()) != nullptr, nKind == 3);
            EXPECT_EQ(pBam->m_nSpeed, j["speed"].get<SHORT>());
            const BOOL bParticles = (j.value("flags", 0u) & 1u) != 0;
            EXPECT_EQ(pBam->m_bEmitParticles != FALSE, bParticles != FALSE);
            if (bParticles) {
                EXPECT_EQ(pBam->m_wParticleKind, j["particleKind"].get<WORD>());
            }
            if (nKind == 3) {
                auto* pArea = dynamic_cast<CProjectileArea*>(pProjectile.get());
                ASSERT_NE(pArea, nullptr);
                EXPECT_EQ(pArea->m_dwAreaFlags, j["areaFlags"].get<DWORD>());
                EXPECT_EQ(pArea->m_nTriggerRadius, j["triggerRadius"].get<SHORT>());
                EXPECT_EQ(pArea->m_nExplosionRadius, j["explosionRadius"].get<SHORT>());
                EXPECT_EQ(pArea->m_nTriggerCount, j["explosions"].get<SHORT>());
                EXPECT_EQ(pArea->m_nFireballType, j["fireballKind"].get<BYTE>());
                EXPECT_EQ(pArea->m_wDebrisAnimation, j["debrisAnimation"].get<WORD>());
            }
            EXPECT_TRUE(pBam->m_fireSound.IsEmpty());
            EXPECT_FALSE(pBam->m_bShadow);
            EXPECT_TRUE(pBam->m_bVisible);
            EXPECT_EQ(pBam->m_nDirections, j.value("directions", 1));
            ASSERT_NE(pBam->m_pAnimation, nullptr);
            EXPECT_EQ(Name(pBam->m_pAnimation->m_cResCell.GetResRef()), j["animation"].get<std::string>());
            // One sequence for each direction; a one-direction projectile may borrow a drawing
            // with more.
            if (j.value("directions", 1) > 1) {
                EXPECT_EQ(pBam->m_pAnimation->GetNumberSequences(FALSE), j["directions"].get<int>());
            } else {
                EXPECT_GE(pBam->m_pAnimation->GetNumberSequences(FALSE), 1);
            }
        } else if (sKind == "VVC") {
            // A visual-effect cell of the recipe's timing and look, with its BAM.
            CResHelper<CResVVC, CResVVC::RES_TYPE> helper(res);
            std::unique_ptr<CVEFVidCell> pCell(helper.CreateVidCell());
            ASSERT_NE(pCell, nullptr);
            EXPECT_EQ(Name(pCell->m_body.m_animation), j["animation"].get<std::string>());
            EXPECT_EQ(pCell->m_body.m_nFrameRate, j["frameRate"].get<LONG>());
            EXPECT_EQ(pCell->m_body.m_nOrientations, j["orientations"].get<LONG>());
            EXPECT_EQ(pCell->m_body.m_dwDisplayFlags, j["displayFlags"].get<DWORD>());
            EXPECT_EQ(pCell->m_body.m_dwSequenceFlags, j["sequenceFlags"].get<DWORD>());
            EXPECT_EQ(pCell->m_body.m_nDuration, j["duration"].get<LONG>());
            EXPECT_EQ(Name(pCell->m_body.m_startSound), j["startSound"].get<std::string>());
            EXPECT_EQ(pCell->m_nLevel, 0); // not in the level table
            ASSERT_NE(pCell->m_pMain, nullptr);
            EXPECT_EQ(static_cast<size_t>(pCell->m_pMain->GetNumberSequences(FALSE)),
                DrawnSequences(j["animation"].get<std::string>()));
        } else if (sKind == "VEF") {
            // A visual effect: listed in the key table as one, and every component names a
            // resource of the set of its kind (a cell a VVC or BAM, a nested effect a VEF, VVC or
            // BAM, a sound a WAV). The file's fields are read back by tkpack's own reader in the
            // tools' tests.
            CKeyTable* pKeys = s_pApp->cDimm.GetKeyTable();
            EXPECT_NE(pKeys->FindKey(res, RESTYPE_VEF), nullptr);
            for (const char* szList : { "first", "second" }) {
                for (const json& jc : j.value(szList, json::array())) {
                    const CResRef component(jc["name"].get<std::string>().c_str());
                    const int nKind = jc.value("kind", 1);
                    const BOOL bCell = pKeys->FindKey(component, RESTYPE_VVC) != nullptr
                        || pKeys->FindKey(component, RESTYPE_BAM) != nullptr;
                    const BOOL bFound = nKind == 1 ? bCell
                        : nKind == 2 ? bCell || pKeys->FindKey(component, RESTYPE_VEF) != nullptr
                                     : pKeys->FindKey(component, RESTYPE_WAV) != nullptr;
                    EXPECT_TRUE(bFound) << Name(component) << " of kind " << nKind;
                }
            }
            // The game reads it into a visual effect holding the first list's components in order.
            CResHelper<CResVEF, CResVEF::RES_TYPE> helper(res);
            std::unique_ptr<CVisualEffect> pEffect(helper.CreateVisualEffect());
            ASSERT_NE(pEffect, nullptr);
            const json& jComponents = j["first"];
            ASSERT_EQ(pEffect->GetPendingComponents().size(), jComponents.size());
            size_t n = 0;
            for (const auto& pComponent : pEffect->GetPendingComponents()) {
                const json& jOne = jComponents[n++];
                EXPECT_EQ(pComponent->m_nStart, jOne["start"].get<LONG>());
                EXPECT_EQ(pComponent->m_nKind, jOne.value("kind", 1));
                EXPECT_EQ(Name(pComponent->m_name), jOne["name"].get<std::string>());
                EXPECT_EQ(pComponent->m_nRepeatPeriod, jOne.value("repeatPeriod", 0));
            }
        } else if (sKind == "WMP") {
            // The world map's own tests read the demo map field by field.
        } else {
            ADD_FAILURE() << "a record kind the test does not know";
        }
    }
}

TEST_F(CDemoRecordsTest, TreasureAndStartEquipmentCellsNameItemsOfTheSet)
{
    const CRuleTables& rules = s_pGame->m_ruleTables;
    const C2DArray* aTables[] = { &rules.m_tRNDEQUIP, &rules.m_tRNDTREAS, &rules.m_tRNDMAGIC,
        &rules.m_tRNDWEP, &rules.m_tRNDSCROL, &rules.m_t25StWeap };
    int nNamed = 0;
    for (const C2DArray* pTable : aTables) {
        ASSERT_GT(pTable->GetHeight(), 0);
        for (int y = 0; y < pTable->m_nRows; y++) {
            for (int x = 0; x < pTable->m_nColumns; x++) {
                const CString sCell = pTable->GetAtPoint(CPoint(x, y));
                if (sCell == pTable->GetDefault()) {
                    continue;
                }
                const std::string sItem = CellItem(sCell);
                SCOPED_TRACE(DemoRecordsStr(sCell));
                EXPECT_FALSE(sItem.empty());
                EXPECT_TRUE(HasItem(sItem)) << sItem;
                nNamed++;
            }
        }
    }
    EXPECT_GT(nNamed, 100);
    // The equipment tables draw 19 columns (0-18), the weapon and scroll tables 20.
    EXPECT_EQ(rules.m_tRNDEQUIP.m_nColumns, 19);
    EXPECT_EQ(rules.m_tRNDWEP.m_nColumns, 20);
    EXPECT_EQ(rules.m_t25StWeap.m_nColumns, 54);
}

TEST_F(CDemoRecordsTest, CompanionAndAreaQueriesAnswer)
{
    COmnGame& game = *s_pGame;
    const CRuleTables& rules = game.m_ruleTables;
    const CString sNpc("DMNPC");
    for (BYTE bExpansion : { 0, 1 }) {
        game.m_bExpansionCampaign = bExpansion;
        EXPECT_NE(rules.GetPostDialogFile(sNpc), rules.m_tPDIALOG.GetDefault());
        EXPECT_NE(rules.GetJoinDialogFile(sNpc), rules.m_tPDIALOG.GetDefault());
        EXPECT_NE(rules.GetDreamScriptFile(sNpc), rules.m_tPDIALOG.GetDefault());
        EXPECT_NE(rules.GetInteractionDialogFile(sNpc), rules.m_tINTERDIA.GetDefault());
        EXPECT_GT(rules.GetNPCLevelTable().GetHeight(), 0);
    }
    game.m_bExpansionCampaign = 0;
    // The companion's join dialog is the demo dialog.
    EXPECT_EQ(DemoRecordsStr(rules.GetJoinDialogFile(sNpc)), "DMNPC");
    EXPECT_NE(s_pApp->cDimm.GetKeyTable()->FindKey(CResRef("DMNPC"), 1011), nullptr);

    // The demo area tile map's area has a hall's reverb.
    INT nEnvironment = -1;
    FLOAT fDamping = -1, fDecay = -1, fVolume = -1, fReverb = -1;
    ASSERT_TRUE(
        rules.GetSoundEnvironment(CString("DM0001"), &nEnvironment, &fDamping, &fDecay, &fVolume, &fReverb));
    EXPECT_EQ(nEnvironment, 10);
    EXPECT_FLOAT_EQ(fDamping, 0.5f);
    EXPECT_FLOAT_EQ(fDecay, 2.5f);
    EXPECT_FLOAT_EQ(fVolume, 0.75f);
    EXPECT_FLOAT_EQ(fReverb, 0.5f);
    EXPECT_FALSE(rules.GetSoundEnvironment(
        CString("DMNOAREA"), &nEnvironment, &fDamping, &fDecay, &fVolume, &fReverb));
}

// What the demo store sells can be shown and bought by a new fighter: each item's inventory icon
// is a cell of the set with the icon sequence the store's rows draw (1), and a potion costs less
// than a fighter's least starting gold (five rolls of 1, times 10) for every charisma generation
// gives (3 to 18) at every reputation a new party starts with (7 to 12).
TEST_F(CDemoRecordsTest, TheStoreSellsWhatANewFighterCanShowAndBuy)
{
    ASSERT_NE(s_pGame->m_ruleTables.m_tREPMODST.GetAtPoint(CPoint(9, 0)).GetLength(), 0);
    CStore store(CResRef("DMSTORE"));
    ASSERT_GT(store.GetNumItemEntries(), 0);
    BOOL bPotion = FALSE;
    for (INT i = 0; i < store.GetNumItemEntries(); i++) {
        CItem item;
        store.GetItem(i, item);
        const std::string sName = Name(item.GetResRef());
        SCOPED_TRACE(sName);
        CResHelper<CResCell, 1000> icon { item.GetInventoryIcon() };
        ASSERT_NE(icon.GetData(), nullptr) << Name(item.GetInventoryIcon());
        EXPECT_GE(icon.GetRes()->GetSequenceCount(), 2u);
        icon.ReleaseData();
        if (sName != "DMPOTN") {
            continue;
        }
        bPotion = TRUE;
        for (BYTE nCharisma = 3; nCharisma <= 18; nCharisma++) {
            for (SHORT nReputation = 7; nReputation <= 12; nReputation++) {
                EXPECT_LT(store.GetSellPrice(item, nCharisma, nReputation), 50u)
                    << "charisma " << int(nCharisma) << ", reputation " << nReputation;
            }
        }
    }
    EXPECT_TRUE(bPotion);
}

// DMAR01's north edge leads to DMAR02: the header names it, and the search map's top two rows hold
// the travel region (code 14) the pointer turns into the travel cursor over.
TEST_F(CDemoRecordsTest, TheStartAreasNorthEdgeLeadsToTheSecondArea)
{
    EXPECT_EQ(ReadJson("areas/dmar01.json").value("northArea", std::string()), "DMAR02");
    const json jSearch = ReadJson("areas/dmar01sr.json");
    const std::string sChars = jSearch["chars"].get<std::string>();
    ASSERT_GT(sChars.size(), 14u);
    for (int nRow = 0; nRow < 2; nRow++) {
        EXPECT_NE(jSearch["rows"][nRow].get<std::string>().find(sChars[14]), std::string::npos) << "row " << nRow;
    }
}

TEST_F(CDemoRecordsTest, DemoFighterGetsTheStartEquipment)
{
    COmnGame& game = *s_pGame;
    const std::vector<BYTE> aFile = CreHeaderBuilder().WholeFile();
    CGameSprite fighter(aFile.data(), static_cast<LONG>(aFile.size()));
    fighter.m_typeAI.m_class = CAIObjectType::C_FIGHTER;
    fighter.SetKit(CRuleTables::KIT_NONE);
    // Strong enough for the demo sword's minimum.
    fighter.m_baseStats.m_STRBase = 12;
    fighter.GetActiveStats()->m_nSTR = 12;
    ASSERT_TRUE(game.AddCharacterToParty(fighter.m_id, -1));
    game.m_ruleTables.GiveExpansionStartEquipment(&fighter, FALSE);
    game.m_ruleTables.GiveExpansionStartEquipment(&fighter, TRUE);
    BOOL bOverflow = FALSE;
    game.RemoveCharacterFromParty(fighter.m_id, &bOverflow);
    game.m_lstGlobalCreatures.RemoveAll();

    ASSERT_NE(fighter.m_equipment.m_items[CGameSprite::SLOT_WEAPON], nullptr);
    EXPECT_EQ(Name(fighter.m_equipment.m_items[CGameSprite::SLOT_WEAPON]->GetResRef()), "DMSWORD");
    ASSERT_NE(fighter.m_equipment.m_items[CGameSprite::SLOT_AMMO], nullptr);
    EXPECT_EQ(Name(fighter.m_equipment.m_items[CGameSprite::SLOT_AMMO]->GetResRef()), "DMARROW");
    EXPECT_EQ(fighter.m_equipment.m_items[CGameSprite::SLOT_AMMO]->GetUsageCount(0), 20);
    // The common column: a potion and 50 gold into the pack, from its first slot.
    ASSERT_NE(fighter.m_equipment.m_items[18], nullptr);
    EXPECT_EQ(Name(fighter.m_equipment.m_items[18]->GetResRef()), "DMPOTN");
    ASSERT_NE(fighter.m_equipment.m_items[19], nullptr);
    EXPECT_EQ(Name(fighter.m_equipment.m_items[19]->GetResRef()), "MISC07");
    EXPECT_EQ(fighter.m_equipment.m_items[19]->GetUsageCount(0), 50);
    EXPECT_EQ(fighter.m_equipment.m_items[20], nullptr);
}

} // namespace
