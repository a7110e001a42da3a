// PartyFixture (see the header).
#include "PartyFixture.h"

#include "CGameSprite.h"
#include "CMessage.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"

namespace {

// 20 rows (reputation 1 to 20): HAPPY gives column c of row r the value 100 c + r, so that a test
// reads back which cell was used.
std::vector<std::vector<std::string>> HappyRows()
{
    // The first string of each row is its label, the other three fill GOOD, NEUTRAL and EVIL: row
    // 5 reads 5, 105, 205.
    std::vector<std::vector<std::string>> aRows;
    for (int r = 1; r <= 20; r++) {
        aRows.push_back({ std::to_string(r), std::to_string(r), std::to_string(100 + r), std::to_string(200 + r) });
    }
    return aRows;
}

std::vector<std::vector<std::string>> ReputatiRows()
{
    // Only column D changes with the row, holding the negated row number (-5 in row 5); the other
    // columns are the same in all 20 rows.
    std::vector<std::vector<std::string>> aRows;
    for (int r = 1; r <= 20; r++) {
        aRows.push_back({ std::to_string(r), "-10", "20", "5", std::to_string(-r), "30" });
    }
    return aRows;
}

} // namespace

// Only the tables are written here. There is no game object until Build, so a test can still add
// tables of its own through Set.
PartyFixture::PartyFixture()
{
    m_set.Table("HAPPY", "0", { "GOOD", "NEUTRAL", "EVIL" }, HappyRows());
    m_set.Table("Reputati", "0", { "A", "B", "C", "D", "E" }, ReputatiRows());
    m_set.Table("repstart", "10", { "VALUE" }, { { "L_G", "12" }, { "N_N", "10" }, { "C_E", "2" } });
    // The normal, tutorial and multiplayer entries differ in area name and in size of number (400,
    // 40, 4), so a test can tell which set was read.
    m_set.Table("STARTARE", "*", { "VALUE" },
        { { "START_AREA", "ZZSTART" }, { "START_XPOS", "400" }, { "START_YPOS", "300" },
            { "START_AREA_TUTORIAL", "ZZTUTOR" }, { "START_XPOS_TUTORIAL", "40" }, { "START_YPOS_TUTORIAL", "30" },
            { "START_AREA_MP", "ZZMULTI" }, { "START_XPOS_MP", "4" }, { "START_YPOS_MP", "3" } });
    // Each column is a party place, and its number shows in the value: place 3 starts at 130, 230
    // normally and at 13, 23 in the tutorial. In the multiplayer rows x and y are equal, so a test
    // cannot tell a swap of the two there.
    m_set.Table("STARTPOS", "0", { "1", "2", "3", "4", "5", "6" },
        { { "START_XPOS", "110", "120", "130", "140", "150", "160" },
            { "START_YPOS", "210", "220", "230", "240", "250", "260" },
            { "START_XPOS_TUTORIAL", "11", "12", "13", "14", "15", "16" },
            { "START_YPOS_TUTORIAL", "21", "22", "23", "24", "25", "26" },
            { "START_XPOS_MP", "1", "2", "3", "4", "5", "6" }, { "START_YPOS_MP", "1", "2", "3", "4", "5", "6" } });
    m_set.Table("INTERDIA", "***", { "FILE", "25FILE" }, { { "ZZNPC", "zzlonginteract", "ZZNPC25" } });
}

// The queue belongs to the application, not to this fixture. It is emptied here because the
// destructor's body runs before m_set is destroyed.
PartyFixture::~PartyFixture() { ClearMessages(); }

// Must come before Game and Creature, which use m_pGame without a check. Messages queued while the
// game was built are dropped, so a test starts with an empty queue.
COmnGame& PartyFixture::Build()
{
    m_pGame = &m_set.Build();
    ClearMessages();
    return *m_pGame;
}

CGameSprite* PartyFixture::Creature(const SCreature& c)
{
    CGameSprite* pSprite = new CGameSprite();
    // Add fills in the sprite's id through the pointer. From here on the table owns the sprite, so
    // the caller must not delete it.
    m_pGame->m_cObjectArray.Add(&pSprite->m_id, pSprite, -1);
    pSprite->m_baseStats.m_name = c.nNameRef;
    CAIObjectType& type = pSprite->GetAIType();
    type.m_align = c.nAlignment;
    type.m_gender = c.nGender;
    type.m_race = c.nRace;
    type.m_class = c.nClass;
    // The saved copies too, as a creature file gives all three: each statistics rebuild restores
    // the object type from the saved one.
    pSprite->m_typeAIPersistent = type;
    pSprite->m_typeAIOriginal = type;
    // Level, maximum hit points, armour class and the dead state go straight into the active
    // statistics, while the current hit points below go into the base record.
    CDerivedStats* pStats = pSprite->GetActiveStats();
    pStats->m_nLevel1 = c.nLevel;
    pStats->m_nMaxHitPoints = c.nMaxHitPoints;
    pStats->m_nArmorClass = c.nArmorClass;
    pStats->m_generalState = c.bDead ? CDerivedStats::STATE_DEAD : 0;
    pSprite->m_baseStats.m_hitPoints = c.nHitPoints;
    // Ability scores of 10 in the record: a creature whose scores are 0 dies at its first
    // statistics pass.
    for (BYTE* pScore : { &pSprite->m_baseStats.m_STRBase, &pSprite->m_baseStats.m_INTBase, &pSprite->m_baseStats.m_WISBase,
             &pSprite->m_baseStats.m_DEXBase, &pSprite->m_baseStats.m_CONBase, &pSprite->m_baseStats.m_CHRBase }) {
        *pScore = 10;
    }
    return pSprite;
}

// The pointers are borrowed from the handler's queue, so they must not be deleted, nor used after
// ClearMessages.
std::vector<CMessage*> PartyFixture::Messages()
{
    std::vector<CMessage*> aMessages;
    for (auto& pMessage : g_pTavrelTessel->m_cMessageHandler.m_lMessages) {
        aMessages.push_back(pMessage.get());
    }
    return aMessages;
}

void PartyFixture::ClearMessages()
{
    // Without an application there is no queue, and the call does nothing.
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
    }
}
