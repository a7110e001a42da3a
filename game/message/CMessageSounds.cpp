// The sound and text messages: CMessagePlaySound, CMessagePlaySoundSet, CMessagePlaySoundSetLine,
// CMessageDisplayText, CMessageDisplayTextRef and CMessageDisplayFeedbackRef. The two sound-set
// classes need their creature both ways; the others are sent with the null reference for a target
// that is gone and run without one on a machine that does not know it (a sound then plays without
// position, a line without floating text or sound). Talk-table references are looked up in this
// machine's own talk table.
#include "CMessageDisplayFeedbackRef.h"
#include "CMessageDisplayText.h"
#include "CMessageDisplayTextRef.h"
#include "CMessagePlaySound.h"
#include "CMessagePlaySoundSet.h"
#include "CMessagePlaySoundSetLine.h"

#include "CAnimationBase.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSave.h"
#include "CGameSprite.h"
#include "CGameText.h"
#include "CMessageWire.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CSound.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "MessageFamilyWire.h"

using namespace MessageFamilyWire;

namespace {

// The sound of a text that has no position: channel 6.
constexpr INT TEXT_SOUND_CHANNEL = 6;
// The sounds that play at an object, and those whose object cannot be reached: channel 14.
constexpr INT OBJECT_SOUND_CHANNEL = 14;
// No sound for the line.
constexpr INT NO_SOUND = -1;
// A floating line: 30 ticks a line, 15 to fade.
constexpr BYTE FLOAT_TICKS_PER_LINE = 30;
constexpr BYTE FLOAT_FADE_TICKS = 15;
// Name references -2 to -7: the party member in character slot 0 to 5.
constexpr LONG FIRST_SLOT_NAME = -2;
constexpr LONG LAST_SLOT_NAME = -7;

// The fields after the target reference that the two reference classes share.
struct STextRefFields {
    STRREF strName;
    STRREF strText;
    COLORREF rgbName;
    COLORREF rgbText;
    LONG nMarker;
    BYTE nOption;
    BYTE bFloat;
};

void WriteTextRef(CWriteStream& out, const STextRefFields& f)
{
    out.WriteUint32LE(f.strName);
    out.WriteUint32LE(f.strText);
    out.WriteUint32LE(f.rgbName);
    out.WriteUint32LE(f.rgbText);
    out.WriteInt32LE(f.nMarker);
    out.WriteUint8(f.nOption);
    out.WriteUint8(f.bFloat);
}

// Reads the same fields into the message (either reference class).
template <class T> void ReadTextRef(CReadStream& in, T& message)
{
    message.m_strName = in.ReadUint32LE();
    message.m_strText = in.ReadUint32LE();
    message.m_rgbNameColor = in.ReadUint32LE();
    message.m_rgbTextColor = in.ReadUint32LE();
    message.m_nMarker = in.ReadInt32LE();
    message.m_bMessageWindow = in.ReadUint8();
    message.m_bFloatingText = in.ReadUint8();
}

// The name of a reference: the party member's own name for -2 to -7 (empty when that slot's
// creature cannot be reached), otherwise the talk table's text (-1: none).
CString FetchName(STRREF strName)
{
    const LONG nRef = static_cast<LONG>(strName);
    if (nRef <= FIRST_SLOT_NAME && nRef >= LAST_SLOT_NAME) {
        CString sName;
        COmnGame* pGame = Game();
        const LONG id = pGame != NULL ? pGame->GetCharacterSlot(FIRST_SLOT_NAME - nRef) : -1;
        CGameObject* pObject = NULL;
        if (id != CGameObjectArray::INVALID_INDEX && GetShare(id, &pObject)) {
            if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
                sName = static_cast<CGameSprite*>(pObject)->GetName();
            }
            ReleaseShare(id);
        }
        return sName;
    }
    STR_RES name;
    if (g_pTavrelTessel != NULL) {
        g_pTavrelTessel->m_cTlkTable.Fetch(strName, name);
    }
    return name.szText;
}

