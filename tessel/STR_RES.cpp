// STR_RES: the result of a talk-table lookup.
#include "STR_RES.h"

STR_RES::STR_RES()
    : nPitchVariance(0)
    , nVolumeVariance(0)
{
}

STR_RES::~STR_RES() { }

void STR_RES::SetSound(const CResRef& cName)
{
    // Looked up only: the sound is loaded when it is played, not when its text is fetched.
    cSound.m_cResRef.SetResRef(cName, FALSE, FALSE);
}

void STR_RES::ClearSound()
{
    cSound.m_cResRef.SetResRef(CResRef(), FALSE, FALSE);
}

void STR_RES::Clear()
{
    szText.Empty();
    ClearSound();
    nPitchVariance = 0;
    nVolumeVariance = 0;
}
