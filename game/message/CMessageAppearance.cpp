// The appearance messages: CMessageChangeAnimation, CMessageSetColors, CMessageResetColors,
// CMessageColorEffects, CMessageSetSequence, CMessageSetPortraitState and CMessageSpecialMode.
// Each body starts with the target's reference; a target this machine does not know drops the
// message silently, a short body, bytes left over or a value a list or state cannot take refuse
// it with one log line. Every run but the special mode's changes a creature held exclusively.
#include "CMessageChangeAnimation.h"
#include "CMessageColorEffects.h"
#include "CMessageResetColors.h"
#include "CMessageSetColors.h"
#include "CMessageSetPortraitState.h"
#include "CMessageSetSequence.h"
#include "CMessageSpecialMode.h"

#include <atomic>

#include "CAnimationBase.h"
#include "CColorEffect.h"
#include "CColorRange.h"
#include "CGameArea.h"
#include "CGameSave.h"
#include "CGameSprite.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "MessageFamilyWire.h"

using namespace MessageFamilyWire;

namespace {

// The overlay each overlay kind switches (see OverlayOfKind).
constexpr INT OVERLAY_OF_KIND[CMessageSetPortraitState::KIND_COUNT] = { -1, 1, -1, -1, 0, 2, 3, 5, 4, -1 };

// The two bits of m_generalState that kinds 2 and 9 of CMessageSetPortraitState set and clear.
constexpr DWORD STATE_INVISIBLE = 0x10;
constexpr DWORD STATE_IMPROVED_INVISIBLE = 0x400000;

// The most entries one colour list takes (its signed 16-bit counter).
constexpr DWORD MAX_COLOR_ENTRIES = 32767;

// Writes a colour list as its byte size and its packed entries.
template <class L> void WriteColorList(CWriteStream& out, const L& list)
{
    // The buffer that Marshal hands back belongs to this function. It starts as NULL because
    // delete[] runs in every case, and delete[] of NULL does nothing. A list of size 0 travels as
    // the bare size.
    BYTE* pEntries = NULL;
    const LONG nSize = list.Marshal(&pEntries);
    out.WriteInt32LE(nSize);
    if (nSize > 0) {
        out.WriteBytes(pEntries, static_cast<DWORD>(nSize));
    }
    delete[] pEntries;
}

// Reads a colour list of entries R into list. A size that is negative, not a whole number of
// entries, of more entries than a list takes or beyond the body, and an entry whose range selector
// is above CColorRange::MAX_RANGE, refuse the message (one log line); the list's own reader then
// never meets what it would refuse.
template <class R, class L> BOOL ReadColorList(CReadStream& in, const char* szClass, L& list)
{
    const LONG nSize = in.ReadInt32LE();
    if (!in.Good()) {
        return Refuse(szClass, "read past the end");
    }
    // The sign is tested before the cast: as a DWORD, -1 would be 4294967295 and could pass for a
    // size. Once this test is passed, the casts below keep the value.
    if (nSize < 0 || static_cast<DWORD>(nSize) % R::SIZE != 0) {
        return Refuse(szClass, "colour list size not a whole number of entries");
    }
    if (static_cast<DWORD>(nSize) / R::SIZE > MAX_COLOR_ENTRIES) {
        return Refuse(szClass, "more colour entries than a list takes");
    }
    const BYTE* pEntries = in.ReadSpan(static_cast<DWORD>(nSize));
    // NULL is an error only when bytes were asked for; an empty list is valid and skips the loop
    // below.
    if (pEntries == NULL && nSize != 0) {
        return Refuse(szClass, "read past the end");
    }
    // Every entry is decoded once just to check its range selector, before the list is touched.
    // The step is the entry size, so the whole-number test above keeps the last read inside the
    // span.
    for (DWORD n = 0; n < static_cast<DWORD>(nSize); n += R::SIZE) {
        R entry;
        entry.Read(pEntries + n);
        if (entry.m_range > CColorRange::MAX_RANGE) {
            return Refuse(szClass, "colour entry with a range selector above 63");
        }
    }
    // The old entries go only now, after all the checks, so a refused list leaves the former
    // contents in place.
    list.ClearAll();
    list.Unmarshal(pEntries, static_cast<DWORD>(nSize));
    return TRUE;
}

} // namespace

