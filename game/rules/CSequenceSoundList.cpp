// CSequenceSoundList: one random sound per animation sequence (see the header).
#include "CSequenceSoundList.h"

#include "CGameSprite.h"
#include "CSound.h"
#include "win32/Random.h"

CSequenceSoundList::CSequenceSoundList()
    : CPtrList(10)
    , m_pPicked(nullptr)
    , m_bPlayed(FALSE)
    , m_nChannel(0)
{
}

CSequenceSoundList::~CSequenceSoundList()
{
    ClearAll();
}

void CSequenceSoundList::AddSound(const CResRef& cResRef, INT nKey)
{
    CSequenceSound* pEntry = new CSequenceSound;
    pEntry->m_cResRef = cResRef;
    pEntry->m_nKey = nKey;
    AddTail(pEntry);
}

void CSequenceSoundList::ClearAll()
{
    while (!IsEmpty()) {
        delete static_cast<CSequenceSound*>(RemoveHead());
    }
    m_pPicked = nullptr;
}

void CSequenceSoundList::PickRandom()
{
    m_bPlayed = FALSE;
    m_pPicked = nullptr;
    const LONGLONG nPick = static_cast<LONGLONG>(rand()) * GetCount() / 32768;
    LONGLONG i = 0;
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        // The last entry when the walk ends before k.
        m_pPicked = static_cast<CSequenceSound*>(GetNext(pos));
        if (i == nPick) {
            break;
        }
        i++;
    }
}

BOOL CSequenceSoundList::Play(INT nKey, CGameSprite* pSprite)
{
    if (m_bPlayed) {
        return TRUE;
    }
    if (m_pPicked == nullptr || pSprite == nullptr) {
        return FALSE;
    }
    if (nKey != -1 && m_pPicked->m_nKey != nKey) {
        return FALSE;
    }
    m_nChannel = pSprite->GetSoundChannel();

    CSound cSound;
    cSound.m_cResRef.SetResRef(m_pPicked->m_cResRef, FALSE, TRUE);
    cSound.m_nPitchVariance = PITCH_VARIANCE;
    cSound.m_nVolumeVariance = VOLUME_VARIANCE;
    cSound.SetChannel(m_nChannel, pSprite->m_pArea);
    if (!cSound.m_bLooping) {
        // The local sound goes at the end of this call; its buffer plays on in the mixer.
        cSound.SetFireForget(TRUE);
    }
    cSound.PlayAt(pSprite->m_pos.x, pSprite->m_pos.y, 0, FALSE);
    m_bPlayed = TRUE;
    return TRUE;
}
