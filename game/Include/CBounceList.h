// CBounceList: a creature's effects that its protections turned back or absorbed, waiting to be
// dealt with. Each entry holds a projectile that carries the turned-back effects to their sender,
// with what else happens when the list is processed: a line over the creature, the protecting
// effects worn down, a marker effect (opcode 261) on the creature.
//
// Add (from CGameEffect::CheckImmunity) joins an effect to the entry whose projectile already goes
// to the same sender with the same projectile type; Process (once every 25 running updates of the
// creature) sends everything back, plays the turning animation when something flew, and empties
// the list. The list owns its entries and each entry the projectile it has not fired yet.
//
// Threads: the game-loop thread, as the creature that holds it.
#pragma once

#include "PlTypes.h"
#include "STR_RES.h"
#include "afx/CPoint.h"
#include "afx/CPtrList.h"

class CGameEffect;
class CGameSprite;
class CProjectile;

class CBounceList : public CPtrList {
public:
    // One group of turned-back effects. A new entry is all zero with no feedback line.
    struct SEntry {
        // How much the protection is lowered (0 or less: not at all).
        LONG nAmount = 0;
        // Opcode of the protecting effects whose remaining amount is lowered.
        WORD nProtectionEffectId = 0;
        // Carries the effects back; owned until fired.
        CProjectile* pProjectile = nullptr;
        // Non-zero: no projectile goes back.
        BOOL bNoReturn = FALSE;
        // Line shown over the creature; -1 none.
        STRREF strFeedback = static_cast<STRREF>(-1);
        // Non-zero: only the feedback happens.
        BOOL bPassive = FALSE;
        // Non-zero: the creature receives an effect of opcode 261 carrying the amount.
        BOOL bMarker = FALSE;
    };

    // The text colour of the feedback line.
    static constexpr COLORREF FEEDBACK_TEXT_COLOUR = 0xBED7D7;
    // The effect the marker gives the creature.
    static constexpr WORD MARKER_EFFECT_ID = 261;

    CBounceList() = default;
    ~CBounceList() override;
    CBounceList(const CBounceList&) = delete;
    CBounceList& operator=(const CBounceList&) = delete;

    // Takes a copy of pEffect (nothing for NULL) turned back by pSprite: its source point becomes
    // the creature's position, its source and aimed-at ids the creature's. The copy joins the
    // projectile of an entry that goes to the same sender with the same projectile type (that
    // entry's other fields stay); otherwise a new entry is appended with the arguments and a new
    // projectile aimed at the sender.
    void Add(CGameEffect* pEffect, LONG nAmount, WORD nProtectionEffectId, CGameSprite* pSprite, BOOL bNoReturn,
        STRREF strFeedback, BOOL bPassive, BOOL bMarker);
    // Deals with every entry, first to last, and empties the list: an entry whose sender cannot
    // be reached any more is dropped with its projectile (the protection is not lowered for it).
    void Process(CGameSprite* pSprite);
    // The entry at a list position (owned by the list).
    const SEntry* GetEntry(POSITION pos) const { return static_cast<const SEntry*>(GetAt(pos)); }
    // Deletes every entry and the projectile it still owns.
    void ClearAll();

private:
    // The spell-turning animation at the creature, facing the last sender.
    static void PlayTurningAnimation(CGameSprite* pSprite, const CPoint& ptSender);
};