// ---- CMessageChangeAnimation ----

void CMessageChangeAnimation::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalFields(m_targetId, pData, dwSize, WriteField(m_nAnimationId));
}

BOOL CMessageChangeAnimation::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalFields("CMessageChangeAnimation", pData, dwSize, m_targetId, ReadField(m_nAnimationId));
}

BOOL CMessageChangeAnimation::Run()
{
    return RunOnCreature(m_targetId, [this](CGameSprite* pSprite) {
        // The equipment comes off while the old animation is still in place and goes back on after
        // the swap. The order of the steps matters: equipment off, marks off the search map, new
        // animation, marks on, equipment on.
        pSprite->UnequipAll(TRUE);
        // Asked once, so that taking the marks off and putting them on go by the same answer.
        const BOOL bInArea = pSprite->GetArea() != NULL;
        // A creature without an animation (or a flying one) has no marks on the search map.
        if (bInArea && pSprite->GetAnimation() != NULL && !pSprite->IsFlying()) {
            pSprite->RemoveFromSearchMap();
        }
        CAnimationBase* pNew = CAnimationBase::Create(
            m_nAnimationId, pSprite->m_baseStats.m_colors, static_cast<WORD>(pSprite->m_nDirection));
        // When Create gives nothing, the creature keeps its old animation. The steps below still
        // run, because they put back the marks and the equipment taken away above.
        if (pNew != NULL) {
            pSprite->SetAnimation(pNew);
        }
        // The animation and flying are asked again, for the answers may differ after the swap: a
        // creature that had no animation had no marks to remove but needs them now.
        if (bInArea && pSprite->GetAnimation() != NULL && !pSprite->IsFlying()) {
            pSprite->AddToSearchMap(PointCell(pSprite->m_pos), pSprite->m_typeAI.m_ea,
                pSprite->GetFootprintSize(), pSprite->m_bStationary, TRUE);
        }
        pSprite->EquipAll(TRUE);
        // The point passed is the creature's present position, so the jump asks for no move to
        // another place.
        pSprite->JumpToPoint(pSprite->m_pos.x, pSprite->m_pos.y, TRUE, TRUE, FALSE);
    });
}

// ---- CMessageSetColors ----

void CMessageSetColors::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalFields(m_targetId, pData, dwSize, [this](CWriteStream& out) {
        // The colours travel as one raw block of COLOR_COUNT bytes with no count in front; both
        // ends rely on the same array size.
        out.WriteBytes(m_colors, sizeof(m_colors));
        out.WriteUint8(m_bApply);
    });
}

BOOL CMessageSetColors::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalFields("CMessageSetColors", pData, dwSize, m_targetId, [this](CReadStream& in) {
        in.ReadBytes(m_colors, sizeof(m_colors));
        m_bApply = in.ReadUint8();
        return TRUE;
    });
}

BOOL CMessageSetColors::Run()
{
    return RunOnCreature(m_targetId, [this](CGameSprite* pSprite) {
        CAnimationBase* pAnimation = pSprite->GetAnimation();
        // The base stats take the new colours in any case, the animation only when m_bApply is not
        // 0. With 0 the shown colours stay until something applies the base ones, as
        // CMessageResetColors does. The index n is both the place in m_colors and the number of
        // the animation's colour range.
        for (BYTE n = 0; n < COLOR_COUNT; n++) {
            pSprite->m_baseStats.m_colors[n] = m_colors[n];
            if (m_bApply != 0 && pAnimation != NULL) {
                pAnimation->SetColorRange(n, m_colors[n]);
            }
        }
    });
}

// ---- CMessageResetColors ----

void CMessageResetColors::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalTargetOnly(m_targetId, pData, dwSize);
}

BOOL CMessageResetColors::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalTargetOnly("CMessageResetColors", pData, dwSize, m_targetId);
}

