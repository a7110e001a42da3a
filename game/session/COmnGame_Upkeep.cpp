// COmnGame: party gold, experience, party set-up, tokens, volumes, the death sequence and listings.
#include "COmnGame.h"

#include <cstring>

#include "CGameArea.h"
#include "CGameEffect.h"
#include "CAnimationBase.h"
#include "CGameSprite.h"
#include "CMessageAddEffect.h"
#include "CMessagePartyGold.h"
#include "COmnCursor.h"
#include "CScreenWorld.h"
#include "CSoundChannel.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"
#include "SpriteShare.h"
#include "TsAssert.h"
#include "win32/Files.h"
#include "win32/Kernel.h"

using namespace SessionServices;

namespace {

// Keeps the party's shared state current: gold and experience, placing the characters at game
// start, dialog tokens, volumes, the death sequence and the file names offered for choosing. In a
// network session gold is changed by a message, otherwise directly in the save data; experience
// goes out as effect messages. Creatures are reached by id through the object array, and each
// share or deny obtained must be released on every path. StartDeathSequence sets the input mode
// that EndDeathSequence later checks before resetting it.
CTavrelTessel* App() { return g_pTavrelTessel; }

// Clamps a sum or product to the DWORD range. The caller must already have computed it in 64 bits,
// or the overflow is lost before it gets here.
DWORD Saturate32(ULONGLONG n) { return n > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<DWORD>(n); }

// The protagonist's pronoun tokens: name, strref when female (gender 2), strref otherwise.
struct SPronounToken {
    const char* szName;
    STRREF strFemale;
    STRREF strOther;
};
// SetProtagonistTokens walks this table. Which number is lower varies: PRO_GIRLBOY has 27476 for
// female, PRO_SIRMAAM has the higher 27475, so check the column and not the order when editing.
const SPronounToken PRONOUN_TOKENS[] = {
    { "PRO_SIRMAAM", 27475, 27473 },
    { "PRO_GIRLBOY", 27476, 27477 },
    { "PRO_BROTHERSISTER", 27479, 27478 },
    { "PRO_LADYLORD", 27480, 27481 },
    { "PRO_MALEFEMALE", 27483, 27482 },
    { "PRO_HESHE", 27485, 27484 },
    { "PRO_HISHER", 27487, 27486 },
    { "PRO_HIMHER", 27487, 27488 },
    { "PRO_MANWOMAN", 27490, 27489 },
    { "PRO_SONDAUGHTER", 70568, 70567 },
};

// An unlisted race gives -1, which SetProtagonistTokens still hands to the string table.
STRREF RaceStrRef(BYTE nRace)
{
    switch (nRace) {
    case 1: return 7193;
    case 2: return 7194;
    case 3: return 7197;
    case 4: return 7182;
    case 5: return 7195;
    case 6: return 7196;
    case 7: return 53186;
    case 153: return 8332;
    default: return static_cast<STRREF>(-1);
    }
}

// The rules of one folder listing.
enum class EListing { SCRIPTS, PORTRAITS, CHARACTERS, SOUNDSETS };

// Lists a folder as the listing's rules say (see the header table of the game object's upkeep).
CStringList* ListFolder(const CString& sFolder, EListing kind)
{
    CStringList* pList = new CStringList(10);
    const char* szPattern = kind == EListing::SOUNDSETS ? "*.wav" : "*.*";
    const INT nMax = kind == EListing::SCRIPTS ? 16383 : kind == EListing::SOUNDSETS ? 32766 : 32767;
    WIN32_FIND_DATA data;
    // The pattern is appended directly, so the folder must already end in a separator.
    HANDLE hFind = FindFirstFile(static_cast<const char*>(sFolder + szPattern), &data);
    // No match or no such folder gives an empty list, not null.
    if (hFind == INVALID_HANDLE_VALUE) {
        return pList;
    }
    do {
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            // In a do-while loop, continue jumps to the FindNextFile condition, so skipping an
            // entry still moves on to the next.
            continue;
        }
        CString sFile(data.cFileName);
        if (kind == EListing::SOUNDSETS) {
            sFile.MakeUpper();
        }
        // The first dot counts, not the last: "a.b.chr" gives the name "a" and the extension
        // ".b.chr", which the character listing refuses.
        const INT nDot = sFile.Find('.');
        CString sName = nDot >= 0 ? sFile.Left(nDot) : sFile;
        BOOL bAccept = FALSE;
        switch (kind) {
        case EListing::SCRIPTS:
            bAccept = sName.GetLength() <= 8;
            sName.MakeUpper();
            break;
        case EListing::PORTRAITS:
            bAccept = sName.GetLength() <= 8;
            break;
        case EListing::CHARACTERS: {
            const CString sExtension = nDot >= 0 ? sFile.Mid(nDot) : CString();
            bAccept = (sExtension == ".CHR" || sExtension == ".chr") && sName.GetLength() <= 8;
            sName.MakeUpper();
            break;
        }
        case EListing::SOUNDSETS:
            if (!sName.IsEmpty()) {
                // The last letter is dropped so that the files of one set share a name:
                // "ANNAA.WAV" and "ANNAB.WAV" both become "ANNA". The length limit of 7 applies
                // after the cut.
                sName = sName.Left(sName.GetLength() - 1);
            }
            bAccept = sName.GetLength() >= 1 && sName.GetLength() <= 7;
            break;
        }
        if (!bAccept) {
            continue;
        }
        // This break leaves the whole listing, and FindClose still runs. Names beyond the limit
        // are left out in folder order, not in sorted order.
        if (pList->GetCount() >= nMax) {
            break;
        }
        // Byte order: upper case sorts before lower case.
        BOOL bDuplicate = FALSE;
        POSITION pos = pList->GetHeadPosition();
        POSITION posInsert = nullptr;
        // Stops at the first entry greater than the new name, so equal names are passed over and
        // noted on the way.
        while (pos != nullptr) {
            POSITION posHere = pos;
            const CString& sEntry = pList->GetNext(pos);
            const int nCompare = strcmp(static_cast<const char*>(sEntry), static_cast<const char*>(sName));
            if (nCompare > 0) {
                posInsert = posHere;
                break;
            }
            if (nCompare == 0) {
                bDuplicate = TRUE;
            }
        }
        // Only sound sets drop repeats, since several files stand for one set. In the other
        // listings "x.bmp" and "x.txt" give two entries.
        if (bDuplicate && kind == EListing::SOUNDSETS) {
            continue;
        }
        if (posInsert != nullptr) {
            pList->InsertBefore(posInsert, sName);
        } else {
            pList->AddTail(sName);
        }
    } while (FindNextFile(hFind, &data));
    FindClose(hFind);
    return pList;
}

} // namespace