// The text's sound, in the target's area: at the target's position when bPositioned, otherwise
// without one. Nothing when the target cannot be reached or the text has no sound.
void PlayTextSound(LONG targetId, STR_RES& text, INT nChannel, BOOL bPositioned)
{
    if (text.GetSoundName().IsEmpty()) {
        return;
    }
    CGameObject* pTarget = NULL;
    if (!GetShare(targetId, &pTarget)) {
        return;
    }
    if (!text.cSound.m_bLooping) {
        text.cSound.SetFireForget(TRUE);
    }
    text.cSound.SetChannel(nChannel, pTarget->GetArea());
    const CPoint pos = pTarget->m_pos;
    ReleaseShare(targetId);
    if (bPositioned) {
        text.cSound.PlayAt(pos.x, pos.y, 0, FALSE);
    } else {
        text.cSound.Play(FALSE);
    }
}

// Whether this machine's player conducts a conversation (input mode 0x502).
BOOL ConductsDialog()
{
    COmnGame* pGame = Game();
    return pGame != NULL && pGame->GetGameSave().m_mode == CGameSave::INPUT_MODE_DIALOG;
}

// The line in the message window: while this machine conducts a conversation only when
// bAlwaysShow, and a floating line only with "Duplicate Floating Text".
void ShowInWindow(const CString& sName, const CString& sText, COLORREF rgbName, COLORREF rgbText,
    LONG nMarker, BYTE nOption, BOOL bFloat, BOOL bAlwaysShow)
{
    COmnGame* pGame = Game();
    CScreenWorld* pWorld = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetScreenWorld() : NULL;
    if (pGame == NULL || pWorld == NULL) {
        return;
    }
    if (!bAlwaysShow && ConductsDialog()) {
        return;
    }
    if (bFloat && pGame->m_cOptions.m_bDuplicateFloatingText == 0) {
        return;
    }
    pWorld->DisplayTextColored(sName, sText, rgbName, rgbText, nMarker, nOption);
}

// The line floats over the creature target: its floating text takes the line while it still
// stands in the creature's area, otherwise a new one is made there and kept by the creature.
void FloatOver(LONG targetId, const CString& sText)
{
    CGameObject* pObject = NULL;
    if (!GetDeny(targetId, &pObject)) {
        return;
    }
    if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE && pObject->GetArea() != NULL) {
        CGameSprite* pSprite = static_cast<CGameSprite*>(pObject);
        LONG nHeight = pSprite->m_posZ;
        if (pSprite->GetAnimation() != NULL) {
            RECT frame {};
            POINT center {};
            pSprite->GetAnimation()->GetCurrentCenter(frame, center, pSprite->m_posZ);
            nHeight += center.y;
        }
        BOOL bRenewed = FALSE;
        const LONG idText = pSprite->m_lFloatingTextId;
        CGameObject* pHeld = NULL;
        if (idText != CGameObjectArray::INVALID_INDEX && GetDeny(idText, &pHeld)) {
            CGameText* pText = dynamic_cast<CGameText*>(pHeld);
            if (pText != NULL && pText->GetArea() == pSprite->GetArea()) {
                pText->SetText(pSprite->m_pos, nHeight, FLOAT_TICKS_PER_LINE, FLOAT_FADE_TICKS, sText);
                bRenewed = TRUE;
            }
            ReleaseDeny(idText);
        }
        if (!bRenewed) {
            CGameText* pNew = CGameText::CreateText(
                pSprite->GetArea(), pSprite->m_pos, nHeight, FLOAT_TICKS_PER_LINE, FLOAT_FADE_TICKS, sText);
            pSprite->m_lFloatingTextId = pNew != NULL ? pNew->m_id : CGameObjectArray::INVALID_INDEX;
        }
    }
    ReleaseDeny(targetId);
}

// A line given by references: the name and the text fetched here, the text's sound on nChannel
// (NO_SOUND: none) in the target's area, at its position when bPositioned, then the message window
// and the floating text.
void ShowTextRef(LONG targetId, const STextRefFields& f, BOOL bAlwaysShow, INT nChannel, BOOL bPositioned)
{
    const CString sName = FetchName(f.strName);
    STR_RES text;
    if (g_pTavrelTessel != NULL) {
        g_pTavrelTessel->m_cTlkTable.Fetch(f.strText, text);
    }
    if (nChannel != NO_SOUND) {
        PlayTextSound(targetId, text, nChannel, bPositioned);
    }
    ShowInWindow(sName, text.szText, f.rgbName, f.rgbText, f.nMarker, f.nOption, f.bFloat, bAlwaysShow);
    if (f.bFloat) {
        FloatOver(targetId, text.szText);
    }
}

} // namespace