BOOL CMessageResetColors::Run()
{
    return RunOnCreature(m_targetId, [](CGameSprite* pSprite) {
        CAnimationBase* pAnimation = pSprite->GetAnimation();
        if (pAnimation == NULL) {
            return;
        }
        // Goes back to the colours of the base stats, the same ones that CMessageSetColors writes,
        // and then drops the colour effects laid over them. A creature without an animation has
        // nothing to reset.
        for (BYTE n = 0; n < CMessageSetColors::COLOR_COUNT; n++) {
            pAnimation->SetColorRange(n, pSprite->m_baseStats.m_colors[n]);
        }
        pAnimation->ClearColorEffectsAll();
    });
}

// ---- CMessageColorEffects ----

CMessageColorEffects::CMessageColorEffects(CGameSprite* pSprite, LONG caller, LONG target)
    : CMessage(caller, target)
{
    // The lists come from the derived stats, not the base ones. Without a creature both stay as
    // they were constructed, which is enough for a message that UnmarshalMessage will fill.
    if (pSprite != NULL) {
        m_colorRanges.Set(pSprite->m_derivedStats.m_colorRanges);
        m_colorEffects.Set(pSprite->m_derivedStats.m_colorEffects);
    }
}

CMessageColorEffects::~CMessageColorEffects()
{
    m_colorRanges.ClearAll();
    m_colorEffects.ClearAll();
}

void CMessageColorEffects::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalFields(m_targetId, pData, dwSize, [this](CWriteStream& out) {
        WriteColorList(out, m_colorRanges);
        WriteColorList(out, m_colorEffects);
    });
}

BOOL CMessageColorEffects::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageColorEffects";
    return UnmarshalFields(CLASS, pData, dwSize, m_targetId, [this](CReadStream& in) {
        // The && keeps the order in which MarshalMessage wrote the lists, ranges and then effects,
        // and a refused first list ends the reading before the second.
        return ReadColorList<CColorRange>(in, CLASS, m_colorRanges)
            && ReadColorList<CColorEffect>(in, CLASS, m_colorEffects);
    });
}

BOOL CMessageColorEffects::Run()
{
    return RunOnCreature(m_targetId, [this](CGameSprite* pSprite) {
        m_colorRanges.Apply(pSprite);
        m_colorEffects.Apply(pSprite);
    });
}

// ---- CMessageSetSequence ----

void CMessageSetSequence::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalFields(m_targetId, pData, dwSize, WriteField(m_nSequence));
}

BOOL CMessageSetSequence::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalFields("CMessageSetSequence", pData, dwSize, m_targetId, ReadField(m_nSequence));
}

BOOL CMessageSetSequence::Run()
{
    return RunOnCreature(m_targetId, [this](CGameSprite* pSprite) {
        // CheckWeaponAbility gets the address and may put another sequence in its place. The copy
        // keeps the message's own value as it was sent.
        BYTE nSequence = m_nSequence;
        pSprite->CheckWeaponAbility(&nSequence);
        pSprite->SetSequence(nSequence);
        // The controlling machine tells the others in its next sprite update.
        if (IsControlledHere(pSprite)) {
            pSprite->m_bSpriteUpdatePending = 1;
        }
    });
}

// ---- CMessageSetPortraitState ----

INT CMessageSetPortraitState::OverlayOfKind(BYTE nKind)
{
    // The bound is tested before the table is read. The result -1 means both a kind without an
    // overlay and a kind out of range. Kind 4, for example, gives overlay 0 and kind 7 gives
    // overlay 5, while kinds 0, 2, 3 and 9 give -1.
    return nKind < KIND_COUNT ? OVERLAY_OF_KIND[nKind] : -1;
}

void CMessageSetPortraitState::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalFields(m_targetId, pData, dwSize, [this](CWriteStream& out) {
        out.WriteUint8(m_nKind);
        out.WriteUint8(m_nValue);
    });
}

BOOL CMessageSetPortraitState::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageSetPortraitState";
    return UnmarshalFields(CLASS, pData, dwSize, m_targetId, [this](CReadStream& in) {
        m_nKind = in.ReadUint8();
        m_nValue = in.ReadUint8();
        // Good comes first so that a short body is not reported as a bad kind: after a failed read
        // m_nKind says nothing about what was sent.
        if (in.Good() && m_nKind >= KIND_COUNT) {
            return Refuse(CLASS, "kind outside 0 to 9");
        }
        return TRUE;
    });
}