// A negative amount takes gold away. Outside a session the result stays between 0 and the DWORD
// maximum.
void COmnGame::AddPartyGold(LONG nAmount)
{
    if (nAmount == 0) {
        return;
    }
    if (InSession()) {
        // The gold changes when the message runs, on the machines its kind selects.
        SendGameMessage(new CMessagePartyGold(0, 1, nAmount, -1, -1));
        return;
    }
    const DWORD nGold = m_gameSave.m_nPartyGold;
    if (nAmount < 0) {
        // Negated in 64 bits: the lowest LONG has no 32-bit negation.
        const ULONGLONG nTake = static_cast<ULONGLONG>(-static_cast<LONGLONG>(nAmount));
        // Taking more than there is leaves 0: 50 gold with -80 gives nTake 80 and a result of 0,
        // not a wrapped huge number.
        m_gameSave.m_nPartyGold = nTake > nGold ? 0 : static_cast<DWORD>(nGold - nTake);
    } else {
        // Saturates instead of wrapping to a small amount.
        m_gameSave.m_nPartyGold = Saturate32(static_cast<ULONGLONG>(nGold) + static_cast<ULONGLONG>(nAmount));
    }
}

// Splits the raised total among the living members. The first pass counts them, the second sends
// each one an effect. For 1000 and three living members the total is 1100, so the shares are 367,
// 367 and 366.
void COmnGame::AddExperienceParty(DWORD nExperience)
{
    // Computed in 64 bits and saturated: ten percent more than asked for.
    const DWORD nTotal = Saturate32(static_cast<ULONGLONG>(nExperience) * 110 / 100);

    DWORD nLiving = 0;
    for (SHORT n = 0; n < m_nCharacters && n < MAX_CHARACTERS; n++) {
        const LONG id = m_characterPortraits[n];
        if (CGameSprite* pSprite = ShareSprite(m_cObjectArray, id)) {
            if (pSprite->IsAlive()) {
                nLiving++;
            }
            m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        }
    }
    // Keeps the divisions below from dividing by zero when nobody is alive.
    if (nLiving == 0) {
        nLiving = 1;
    }
    const DWORD nShare = nTotal / nLiving;
    DWORD nRest = nTotal % nLiving;

    ITEM_EFFECT effect;
    CGameEffect::ClearItemEffect(&effect, 104);
    effect.timing = 1;
    effect.param1 = static_cast<LONG>(nShare);

    // The feedback takes the ten percent off again: a total of 1100 is shown as 1000.
    FeedBack(2, static_cast<LONG>(Saturate32(static_cast<ULONGLONG>(nTotal) * 100 / 110)));

    for (SHORT n = 0; n < m_nCharacters && n < MAX_CHARACTERS; n++) {
        const LONG id = m_characterPortraits[n];
        CGameSprite* pSprite = ShareSprite(m_cObjectArray, id);
        if (pSprite == nullptr) {
            continue;
        }
        if (pSprite->IsAlive()) {
            DWORD nAmount = nShare;
            // The remainder is handed out one point at a time in portrait order, so no point of
            // the total is lost.
            if (nRest > 0) {
                nAmount++;
                nRest--;
            }
            effect.param1 = static_cast<LONG>(nAmount);
            CGameEffect* pEffect = CGameEffect::CreateEffect(&effect, CPoint(-1, -1), -1, CPoint(-1, -1), -1);
            if (pEffect != nullptr) {
                SendGameMessage(new CMessageAddEffect(id, id, pEffect, 0));
            }
        }
        m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    }
}

