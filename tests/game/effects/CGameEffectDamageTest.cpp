// CGameEffectDamage: what a hit does to a creature's hit points by mode, type, resistance,
// difficulty and protections; the death or sleep it hands over; the dice and the creature's luck;
// the texts, triggers, sounds and impacts it sends; and the images and skins that absorb it.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAITrigger.h"
#include "CGameEffect.h"
#include "CGameEffectDamage.h"
#include "CGameSprite.h"
#include "CMessageDialogInterrupt.h"
#include "CMessageDisplayText.h"
#include "CMessageDisplayTextRef.h"
#include "CMessageHandler.h"
#include "CMessagePlaySound.h"
#include "CMessagePlaySoundSet.h"
#include "CMessageSetPortraitState.h"
#include "CMessageSetTrigger.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "CreatureTestBed.h"
#include "ErrLogCapture.h"

namespace {

// A four-part monster; the set holds none of its images, so its construction logs the missing
// names once: tests that count error-log lines start counting after the creature is made.
constexpr WORD DAMAGE_TEST_ANIMATION = 0x1000;
constexpr DWORD NO_DEATH = 0xFFFFFFFFu;

class CGameEffectDamageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Build();
        const char szTable[] = "2DA V1.0\n-1\nSTRREF\n12 777\n";
        Game().GetRuleTables().m_tEFFTEXT.Parse(szTable, static_cast<int>(sizeof(szTable) - 1), FALSE);
        Game().m_cOptions.m_nDifficultyMultiplier = 0;
        Game().m_cOptions.m_nEffectTextLevel = 0;
        ClearMessages();
        CTestCallLog::Clear();
    }
    void TearDown() override { ClearMessages(); }

    COmnGame& Game() { return m_bed.Game(); }
    static void ClearMessages() { g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear(); }
    template <class T> static std::vector<T*> Sent()
    {
        std::vector<T*> a;
        for (auto& p : g_pTavrelTessel->m_cMessageHandler.m_lMessages) {
            if (T* pT = dynamic_cast<T*>(p.get())) {
                a.push_back(pT);
            }
        }
        return a;
    }
    // The values of the triggers of an id sent to the creature.
    static std::vector<LONG> Triggers(SHORT nId, LONG nTarget)
    {
        std::vector<LONG> a;
        for (CMessageSetTrigger* p : Sent<CMessageSetTrigger>()) {
            if (p->m_trigger.m_triggerID == nId && p->m_targetId == nTarget) {
                a.push_back(p->m_trigger.m_specificID);
            }
        }
        return a;
    }

    // A fresh creature (in the party with bParty) at nHitPoints of nMaximum, its statistics
    // rebuilt from its record.
    CGameSprite* Creature(SHORT nHitPoints, SHORT nMaximum, BOOL bParty = FALSE)
    {
        const CCreWriter::SCreature cre = CreatureTestBed::Creature(DAMAGE_TEST_ANIMATION);
        CGameSprite* p = bParty ? m_bed.AddPartyMember(cre, CPoint(200, 200)) : m_bed.AddCreature(cre, CPoint(200, 200));
        EXPECT_NE(p, nullptr);
        if (p == nullptr) {
            return nullptr;
        }
        p->m_baseStats.m_hitPoints = nHitPoints;
        p->m_baseStats.m_maxHitPoints = nMaximum;
        Refresh(p);
        return p;
    }
    static void Refresh(CGameSprite* p)
    {
        p->RebuildDerivedStats();
        p->m_bStatsReady = TRUE;
        p->m_tempStats = p->m_derivedStats;
    }
    // A damage effect as an item or a weapon makes it.
    static std::unique_ptr<CGameEffect> Damage(LONG nAmount, DWORD nType, DWORD nMode = 0, LONG nSourceId = -1)
    {
        ITEM_EFFECT record;
        CGameEffect::ClearItemEffect(&record, 12);
        record.param1 = nAmount;
        record.param2 = static_cast<LONG>(nType | nMode);
        return std::unique_ptr<CGameEffect>(
            CGameEffect::CreateEffect(&record, CPoint(10, 10), nSourceId, CPoint(200, 200), -1));
    }
    // The hit points the hit left: those at the moment it handed over a death effect (which then
    // sets them as its kind says), else the current ones. Watch before the hit.
    void WatchDeath(CGameSprite* p)
    {
        m_bDeathHanded = FALSE;
        p->m_fnOnAddEffect = [this](CGameAIBase& object, CGameEffect& effect) {
            if (effect.m_effectId == 13 && !m_bDeathHanded) {
                m_bDeathHanded = TRUE;
                m_nHitPointsAtDeath = static_cast<CGameSprite&>(object).m_baseStats.m_hitPoints;
            }
        };
    }
    SHORT HitPointsLeft(CGameSprite* p) const
    {
        return m_bDeathHanded ? m_nHitPointsAtDeath : p->m_baseStats.m_hitPoints;
    }
    BOOL m_bDeathHanded = FALSE;
    SHORT m_nHitPointsAtDeath = 0;

    // The last effect of the id handed to the creature (NULL when none).
    static const CGameAIBase::SAddEffectCall* Handed(CGameSprite* p, DWORD nEffectId)
    {
        for (auto it = p->m_aAddEffectCalls.rbegin(); it != p->m_aAddEffectCalls.rend(); ++it) {
            if (it->block.m_effectId == nEffectId) {
                return &*it;
            }
        }
        return nullptr;
    }

    CreatureTestBed m_bed;
};

} // namespace

