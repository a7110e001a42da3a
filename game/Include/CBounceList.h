// CBounceList: a creature's list of effects that its protections turned back or absorbed. Each
// entry keeps a copy of the effect with what the list does with it when processed: show a text
// over the creature, lower the amount of the protecting effects, send the copy back at its source
// or raise an effect of id 261.
//
// TEMPORARY (the script-actions issue: the spell-bounce list): Add keeps the entries with their
// arguments; processing them comes with the AI base's part. The list owns the entries and their
// copies.
//
// Threads: the game-loop thread, as the creature that holds it.
#pragma once

#include "PlTypes.h"
#include "STR_RES.h"
#include "afx/CPtrList.h"

class CGameEffect;
class CGameSprite;

class CBounceList : public CPtrList {
public:
    // One turned-back effect and what to do with it.
    struct SEntry {
        CGameEffect* pEffect; // owned copy
        LONG nDeduct;
        WORD nCounterEffectId;
        LONG nTargetId;
        BOOL bAbsorb;
        STRREF strText;
        BOOL bTextOnly;
        BOOL bRaise261;
    };

    CBounceList() = default;
    ~CBounceList() override;
    CBounceList(const CBounceList&) = delete;
    CBounceList& operator=(const CBounceList&) = delete;

    // Keeps a copy of pEffect (CGameEffect::Copy; its m_sourceTarget is the creature's id) with
    // the arguments.
    void Add(CGameEffect* pEffect, LONG nDeduct, WORD nCounterEffectId, CGameSprite* pTarget, BOOL bAbsorb,
        STRREF strText, BOOL bTextOnly, BOOL bRaise261);
    // The entry at a list position (owned by the list).
    const SEntry* GetEntry(POSITION pos) const { return static_cast<const SEntry*>(GetAt(pos)); }
    // Deletes every entry and its copy.
    void ClearAll();
};