// ---- CMessagePlaySound ----

void CMessagePlaySound::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    CMessageWire::WriteTarget(out, m_targetId, FALSE);
    CMessageWire::WriteResRefText(out, m_sound);
    out.WriteUint8(m_nChannel);
    out.WriteUint8(m_nFlag);
    Emit(out, pData, dwSize);
}

BOOL CMessagePlaySound::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessagePlaySound";
    CReadStream in(pData, dwSize);
    if (!ReadOptionalTarget(in, CLASS, m_targetId) || !ReadName(in, CLASS, m_sound)) {
        return FALSE;
    }
    m_nChannel = in.ReadUint8();
    m_nFlag = in.ReadUint8();
    return Finish(in, CLASS);
}

BOOL CMessagePlaySound::Run()
{
    CSound sound;
    sound.m_cResRef.SetResRef(m_sound, TRUE, FALSE);
    if (!sound.m_bLooping) {
        sound.SetFireForget(TRUE);
    }
    CGameObject* pTarget = NULL;
    if (m_targetId == CGameObjectArray::INVALID_INDEX || !GetShare(m_targetId, &pTarget)) {
        COmnGame* pGame = Game();
        sound.SetChannel(OBJECT_SOUND_CHANNEL, pGame != NULL ? pGame->GetVisibleArea() : NULL);
        sound.Play(FALSE);
        return FALSE;
    }
    sound.SetChannel(m_nChannel, pTarget->GetArea());
    const CPoint pos = pTarget->m_pos;
    ReleaseShare(m_targetId);
    sound.PlayAt(pos.x, pos.y, 0, FALSE);
    return TRUE;
}

// ---- CMessagePlaySoundSet ----

void CMessagePlaySoundSet::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    if (WriteTarget(out, m_targetId)) {
        out.WriteUint8(m_nSoundType);
        out.WriteUint8(m_nFlag1 == 1 ? 1 : 0);
        out.WriteUint8(m_nFlag2 == 1 ? 1 : 0);
        Emit(out, pData, dwSize);
    }
}

BOOL CMessagePlaySoundSet::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessagePlaySoundSet";
    CReadStream in(pData, dwSize);
    if (!ReadTarget(in, CLASS, m_targetId)) {
        return FALSE;
    }
    m_nSoundType = in.ReadUint8();
    m_nFlag1 = in.ReadUint8() == 1;
    m_nFlag2 = in.ReadUint8() == 1;
    if (!Finish(in, CLASS)) {
        return FALSE;
    }
    if (m_nSoundType < FIRST_TYPE || m_nSoundType > LAST_TYPE) {
        return Refuse(CLASS, "sound-set type outside 1 to 44");
    }
    return TRUE;
}

BOOL CMessagePlaySoundSet::Run()
{
    return RunOnCreature(m_targetId,
        [this](CGameSprite* pSprite) { pSprite->PlaySoundSet(m_nSoundType, m_nFlag1, m_nFlag2, FALSE); });
}

// ---- CMessagePlaySoundSetLine ----

void CMessagePlaySoundSetLine::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    if (WriteTarget(out, m_targetId)) {
        out.WriteInt32LE(m_nLine);
        out.WriteUint8(m_bFlag);
        Emit(out, pData, dwSize);
    }
}

BOOL CMessagePlaySoundSetLine::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessagePlaySoundSetLine";
    CReadStream in(pData, dwSize);
    if (!ReadTarget(in, CLASS, m_targetId)) {
        return FALSE;
    }
    m_nLine = in.ReadInt32LE();
    m_bFlag = in.ReadUint8();
    return Finish(in, CLASS);
}

BOOL CMessagePlaySoundSetLine::Run()
{
    return RunOnCreature(
        m_targetId, [this](CGameSprite* pSprite) { pSprite->PlaySoundSetLine(m_nLine, m_bFlag); });
}

// ---- CMessageDisplayText ----