// The hit points and the death (or sleep) that hits leave, by mode, type, resistance, party
// membership and protection.
TEST_F(CGameEffectDamageTest, HitPointsAndDeathKinds)
{
    struct Row {
        const char* szCase;
        SHORT nHitPoints;
        SHORT nMaximum;
        BOOL bParty;
        DWORD nState;
        CHAR nFireResistance;
        LONG nStat83;
        LONG nAmount;
        DWORD nType;
        DWORD nMode;
        LONG nDifficulty;
        SHORT nHitPointsAfter;
        LONG nDealt; // m_param1 afterwards
        DWORD nDeathKind; // NO_DEATH: none; otherwise the death kind (or 39 for sleep)
        DWORD nSleepSeconds;
    };
    using D = CGameEffectDamage;
    const Row rows[] = {
        { "stone shatters", 20, 20, FALSE, 0x80, 0, 0, 1, D::DAMAGE_CRUSHING, 0, 0, 20, 1, 64, 0 },
        { "frozen shatters", 20, 20, FALSE, 0x40, 0, 0, 100, D::DAMAGE_FIRE, 0, 0, 20, 100, 128, 0 },
        { "the dead feel nothing", 20, 20, FALSE, 0x800, 0, 0, 5, D::DAMAGE_CRUSHING, 0, 0, 20, 5, NO_DEATH, 0 },
        { "at -10 nothing more", -10, 20, FALSE, 0, 0, 0, 5, D::DAMAGE_CRUSHING, 0, 0, -10, 5, NO_DEATH, 0 },
        { "half of the fire resisted", 5, 20, FALSE, 0, 50, 0, 10, D::DAMAGE_FIRE, 0, 0, 0, 5, 4, 0 },
        { "fire to -6 burns", 5, 20, FALSE, 0, 0, 0, 11, D::DAMAGE_FIRE, 0, 0, -6, 11, 1, 0 },
        { "fire to -5 is ordinary", 5, 20, FALSE, 0, 0, 0, 10, D::DAMAGE_FIRE, 0, 0, -5, 10, 4, 0 },
        { "acid to -6 dissolves", 5, 20, FALSE, 0, 0, 0, 11, D::DAMAGE_ACID, 0, 0, -6, 11, 0, 0 },
        { "cold to -6 freezes", 5, 20, FALSE, 0, 0, 0, 11, D::DAMAGE_COLD, 0, 0, -6, 11, 32, 0 },
        { "electricity to -6", 5, 20, FALSE, 0, 0, 0, 11, D::DAMAGE_ELECTRICITY, 0, 0, -6, 11, 256, 0 },
        { "missile to -9 is ordinary", 5, 20, FALSE, 0, 0, 0, 14, D::DAMAGE_MISSILE, 0, 0, -9, 14, 4, 0 },
        { "slashing to -9 is gory", 5, 20, FALSE, 0, 0, 0, 14, D::DAMAGE_SLASHING, 0, 0, -9, 14, 8, 0 },
        { "party member to -15 is held at 0", 5, 30, TRUE, 0, 0, 0, 20, D::DAMAGE_SLASHING, 0, 0, 0, 20, 4, 0 },
        { "weak party member keeps 1", 10, 10, TRUE, 0, 0, 0, 20, D::DAMAGE_CRUSHING, 0, 0, 1, 9, NO_DEATH, 0 },
        { "14 maximum: no cap", 14, 14, TRUE, 0, 0, 0, 20, D::DAMAGE_CRUSHING, 0, 0, 0, 20, 4, 0 },
        { "difficulty +50 for the party", 30, 30, TRUE, 0, 0, 0, 10, D::DAMAGE_CRUSHING, 0, 50, 15, 15, NO_DEATH, 0 },
        { "difficulty is the party's only", 30, 30, FALSE, 0, 0, 0, 10, D::DAMAGE_CRUSHING, 0, 50, 20, 10, NO_DEATH, 0 },
        { "non-lethal to -2 sleeps 45 s", 3, 20, FALSE, 0, 0, 0, 5, D::DAMAGE_NON_LETHAL, 0, 0, 1, 5, 39, 45 },
        { "non-lethal party member sleeps 15 s", 3, 20, TRUE, 0, 0, 0, 15, D::DAMAGE_NON_LETHAL, 0, 0, 1, 15, 39, 15 },
        { "stat 83 keeps 1", 20, 20, FALSE, 0, 0, 1, 100, D::DAMAGE_CRUSHING, 0, 0, 1, 100, NO_DEATH, 0 },
        { "mode 1 sets, at most the maximum", 10, 30, FALSE, 0, 0, 0, 50, D::DAMAGE_CRUSHING, 1, 0, 30, 50, NO_DEATH, 0 },
        { "mode 2 takes a share of the current", 20, 30, FALSE, 0, 0, 0, 50, D::DAMAGE_CRUSHING, 2, 0, 10, 50, NO_DEATH, 0 },
        { "mode 3 takes a share of the maximum", 20, 30, FALSE, 0, 0, 0, 50, D::DAMAGE_CRUSHING, 3, 0, 5, 50, NO_DEATH, 0 },
        { "resistance is mode 0's only", 20, 30, FALSE, 0, 50, 0, 50, D::DAMAGE_FIRE, 3, 0, 5, 50, NO_DEATH, 0 },
        { "a huge amount stops at the lowest", 5, 20, FALSE, 0, 0, 0, 0x7FFFFFFF, D::DAMAGE_MISSILE, 0, 0, -32768, 0x7FFFFFFF, 4, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        Game().m_cOptions.m_nDifficultyMultiplier = row.nDifficulty;
        CGameSprite* p = Creature(row.nHitPoints, row.nMaximum, row.bParty);
        ASSERT_NE(p, nullptr);
        p->m_baseStats.m_generalState = row.nState;
        p->m_baseStats.m_resistFire = row.nFireResistance;
        Refresh(p);
        p->m_derivedStats.m_nStat83 = row.nStat83;
        p->m_aAddEffectCalls.clear();
        std::unique_ptr<CGameEffect> pDamage = Damage(row.nAmount, row.nType, row.nMode);
        WatchDeath(p);
        EXPECT_TRUE(pDamage->ApplyEffect(p));
        EXPECT_TRUE(pDamage->m_done);
        EXPECT_EQ(HitPointsLeft(p), row.nHitPointsAfter);
        EXPECT_EQ(pDamage->m_param1, row.nDealt);
        const CGameAIBase::SAddEffectCall* pDeath = Handed(p, 13);
        const CGameAIBase::SAddEffectCall* pSleep = Handed(p, 39);
        if (row.nDeathKind == NO_DEATH) {
            EXPECT_EQ(pDeath, nullptr);
            EXPECT_EQ(pSleep, nullptr);
        } else if (row.nDeathKind == 39) {
            EXPECT_EQ(pDeath, nullptr);
            ASSERT_NE(pSleep, nullptr);
            EXPECT_EQ(pSleep->block.m_timing, 0u);
            EXPECT_EQ(pSleep->block.m_duration, row.nSleepSeconds);
            EXPECT_EQ(pSleep->sourceId, p->m_id);
            EXPECT_EQ(pSleep->block.m_targetX, 200);
            EXPECT_EQ(pSleep->list, 1);
            EXPECT_TRUE(pSleep->bFlag && pSleep->bImmediate);
        } else {
            ASSERT_NE(pDeath, nullptr);
            EXPECT_EQ(pDeath->block.m_param2, static_cast<LONG>(row.nDeathKind));
            EXPECT_EQ(pDeath->sourceId, -1);
            EXPECT_EQ(pDeath->block.m_sourceX, 10);
            EXPECT_EQ(pDeath->list, 1);
            EXPECT_TRUE(pDeath->bFlag && pDeath->bImmediate);
        }
    }
}

// A type outside the table that leaves a creature at 0 or below dies an ordinary death, with one
// line in the error log; above 0 it is an ordinary hit.
TEST_F(CGameEffectDamageTest, UnknownTypeDiesAnOrdinaryDeath)
{
    CGameSprite* p = Creature(10, 10);
    ASSERT_NE(p, nullptr);
    ErrLogCapture log;
    std::unique_ptr<CGameEffect> pGraze = Damage(3, 0x00030000);
    pGraze->ApplyEffect(p);
    EXPECT_EQ(p->m_baseStats.m_hitPoints, 7);
    EXPECT_EQ(Handed(p, 13), nullptr);
    EXPECT_EQ(log.NewLines(), 0);
    std::unique_ptr<CGameEffect> pKill = Damage(30, 0x00030000);
    WatchDeath(p);
    pKill->ApplyEffect(p);
    EXPECT_EQ(HitPointsLeft(p), -23);
    const CGameAIBase::SAddEffectCall* pDeath = Handed(p, 13);
    ASSERT_NE(pDeath, nullptr);
    EXPECT_EQ(pDeath->block.m_param2, 4);
    EXPECT_EQ(log.NewLines(), 1);
}

// The dice add to the amount; each die is biased against the creature's luck; counts are held
// within 0 to 255.
TEST_F(CGameEffectDamageTest, DiceAndLuck)
{
    struct Row {
        const char* szCase;
        LONG nCount;
        LONG nSides;
        SHORT nLuck;
    };
    const Row rows[] = {
        { "no dice", 0, 6, 0 },
        { "negative count rolls none", -4, 6, 0 },
        { "300 dice roll 255", 300, 1, 0 },
        { "plain dice", 10, 6, 0 },
        { "a lucky creature rolls lower", 10, 6, 3 },
        { "an unlucky one higher", 10, 6, -3 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        CGameSprite* p = Creature(20000, 20000);
        ASSERT_NE(p, nullptr);
        p->m_derivedStats.m_nLuck = row.nLuck;
        std::unique_ptr<CGameEffect> pDamage = Damage(2, CGameEffectDamage::DAMAGE_ACID);
        pDamage->m_diceCount = row.nCount;
        pDamage->m_diceSides = row.nSides;
        const int nDice = std::max(0, std::min(255, static_cast<int>(row.nCount)));
        const std::vector<int> aDraws = CreatureTestBed::SeededDraw(77, nDice);
        LONG nExpected = 2;
        for (int nRand : aDraws) {
            nExpected += std::clamp((nRand * row.nSides >> 15) - row.nLuck, 0, static_cast<int>(row.nSides) - 1) + 1;
        }
        pDamage->ApplyEffect(p);
        EXPECT_EQ(pDamage->m_param1, nExpected);
        EXPECT_EQ(p->m_baseStats.m_hitPoints, 20000 - nExpected);
    }
}

// The texts, the damaged trigger and the sound-set lines a hit sends.
TEST_F(CGameEffectDamageTest, TextsAndTriggers)
{
    CGameSprite* pAttacker = Creature(20, 20);
    ASSERT_NE(pAttacker, nullptr);
    pAttacker->m_sName = "Brannoc";
    CGameSprite* pUnnamed = Creature(20, 20);
    ASSERT_NE(pUnnamed, nullptr);
    struct Row {
        const char* szCase;
        DWORD nTextLevel;
        CHAR nFireResistance;
        LONG nSourceId;
        const char* szSpeaker; // nullptr: no text
        const char* szText;
        LONG nTrigger204; // -1: none
    };
    const LONG idAttacker = pAttacker->m_id;
    const LONG idUnnamed = pUnnamed->m_id;
    const Row rows[] = {
        { "amounts shown, no source", 0xA, 0, -1, "Target", "#777 (10)", 10 },
        { "amounts shown, a named attacker", 0xA, 0, idAttacker, "", "#3805", 10 },
        { "amounts shown, an unnamed attacker", 0xA, 0, idUnnamed, "Target", "#777 (10)", 10 },
        { "amounts not shown", 0x8, 0, idAttacker, nullptr, nullptr, 10 },
        { "fully resisted, a named attacker", 0x8, 100, idAttacker, "Brannoc", "#5199", -1 },
        { "fully resisted, no source", 0xA, 100, -1, nullptr, nullptr, -1 },
        { "fully resisted, an unnamed attacker", 0xA, 100, idUnnamed, nullptr, nullptr, -1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        CGameSprite* p = Creature(50, 50);
        ASSERT_NE(p, nullptr);
        p->m_sName = "Target";
        p->m_baseStats.m_resistFire = row.nFireResistance;
        Refresh(p);
        Game().m_cOptions.m_nEffectTextLevel = row.nTextLevel;
        CTlkTable& talk = g_pTavrelTessel->m_cTlkTable;
        talk.SetToken(CString("DAMAGER"), CString());
        talk.SetToken(CString("DAMAGEE"), CString());
        ClearMessages();
        std::unique_ptr<CGameEffect> pDamage = Damage(10, CGameEffectDamage::DAMAGE_FIRE, 0, row.nSourceId);
        pDamage->ApplyEffect(p);
        const std::vector<CMessageDisplayText*> aTexts = Sent<CMessageDisplayText>();
        if (row.szSpeaker == nullptr) {
            EXPECT_TRUE(aTexts.empty());
        } else {
            ASSERT_EQ(aTexts.size(), 1u);
            EXPECT_STREQ(static_cast<const char*>(aTexts[0]->m_sName), row.szSpeaker);
            EXPECT_STREQ(static_cast<const char*>(aTexts[0]->m_sText), row.szText);
            EXPECT_EQ(aTexts[0]->m_rgbTextColor, 0xBED7D7u);
        }
        CString sDamager;
        talk.LookupToken(CString("DAMAGER"), sDamager);
        EXPECT_STREQ(static_cast<const char*>(sDamager), std::string(row.szText != nullptr && std::string(row.szText) == "#3805" ? "Brannoc" : "").c_str());
        const std::vector<LONG> a204 = Triggers(204, p->m_id);
        EXPECT_EQ(a204, row.nTrigger204 < 0 ? std::vector<LONG> {} : std::vector<LONG> { row.nTrigger204 });
        // The hurt voice for any hit that rolled an amount, resisted or not.
        EXPECT_EQ(Sent<CMessagePlaySoundSet>().size(), 1u);
    }
    // The plain effect text only while the amounts are not shown.
    CGameSprite* p = Creature(50, 50);
    for (DWORD nLevel : { 0x8u, 0xAu, 0x2u }) {
        ClearMessages();
        Game().m_cOptions.m_nEffectTextLevel = nLevel;
        Damage(1, 0)->DisplayFeedback(p);
        const std::vector<CMessageDisplayTextRef*> aRefs = Sent<CMessageDisplayTextRef>();
        ASSERT_EQ(aRefs.size(), nLevel == 0x8u ? 1u : 0u) << nLevel;
        if (!aRefs.empty()) {
            EXPECT_EQ(aRefs[0]->m_strText, 777u);
        }
    }
}

// The sounds, impacts and sequences of the types, the hurt voices and the poison's delay.
TEST_F(CGameEffectDamageTest, SoundsImpactsAndVoices)
{
    struct Row {
        const char* szCase;
        DWORD nType;
        LONG nAmount;
        SHORT nSequence;
        // The stand-in line expected, with %ld for the creature's id; or, for a line starting
        // with "sound ", the sound the creature plays and sends its peers (channel 14, spare 1).
        const char* szLog;
        SHORT nSequenceAfter;
    };
    using D = CGameEffectDamage;
    const Row rows[] = {
        { "crushing, small blood", D::DAMAGE_CRUSHING, 5, 7, "sound HIT_03A", 4 },
        { "blood of a big hit", D::DAMAGE_PIERCING, 6, 7, "CGameSprite::StartSpriteEffect %ld 0 4 0", 4 },
        { "small blood", D::DAMAGE_PIERCING, 5, 7, "CGameSprite::StartSpriteEffect %ld 0 5 0", 4 },
        { "fire splashes by the amount", D::DAMAGE_FIRE, 7, 7, "CGameSprite::StartSpriteEffect %ld 1 0 21", 4 },
        { "cold splashes", D::DAMAGE_COLD, 100, 7, "CGameSprite::StartSpriteEffect %ld 3 0 255", 4 },
        { "electricity sounds", D::DAMAGE_ELECTRICITY, 2, 7, "sound HIT_05", 4 },
        { "non-lethal's own sound", D::DAMAGE_NON_LETHAL, 2, 7, "sound HIT_03A", 4 },
        { "a sleeper keeps its sequence", D::DAMAGE_MAGIC, 2, 9, "sound HIT_07", 9 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        CGameSprite* p = Creature(1000, 1000);
        ASSERT_NE(p, nullptr);
        p->m_nSequence = row.nSequence;
        CTestCallLog::Clear();
        Damage(row.nAmount, row.nType)->ApplyEffect(p);
        if (std::strncmp(row.szLog, "sound ", 6) == 0) {
            const CResRef sound(row.szLog + 6);
            int nSounds = 0;
            for (CMessagePlaySound* pSound : Sent<CMessagePlaySound>()) {
                if (pSound->m_targetId == p->m_id && pSound->m_sound == sound) {
                    EXPECT_EQ(pSound->m_nChannel, 14);
                    EXPECT_EQ(pSound->m_nFlag, 1);
                    // Played here already: it goes to the other machines only.
                    EXPECT_EQ(pSound->GetCommType(), CMessage::COMM_OTHERS);
                    nSounds++;
                }
            }
            EXPECT_EQ(nSounds, 1) << row.szLog;
        } else {
            char szLine[128];
            std::snprintf(szLine, sizeof(szLine), row.szLog, static_cast<long>(p->m_id));
            EXPECT_EQ(CTestCallLog::EntriesStartingWith(szLine).size(), 1u) << szLine;
        }
        EXPECT_EQ(p->m_nSequence, row.nSequenceAfter);
        EXPECT_TRUE(p->m_bHitThisPass);
        EXPECT_EQ(p->m_nDamageFlash, 128);
    }

    // Poison voices its hurt line once per delay of 100 passes.
    CGameSprite* p = Creature(1000, 1000);
    ASSERT_NE(p, nullptr);
    ClearMessages();
    for (int n = 0; n < 3; n++) {
        Damage(1, D::DAMAGE_POISON)->ApplyEffect(p);
    }
    EXPECT_EQ(Sent<CMessagePlaySoundSet>().size(), 1u);
    p->m_nAITicks += 100;
    Damage(1, D::DAMAGE_POISON)->ApplyEffect(p);
    EXPECT_EQ(Sent<CMessagePlaySoundSet>().size(), 2u);

    // A hit that leaves a creature badly wounded voices it and asks for a pause.
    CGameSprite* pWounded = Creature(100, 100);
    ASSERT_NE(pWounded, nullptr);
    ClearMessages();
    Damage(80, D::DAMAGE_ACID)->ApplyEffect(pWounded);
    std::vector<BYTE> aLines;
    for (CMessagePlaySoundSet* pLine : Sent<CMessagePlaySoundSet>()) {
        aLines.push_back(pLine->m_nSoundType);
    }
    EXPECT_EQ(aLines, (std::vector<BYTE> { 12, 14 }));
}

// A mirror image or a skin absorbs the hit before it takes hold; other types meet the save.
TEST_F(CGameEffectDamageTest, ImagesAndSkinsAbsorbHits)
{
    CGameSprite* p = Creature(30, 30);
    ASSERT_NE(p, nullptr);
    BYTE aSaves[5] = { 10, 10, 10, 10, 10 };
    BYTE nResist = 50;
    // An image effect and a skin effect to count down.
    auto add = [&](WORD nId, LONG nAmount) {
        CGameEffect* pEffect = CGameEffect::NewOfId(nId);
        pEffect->m_effectId = nId;
        pEffect->m_param1 = nAmount;
        pEffect->m_timing = CGameEffect::TIMING_PERMANENT_SAVED;
        p->m_timedEffects.AddTail(pEffect);
        return pEffect;
    };
    CGameEffect* pImages = add(159, 2);
    CGameEffect* pSkin = add(218, 3);

    // Two images: a draw of RandomWithBias(3, 0) that is not 0 (rand() of at least 10923).
    p->m_nMirrorImages = 2;
    unsigned nSeed = 1;
    while (CreatureTestBed::SeededDraw(nSeed, 1)[0] < 10923) {
        nSeed++;
    }
    ClearMessages();
    std::unique_ptr<CGameEffect> pHit = Damage(5, CGameEffectDamage::DAMAGE_FIRE);
    EXPECT_FALSE(pHit->CheckSave(p, aSaves, &nResist));
    const std::vector<CMessageSetPortraitState*> aStates = Sent<CMessageSetPortraitState>();
    ASSERT_EQ(aStates.size(), 1u);
    EXPECT_EQ(aStates[0]->m_nKind, 3);
    EXPECT_EQ(aStates[0]->m_nValue, 1);
    EXPECT_EQ(pImages->m_param1, 1);
    p->m_nMirrorImages = 0;

    // The skin takes physical hits only.
    p->m_derivedStats.m_nStat88 = 3;
    EXPECT_TRUE(Damage(5, CGameEffectDamage::DAMAGE_FIRE)->CheckSave(p, aSaves, &nResist));
    EXPECT_EQ(pSkin->m_param1, 3);
    for (DWORD nType : { CGameEffectDamage::DAMAGE_CRUSHING, CGameEffectDamage::DAMAGE_PIERCING,
             CGameEffectDamage::DAMAGE_MISSILE, CGameEffectDamage::DAMAGE_SLASHING,
             CGameEffectDamage::DAMAGE_NON_LETHAL }) {
        p->m_bRefreshStats = FALSE;
        EXPECT_FALSE(Damage(5, nType)->CheckSave(p, aSaves, &nResist)) << nType;
        EXPECT_EQ(pSkin->m_param1, 2);
        EXPECT_TRUE(p->m_bRefreshStats);
    }
}

// The source's triggers: attacked with the damage type, hit, and a conversation interrupted
// when the source is of the party's side.
TEST_F(CGameEffectDamageTest, SourceTriggers)
{
    CGameSprite* pSource = Creature(20, 20);
    ASSERT_NE(pSource, nullptr);
    CGameSprite* p = Creature(20, 20);
    ASSERT_NE(p, nullptr);
    struct Row {
        const char* szCase;
        LONG nSourceId;
        BYTE nEA;
        LONG nDialogState;
        size_t nTriggers;
        size_t nInterrupts;
    };
    const Row rows[] = {
        { "no source", -1, 128, 1, 0, 0 },
        { "a source", pSource->m_id, 128, 1, 2, 0 },
        { "the party's side, talking", pSource->m_id, 2, 1, 2, 1 },
        { "the party's side, silent", pSource->m_id, 2, 0, 2, 0 },
        { "a source that is gone", 987654, 2, 1, 0, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        ClearMessages();
        pSource->m_typeAI.SetEA(row.nEA);
        p->m_nDialogStateA = row.nDialogState;
        Damage(1, CGameEffectDamage::DAMAGE_COLD, 0, row.nSourceId)->OnAddSpecific(p);
        const std::vector<CMessageSetTrigger*> aTriggers = Sent<CMessageSetTrigger>();
        ASSERT_EQ(aTriggers.size(), row.nTriggers);
        if (row.nTriggers == 2) {
            EXPECT_EQ(aTriggers[0]->m_trigger.m_triggerID, 32);
            EXPECT_EQ(aTriggers[0]->m_trigger.m_specificID, 2) << "the damage type's high word";
            EXPECT_EQ(aTriggers[1]->m_trigger.m_triggerID, 2);
            EXPECT_EQ(aTriggers[0]->m_sourceId, row.nSourceId);
            EXPECT_EQ(aTriggers[0]->m_targetId, p->m_id);
        }
        EXPECT_EQ(Sent<CMessageDialogInterrupt>().size(), row.nInterrupts);
    }
}