BOOL CMessageSetPortraitState::Run()
{
    return RunOnCreature(m_targetId, [this](CGameSprite* pSprite) {
        CGameSprite& sprite = *pSprite;
        // Kinds 0, 2, 3 and 9 have fields of their own and return from the switch. The others, 1
        // and 4 to 8, fall out of it to the overlay code below.
        switch (m_nKind) {
        case 0:
            sprite.m_bBlur = m_nValue;
            if (m_nValue != 0) {
                sprite.UpdateFrontPoint();
            }
            return;
        case 2:
        case 9: {
            // Both kinds write the same shimmer flag, which holds whatever value came last, but
            // each has its own bit in the active stats. Switching kind 2 off therefore leaves the
            // bit of kind 9 as it is.
            sprite.m_bInvisibleShimmer = m_nValue;
            const DWORD dwBit = m_nKind == 2 ? STATE_INVISIBLE : STATE_IMPROVED_INVISIBLE;
            if (m_nValue != 0) {
                sprite.GetActiveStats()->m_generalState |= dwBit;
            } else {
                sprite.GetActiveStats()->m_generalState &= ~dwBit;
            }
            return;
        }
        case 3:
            sprite.m_nMirrorImages = m_nValue;
            return;
        default:
            break;
        }
        const INT nOverlay = OverlayOfKind(m_nKind);
        // Keeps -1 from being used as an index. It also covers a message made on this machine with
        // a kind above 9, which never went through the check in UnmarshalMessage.
        if (nOverlay < 0) {
            return;
        }
        CGameSprite::SOverlay& overlay = sprite.m_overlays[nOverlay];
        // Kinds 4 to 6 stop the terrain sound whether the overlay is being switched on or off.
        if (m_nKind >= 4 && m_nKind <= 6) {
            sprite.m_sndTerrain.Stop();
        }
        // An overlay switched on from off starts again; one already on keeps running.
        if (overlay.m_bActive == 0) {
            overlay.m_cell.SetSequence(0);
            overlay.m_cell.SetFrame(0);
        }
        overlay.m_bActive = m_nValue;
    });
}

// ---- CMessageSpecialMode ----

void CMessageSpecialMode::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalFields(m_targetId, pData, dwSize, WriteField(m_bEnter));
}

BOOL CMessageSpecialMode::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalFields("CMessageSpecialMode", pData, dwSize, m_targetId, ReadField(m_bEnter));
}

BOOL CMessageSpecialMode::Run()
{
    // The target plays no part here: the mode belongs to the whole game, so no object is looked up
    // or held.
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return FALSE;
    }
    CGameSave& save = pGame->GetGameSave();
    if (m_bEnter == 0) {
        // Leaving acts only while the special mode is still in force, so a late message does not
        // overwrite a mode set since. The relaxed atomic load gives one whole value of the plain
        // DWORD and orders no other memory access.
        if (std::atomic_ref<DWORD>(save.m_mode).load(std::memory_order_relaxed)
            == CGameSave::INPUT_MODE_SPECIAL) {
            save.SetInputMode(CGameSave::INPUT_MODE_NORMAL);
        }
        return TRUE;
    }
    CScreenWorld* pWorld = g_pTavrelTessel->m_pEngineWorld;
    // Noted before anything changes, for two uses: a popup is dismissed only when the world screen
    // is showing, and the switch to that screen at the end is needed only when it is not.
    const BOOL bWorldActive = pWorld != NULL && g_pTavrelTessel->m_pActiveEngine == pWorld;
    if (bWorldActive) {
        pWorld->DismissPopup();
    }
    save.SetInputMode(CGameSave::INPUT_MODE_SPECIAL);
    if (g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->SetCursor(0, FALSE, -1);
    }
    pGame->SetInteractionState(4);
    if (CGameArea* pArea = pGame->GetVisibleArea()) {
        pArea->m_nScrollState = 0;
    }
    // The switch comes last, so the input mode, cursor and interaction state are already set when
    // the world screen is selected. With no active screen there is nothing to switch from.
    if (!bWorldActive && pWorld != NULL && g_pTavrelTessel->m_pActiveEngine != NULL) {
        g_pTavrelTessel->m_pActiveEngine->SelectEngine(pWorld);
    }
    return TRUE;
}
