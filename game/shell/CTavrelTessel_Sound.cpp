// CTavrelTessel: the sound, music, movie, loading-progress and disc-prompt hooks.
#include "CTavrelTessel.h"

#include "COmnGame.h"

void CTavrelTessel::UpdateProgressBar(BYTE bActive, LONG nStatusA, LONG nActionProgress, LONG nActionTarget,
    BYTE bStatusA, LONG nStatusB, BYTE bStatusB, LONG nStatusC, BYTE bWaiting, BYTE bStatusC, LONG nWaitNumber)
{
    CTessel::UpdateProgressBar(bActive, nStatusA, nActionProgress, nActionTarget, bStatusA, nStatusB, bStatusB,
        nStatusC, bWaiting, bStatusC, nWaitNumber);
}
void CTavrelTessel::RestoreProgressBar(BOOL bRestore) { CTessel::RestoreProgressBar(bRestore); }
void CTavrelTessel::DrawDiscSwapPrompt(BYTE bShow, BYTE bDraw, BYTE nDisc, CString sDrive, BYTE bPresent)
{
    CTessel::DrawDiscSwapPrompt(bShow, bDraw, nDisc, sDrive, bPresent);
}
void CTavrelTessel::RestoreDiscSwapPrompt(BOOL bRestore) { CTessel::RestoreDiscSwapPrompt(bRestore); }
BYTE CTavrelTessel::GetNumSoundChannels() { return 21; }
LONG CTavrelTessel::GetSoundAttenuation() { return CTessel::GetSoundAttenuation(); }
void CTavrelTessel::ApplyVolumeSettings() { CTessel::ApplyVolumeSettings(); }

void CTavrelTessel::GetDiscPromptTexts(CString& sLine1, CString& sBefore, CString& sAfter)
{
    sLine1 = "Please insert the disc that holds the game's data.";
    sBefore = "Disc ";
    sAfter = "is needed.";
}

void CTavrelTessel::LoadSongList() { CTessel::LoadSongList(); }
BOOL CTavrelTessel::CheckSoundEnvironment(int nEnvironment) { return CTessel::CheckSoundEnvironment(nEnvironment); }
int CTavrelTessel::GetSoundEnvironment() { return CTessel::GetSoundEnvironment(); }

BOOL CTavrelTessel::GetSoundEnvironmentParams(CString sArea, INT* pnEnvironment, FLOAT* pfVolume,
    FLOAT* pfDecayTime, FLOAT* pfDamping, FLOAT* pfReverbMix)
{
    // The rule tables answer it; before the game object exists no area has a reverb.
    if (m_pObjectGame == NULL) {
        return FALSE;
    }
    return m_pObjectGame->m_ruleTables.GetSoundEnvironment(
        sArea, pnEnvironment, pfDamping, pfDecayTime, pfVolume, pfReverbMix);
}

BYTE CTavrelTessel::QuerySoundChannelFlag() { return CTessel::QuerySoundChannelFlag(); }