// Loads the start area, then places each character that has no position yet and sets the
// protagonist's tokens. The expansion flag takes precedence over the tutorial flag, here and for
// the start points.
void COmnGame::SetupCharacters(BYTE bArg)
{
    CResRef startArea;
    POINT ptStart = { 0, 0 };
    if (m_bExpansion) {
        m_ruleTables.GetStartAreaMultiplayer(&startArea, &ptStart);
    } else if (m_bStartTutorial) {
        m_ruleTables.GetStartAreaTutorial(&startArea, &ptStart);
    } else {
        m_ruleTables.GetStartArea(&startArea, &ptStart);
    }

    CGameArea* pArea = nullptr;
    if (m_bFromNewGame) {
        pArea = LoadArea(startArea.GetResRefStr(), 255, TRUE, bArg);
        TESSEL_ASSERT(pArea != NULL);
        LONG nWidth = 0;
        LONG nHeight = 0;
        if (App() != nullptr && App()->GetScreenWorld() != nullptr) {
            const RECT rViewport = App()->GetScreenWorld()->GetViewportRect();
            nWidth = rViewport.right - rViewport.left;
            nHeight = rViewport.bottom - rViewport.top;
        }
        // Centres the view on the start point: (1000, 800) with an 800 by 600 viewport gives the
        // corner (600, 500). Without a world screen the size is 0 and the corner is the point
        // itself.
        pArea->m_cOmnara.SetViewPosition(ptStart.x - nWidth / 2, ptStart.y - nHeight / 2, TRUE);
    } else {
        pArea = LoadArea(m_multiplayerSettings.m_sStartArea, 255, FALSE, bArg);
        TESSEL_ASSERT(pArea != NULL);
    }

    const BOOL bSession = InSession();
    const BOOL bHosting = IsHost();
    for (INT i = 0; i < MAX_CHARACTERS; i++) {
        // Only a host checks the slot status; other machines go by the id alone.
        if (bHosting && m_multiplayerSettings.GetCharacterStatus(i) != 1) {
            continue;
        }
        const LONG id = m_characters[i];
        if (id == -1) {
            continue;
        }
        // One attempt, no retry: a creature that cannot be had stays where it is.
        CGameObject* pObject = nullptr;
        // The creature is changed below, so a deny is taken instead of a share. Each exit from
        // here on must give it back with ReleaseDeny.
        if (m_cObjectArray.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE) != CGameObjectArray::SUCCESS) {
            continue;
        }
        if (pObject == nullptr || pObject->GetObjectType() != CGameObject::TYPE_SPRITE) {
            m_cObjectArray.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
            continue;
        }
        CGameSprite* pSprite = static_cast<CGameSprite*>(pObject);
        // Integer division truncates toward zero, so -9 gives 0 and does not pass; -10 does. Slot
        // 0's alignment then decides the starting reputation.
        if (i == 0 && m_nReputation / 10 < 0) {
            SetReputation(m_ruleTables.GetStartingReputation(pSprite->GetAIType().GetAlignment()), TRUE);
        }
        // Cleared for every creature reached here, placed or not. The party's gold is held in
        // m_gameSave.
        pSprite->m_baseStats.m_gold = 0;
        // (-1, -1) marks a creature not yet placed; one with a position is left where it is.
        if (pSprite->GetPos() == CPoint(-1, -1)) {
            CPoint pt(-1, -1);
            if (m_bFromNewGame) {
                const POINT p = m_bExpansion ? m_ruleTables.GetStartPointMultiplayer(i)
                    : m_bStartTutorial      ? m_ruleTables.GetStartPointTutorial(i)
                                            : m_ruleTables.GetStartPoint(i);
                pt = CPoint(p.x, p.y);
            } else if (bSession) {
                // The search map works in cells of 16 by 12 points. A start point of (325, 250) is
                // cell (20, 20), and if that cell is open the creature stands at (320, 240).
                const CPoint cell(m_multiplayerSettings.m_ptStartPoint.x / 16, m_multiplayerSettings.m_ptStartPoint.y / 12);
                const CPoint open = pArea->m_search.GetNearestOpenSquare(
                    cell, pSprite->GetVisibleTerrainTable(), pSprite->GetAnimation() != nullptr ? pSprite->GetAnimation()->GetSize() : 3, -1);
                pt = CPoint(open.x * 16, open.y * 12);
            }
            // The flag covers both the removal from the old area and the adding to the new one,
            // and is cleared right after.
            m_bInLoadGame = 1;
            if (pSprite->GetArea() != nullptr) {
                pSprite->RemoveFromArea();
            }
            // A dead creature whose animation can lie down goes to the back list, the others to
            // the front list.
            const BOOL bLying = (pSprite->m_baseStats.m_generalState & CDerivedStats::STATE_DEAD) != 0
                && pSprite->GetAnimation() != nullptr && pSprite->GetAnimation()->CanLieDown();
            pSprite->AddToArea(pArea, pt, 0, bLying ? CGameObject::LIST_BACK : CGameObject::LIST_FRONT);
            m_gameSave.m_saveStateArea = pArea->m_resRef;
            m_gameSave.m_nSaveStateValue = 0xFFFFFFFFu;
            m_bInLoadGame = 0;
        }
        m_cObjectArray.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    }
    // Done after the loop, when the deny on this creature has been released, because the call
    // takes its own share.
    if (m_characters[0] != -1) {
        SetProtagonistTokens(m_characters[0]);
    }
    // Cleared last, since both the start area and the start points depend on it.
    m_bStartTutorial = 0;
}

