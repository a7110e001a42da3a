// CScreenWorld: the talk table's tokens for a conversation.
//
// Dialog texts name the party members, the party member in the conversation, words that depend
// on that member's race and gender, and the time of day through tokens that the talk table
// replaces when a text is fetched. Before a conversation the values are set here, each through
// the talk table's locked SetToken (the main thread fetches texts at the same time), and the male
// or female dialog table is chosen for the texts that follow. The talk table substitutes in one
// pass, so a token inside a typed or read name is never expanded.
#include "CScreenWorld.h"

#include "CAIObjectType.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CTimerWorld.h"
#include "CTlkTable.h"

namespace {

constexpr ULONG DAY_LENGTH = 108000;
constexpr BYTE GENDER_FEMALE = 2;

struct SGenderToken {
    const char* szName;
    STRREF strMale;
    STRREF strFemale;
};

constexpr SGenderToken GENDER_TOKENS[] = {
    { "SIRMAAM", 27473, 27475 },
    { "GIRLBOY", 27477, 27476 },
    { "BROTHERSISTER", 27478, 27479 },
    { "LADYLORD", 27481, 27480 },
    { "MALEFEMALE", 27482, 27483 },
    { "HESHE", 27484, 27485 },
    { "HISHER", 27486, 27487 },
    { "HIMHER", 27488, 27487 },
    { "MANWOMAN", 27489, 27490 },
    { "SONDAUGHTER", 70567, 70568 },
};

CString FetchText(CTlkTable& tlk, STRREF strref)
{
    STR_RES str;
    tlk.Fetch(strref, str);
    return str.szText;
}

} // namespace

STRREF CScreenWorld::GetDayNightStrRef(ULONG nGameTime)
{
    const ULONG t = nGameTime % DAY_LENGTH;
    return (t >= 27000 && t < 94500) ? 4388 : 4389;
}

STRREF CScreenWorld::GetDayNightAllStrRef(ULONG nGameTime)
{
    const ULONG t = nGameTime % DAY_LENGTH;
    if (t >= 27000 && t < 54000) {
        return 4390;
    }
    if (t >= 54000 && t < 81000) {
        return 4391;
    }
    if (t >= 81000 && t < 99000) {
        return 4392;
    }
    return 4389;
}

STRREF CScreenWorld::GetRaceStrRef(BYTE nRace)
{
    switch (nRace) {
    case 1:
        return 7193;
    case 2:
        return 7194;
    case 3:
        return 7197;
    case 4:
        return 7182;
    case 5:
        return 7195;
    case 6:
        return 7196;
    case 7:
        return 53186;
    case 153:
        return 8332;
    default:
        return static_cast<STRREF>(-1);
    }
}

void CScreenWorld::SetDialogTokens(CGameSprite* pGabber)
{
    COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
    if (pGame == NULL || pGabber == NULL) {
        return;
    }
    CTlkTable& tlk = g_pTavrelTessel->m_cTlkTable;

    // 1.
    tlk.SetToken("GABBER", pGabber->GetName());

    // 2. A slot without a member, or one that cannot be reached (held by the game loop), keeps its
    // old value.
    CGameObjectArray& objects = pGame->GetObjectArray();
    for (SHORT nSlot = 0; nSlot < 6; nSlot++) {
        const LONG id = pGame->GetCharacterId(nSlot);
        if (id == -1) {
            continue;
        }
        CString sToken;
        sToken.Format("PLAYER%d", nSlot + 1);
        if (id == pGabber->GetId()) {
            // The talker is held by the caller already.
            tlk.SetToken(sToken, pGabber->GetName());
            continue;
        }
        CGameObject* pObject = NULL;
        // One attempt: only the game loop denies, so a deny never clears while this waits.
        const BYTE rc = objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
        if (rc != CGameObjectArray::SUCCESS) {
            continue;
        }
        if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
            tlk.SetToken(sToken, static_cast<CGameSprite*>(pObject)->GetName());
        }
        objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    }

    // 3.
    const CAIObjectType& type = pGabber->GetAIType();
    tlk.SetToken("RACE", FetchText(tlk, GetRaceStrRef(type.GetRace())));

    // 4. The table byte first, so that the words come from the table just chosen.
    const BOOL bFemale = type.GetGender() == GENDER_FEMALE;
    tlk.m_nCurrentVariant = bFemale ? g_nTlkVariantFemale : g_nTlkVariantMale;
    for (const SGenderToken& token : GENDER_TOKENS) {
        tlk.SetToken(token.szName, FetchText(tlk, bFemale ? token.strFemale : token.strMale));
    }

    // 5.
    const ULONG nTime = pGame->GetWorldTimer().m_gameTime;
    tlk.SetToken("DAYNIGHT", FetchText(tlk, GetDayNightStrRef(nTime)));
    tlk.SetToken("DAYNIGHTALL", FetchText(tlk, GetDayNightAllStrRef(nTime)));
}
