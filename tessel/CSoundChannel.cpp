// CSoundChannel: a channel of the sound mixer.
#include "CSoundChannel.h"

CSoundChannel::CSoundChannel()
    : m_nType(TYPE_NORMAL)
    , m_nVolume(100)
    , m_nMaxVolume(100)
    , m_nReduction(0)
    , m_bDimmed(0)
    , m_nHoldCount(0)
    , m_bLooping(0)
{
}

CSoundChannel::~CSoundChannel() = default;

void CSoundChannel::SetType(INT nType)
{
    if (nType >= TYPE_NORMAL && nType <= TYPE_INTERRUPT) {
        m_nType = nType;
    }
}

void CSoundChannel::SetVolume(INT nPercent)
{
    if (nPercent >= 0 && nPercent <= 100) {
        // A percentage of the maximum, rounded down: 75 with a maximum of 50 stores 37. A later
        // SetMaxVolume does not rescale the stored value.
        m_nVolume = nPercent * m_nMaxVolume / 100;
    }
    m_nReduction = 0;
}

void CSoundChannel::SetMaxVolume(INT nPercent)
{
    if (nPercent >= 0 && nPercent <= 100) {
        m_nMaxVolume = nPercent;
    }
    m_nReduction = 0;
}

INT CSoundChannel::GetVolume(BOOL bExempt)
{
    // The reduction is rewritten only while dimmed. Afterwards the last one stays, and the mixer's
    // UpdateChannelDimming wears it down step by step.
    if (m_bDimmed) {
        m_nReduction = bExempt ? 0 : DIMMING_REDUCTION;
    }
    const FLOAT fVolume = static_cast<FLOAT>(m_nVolume) * static_cast<FLOAT>(100 - m_nReduction) / 100.0f;
    return static_cast<INT>(fVolume);
}