// The name and type belong to the creature, so the share is held until the last token is set. If
// the creature cannot be had, the tokens and m_iProtagonist keep their earlier values.
void COmnGame::SetProtagonistTokens(LONG id)
{
    if (id == -1 || App() == nullptr) {
        return;
    }
    CGameSprite* pSprite = ShareSprite(m_cObjectArray, id);
    if (pSprite == nullptr) {
        return;
    }
    CTlkTable& tlk = App()->m_cTlkTable;
    tlk.SetToken("CHARNAME", pSprite->GetName());
    const CAIObjectType& type = pSprite->GetAIType();
    STR_RES str;
    tlk.Fetch(RaceStrRef(type.GetRace()), str);
    tlk.SetToken("PRO_RACE", str.szText);
    const BOOL bFemale = type.GetGender() == 2;
    for (const SPronounToken& token : PRONOUN_TOKENS) {
        STR_RES text;
        tlk.Fetch(bFemale ? token.strFemale : token.strOther, text);
        tlk.SetToken(token.szName, text.szText);
    }
    m_iProtagonist = id;
    m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
}

BOOL COmnGame::IsAreaPlayerId(LONG playerId)
{
    for (CGameArea* pArea : m_gameAreas) {
        if (pArea != nullptr && pArea->m_nLoadPlayerId == playerId) {
            return TRUE;
        }
    }
    return FALSE;
}

