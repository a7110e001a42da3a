// COmnGame: the game object. It owns the rule tables as its first member (built before anything
// else of it and torn down last) and the object handle table.
//
// TEMPORARY stand-in: issue 21 (the game session) replaces it. It keeps what the rule queries and
// the game records use: the rule tables, the expansion flag (non-zero while the expansion campaign
// is played), the two difficulty percentages of the game options, the object handle table, the
// world clock, the temporary save folder, and the party's item operations:
// - the party is a table of six creatures that tests fill (SetCharacter); GetCharacterPortraitNum
//   answers a creature's place in it;
// - CheckItemSlot and SwapItemPersonalInventory answer scripted results (TRUE once the script is
//   used up) and record every call. A successful swap puts the item into the slot of the party
//   member and hands back what was there.
// The game object is reached through the application object (CTavrelTessel::GetObjectGame).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "CGameObjectArray.h"
#include "CResRef.h"
#include "CRuleTables.h"
#include "CTimerWorld.h"
#include "PlTypes.h"
#include "STR_RES.h"
#include "afx/CString.h"

class CGameSprite;
class CItem;

class COmnGame {
public:
    static constexpr INT MAX_CHARACTERS = 6;

    // One recorded CheckItemSlot or SwapItemPersonalInventory call.
    struct SItemSlotCall {
        BOOL bSwap; // FALSE: CheckItemSlot
        INT nPortrait;
        INT nSlot;
        CResRef itemRes; // the item handed in (empty for none)
        WORD wCount; // swap only
        BOOL bFlag; // swap only
        BOOL bAnswer;
    };

    COmnGame();
    ~COmnGame();

    COmnGame(const COmnGame&) = delete;
    COmnGame& operator=(const COmnGame&) = delete;

    CRuleTables& GetRuleTables() { return m_ruleTables; }
    CGameObjectArray& GetObjectArray() { return m_cObjectArray; }

    // The folder of the temporary save (the game's path string, e.g. "hd0:\temp\").
    const CString& GetDirTempSave() const { return m_sDirTempSave; }

    // The party position (0-5) of the object of that id, or -1 outside the party.
    INT GetCharacterPortraitNum(LONG id) const;
    // Whether the item may go into that slot of the party member (scripted; recorded).
    BOOL CheckItemSlot(INT nPortrait, INT nSlot, CItem*& pItem, STRREF& strError);
    // Puts the item into the slot of the party member, handing back what was there (scripted;
    // recorded). On FALSE the item stays with the caller.
    BOOL SwapItemPersonalInventory(
        INT nPortrait, INT nSlot, CItem*& pItem, STRREF& strError, WORD wCount, BOOL bFlag);

    // Built first, destroyed last.
    CRuleTables m_ruleTables;
    // Non-zero while the expansion campaign is played; read by the rule queries at each call.
    BYTE m_bExpansion;
    // [Game Options] "Difficulty Level" as a percentage (1 -> -50, 2 -> -25, 3 -> 0, 4 -> 50,
    // 5 -> 100) and its multiplayer copy.
    INT m_nDifficultyMultiplier;
    INT m_nMPDifficultyMultiplier;
    CGameObjectArray m_cObjectArray;
    CTimerWorld m_worldTime;
    // The temporary save folder ("hd0:\temp\" unless a test sets another).
    CString m_sDirTempSave;

    // Stand-in controls: the party (not owned; sets the creature's party position), the scripted
    // answers and the call log.
    void SetCharacter(INT nPortrait, CGameSprite* pSprite);
    std::deque<BOOL> m_aCheckItemSlotAnswers;
    std::deque<BOOL> m_aSwapAnswers;
    std::vector<SItemSlotCall> m_aItemSlotCalls;
    CGameSprite* m_apCharacters[MAX_CHARACTERS];
    // Items a successful swap took for a place without a creature (owned).
    std::vector<CItem*> m_aSwappedAway;
};