void CMessageDisplayText::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    CMessageWire::WriteTarget(out, m_targetId, FALSE);
    CMessageWire::WriteText16(out, m_sName);
    CMessageWire::WriteText16(out, m_sText);
    out.WriteUint32LE(m_rgbNameColor);
    out.WriteUint32LE(m_rgbTextColor);
    out.WriteInt32LE(m_nMarker);
    out.WriteUint8(m_bMessageWindow);
    out.WriteUint8(m_bFloatingText);
    out.WriteUint8(m_bShowInMode502);
    Emit(out, pData, dwSize);
}

BOOL CMessageDisplayText::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageDisplayText";
    CReadStream in(pData, dwSize);
    if (!ReadOptionalTarget(in, CLASS, m_targetId)) {
        return FALSE;
    }
    if (!CMessageWire::ReadText16(in, m_sName) || !CMessageWire::ReadText16(in, m_sText)) {
        return Refuse(CLASS, in.Good() ? "negative text length" : "read past the end");
    }
    m_rgbNameColor = in.ReadUint32LE();
    m_rgbTextColor = in.ReadUint32LE();
    m_nMarker = in.ReadInt32LE();
    m_bMessageWindow = in.ReadUint8();
    m_bFloatingText = in.ReadUint8();
    m_bShowInMode502 = in.ReadUint8();
    return Finish(in, CLASS);
}

BOOL CMessageDisplayText::Run()
{
    ShowInWindow(m_sName, m_sText, m_rgbNameColor, m_rgbTextColor, m_nMarker, m_bMessageWindow,
        m_bFloatingText, m_bShowInMode502);
    if (m_bFloatingText) {
        FloatOver(m_targetId, m_sText);
    }
    return TRUE;
}

// ---- CMessageDisplayTextRef ----

void CMessageDisplayTextRef::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    CMessageWire::WriteTarget(out, m_targetId, FALSE);
    WriteTextRef(out,
        { m_strName, m_strText, m_rgbNameColor, m_rgbTextColor, m_nMarker, m_bMessageWindow,
            m_bFloatingText });
    // The sound flag goes before the always-show flag.
    out.WriteUint8(m_bPlaySound);
    out.WriteUint8(m_bShowInMode502);
    Emit(out, pData, dwSize);
}

BOOL CMessageDisplayTextRef::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageDisplayTextRef";
    CReadStream in(pData, dwSize);
    if (!ReadOptionalTarget(in, CLASS, m_targetId)) {
        return FALSE;
    }
    ReadTextRef(in, *this);
    m_bPlaySound = in.ReadUint8();
    m_bShowInMode502 = in.ReadUint8();
    return Finish(in, CLASS);
}

BOOL CMessageDisplayTextRef::Run()
{
    ShowTextRef(m_targetId,
        { m_strName, m_strText, m_rgbNameColor, m_rgbTextColor, m_nMarker, m_bMessageWindow,
            m_bFloatingText },
        m_bShowInMode502, m_bPlaySound ? TEXT_SOUND_CHANNEL : NO_SOUND, FALSE);
    return TRUE;
}

// ---- CMessageDisplayFeedbackRef ----

void CMessageDisplayFeedbackRef::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    CMessageWire::WriteTarget(out, m_targetId, FALSE);
    WriteTextRef(out,
        { m_strName, m_strText, m_rgbNameColor, m_rgbTextColor, m_nMarker, m_bMessageWindow,
            m_bFloatingText });
    Emit(out, pData, dwSize);
}

BOOL CMessageDisplayFeedbackRef::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageDisplayFeedbackRef";
    CReadStream in(pData, dwSize);
    if (!ReadOptionalTarget(in, CLASS, m_targetId)) {
        return FALSE;
    }
    ReadTextRef(in, *this);
    return Finish(in, CLASS);
}

BOOL CMessageDisplayFeedbackRef::Run()
{
    ShowTextRef(m_targetId,
        { m_strName, m_strText, m_rgbNameColor, m_rgbTextColor, m_nMarker, m_bMessageWindow,
            m_bFloatingText },
        FALSE, OBJECT_SOUND_CHANNEL, TRUE);
    return TRUE;
}