void COmnGame::ApplyVolumeSettings()
{
    if (App() == nullptr) {
        return;
    }
    CSoundMixer& mixer = App()->cSoundMixer;
    mixer.SetMusicVolume(m_cOptions.m_soundMusicVolume);
    // The order of the channels as they are set; only the final values matter.
    static const INT aOrder[21] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 20, 18, 17, 19, 16 };
    for (INT nChannel : aOrder) {
        LONG nVolume = m_cOptions.m_soundFXVolume;
        // Channels 0 and 6 to 12 take the dialog volume, 1, 16 and 17 the ambient volume, and the
        // rest the effects volume.
        if (nChannel == 0 || (nChannel >= 6 && nChannel <= 12)) {
            nVolume = m_cOptions.m_soundDialogVolume;
        } else if (nChannel == 1 || nChannel == 16 || nChannel == 17) {
            nVolume = m_cOptions.m_soundAmbientVolume;
        }
        if (CSoundChannel* pChannel = mixer.GetChannel(nChannel)) {
            pChannel->SetVolume(nVolume);
        }
    }
    mixer.UpdateSoundList();
}

// Bit n stands for portrait position n, so local characters at positions 0 and 2 give 5. Outside a
// session every creature found counts as local.
BYTE COmnGame::GetLocalPartyMask()
{
    const BOOL bSession = InSession();
    const DWORD idLocal = App() != nullptr ? App()->cNetwork.GetLocalPlayerID() : 0;
    BYTE nMask = 0;
    for (SHORT n = 0; n < m_nCharacters && n < MAX_CHARACTERS; n++) {
        const LONG id = m_characterPortraits[n];
        CGameSprite* pSprite = ShareSprite(m_cObjectArray, id);
        if (pSprite == nullptr) {
            continue;
        }
        if (!bSession || static_cast<DWORD>(pSprite->m_remotePlayerId) == idLocal) {
            nMask |= static_cast<BYTE>(1 << n);
        }
        m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    }
    return nMask;
}

BOOL COmnGame::AddPartyOverflow(LONG id)
{
    // The id itself is stored in the pointer slot; it points at nothing and must be cast back
    // through intptr_t, never dereferenced.
    m_aPartyOverflow.SetAtGrow(m_aPartyOverflow.GetSize(), reinterpret_cast<void*>(static_cast<intptr_t>(id)));
    m_nPartyOverflowCount++;
    return TRUE;
}

// Does nothing in arena mode. Otherwise it locks the game into the death input mode and starts the
// countdowns.
void COmnGame::StartDeathSequence()
{
    if (m_gameSave.m_bArenaMode) {
        return;
    }
    m_bPartyDeath = 1;
    m_gameSave.SetInputMode(0x1016E);
    m_gameSave.m_cutScene = 1;
    m_gameSave.m_nCutSceneCountdown = 45;
    if (App() != nullptr && App()->m_pObjectCursor != nullptr) {
        App()->m_pObjectCursor->SetCursor(0, FALSE, -1);
    }
    m_nIconIndex.store(4, std::memory_order_relaxed);
    if (CGameArea* pArea = GetVisibleArea()) {
        pArea->m_nScrollState = 0;
    }
    m_nDeathCountdown = 90;
}

void COmnGame::EndDeathSequence()
{
    // Resets the mode only if it is still the death mode, with or without bit 0x20000, so a mode
    // set by something else since then is kept.
    if (m_gameSave.m_mode == 0x1016E || m_gameSave.m_mode == 0x3016E) {
        m_gameSave.SetInputMode(0xFFFFFFFFu);
    }
    m_gameSave.m_cutScene = 0;
    if (App() == nullptr || App()->GetScreenWorld() == nullptr) {
        return;
    }
    CScreenWorld* pWorld = App()->GetScreenWorld();
    CEngine* pActive = App()->m_pActiveEngine;
    // The world screen must be the active engine before the movie is started on it.
    if (pActive != pWorld && pActive != nullptr) {
        pActive->SelectEngine(pWorld);
    }
    pWorld->PlayMovie(CResRef("DEATHAND"), 0, 0);
    pWorld->m_bDeathMovieQueued = TRUE;
}

CStringList* COmnGame::GetScriptFileList() { return ListFolder(m_sScriptsDir, EListing::SCRIPTS); }

CStringList* COmnGame::GetPortraitFileList() { return ListFolder(m_sPortraitsDir, EListing::PORTRAITS); }

CStringList* COmnGame::GetCharacterFileList() { return ListFolder(m_sCharactersDir, EListing::CHARACTERS); }

CStringList* COmnGame::GetSoundSetFileList() { return ListFolder(m_sSoundsDir, EListing::SOUNDSETS); }

// The area is ignored; every area gets the same string.
STRREF COmnGame::GetLoadingStrRef(CString sArea)
{
    (void)sArea;
    return 9885;
}
