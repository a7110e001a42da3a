// CSoundChannel: one channel of the sound mixer: its type, its volume, its dimming and, for a
// queue channel, the sounds waiting their turn.
//
// Owned by the mixer (CSoundMixer::m_aChannels). The dimming state and the queue are used only
// under the mixer's sound lock (m_csSounds); the game sets types and volumes through the records.
#pragma once

#include "PlTypes.h"
#include "afx/CObject.h"
#include "afx/CPtrList.h"

class CSoundChannel : public CObject {
public:
    // Channel types.
    static constexpr INT TYPE_NORMAL = 0;
    static constexpr INT TYPE_QUEUE = 1; // the channel's sounds play one after another
    static constexpr INT TYPE_EXCLUSIVE = 2; // a new sound does not start while one plays
    static constexpr INT TYPE_INTERRUPT = 3; // a new sound removes the channel's sounds first
    // The reduction while dimmed, percent.
    static constexpr INT DIMMING_REDUCTION = 25;

    // Type 0, volume and maximum volume 100, no reduction, not dimmed, empty queue.
    CSoundChannel();
    ~CSoundChannel() override;

    // Accepts 0-3 only (anything else keeps the type).
    void SetType(INT nType);
    INT GetType() const { return m_nType; }
    // 0 ≤ nPercent ≤ 100: volume = nPercent × maximum / 100. The reduction goes back to 0 in any
    // case.
    void SetVolume(INT nPercent);
    // 0-100 only; the reduction goes back to 0 in any case.
    void SetMaxVolume(INT nPercent);
    // The volume after the reduction (single precision, truncated). While dimmed the reduction
    // becomes 0 for an exempt sound (one that holds a dimming request) and 25 for any other; not
    // dimmed, the current reduction stands.
    INT GetVolume(BOOL bExempt);

    INT m_nType;
    INT m_nVolume; // effective volume, percent
    INT m_nMaxVolume; // scale of SetVolume
    INT m_nReduction; // dimming reduction, percent
    CPtrList m_lQueue; // CSound* waiting on a queue channel (not owned), first = playing
    BYTE m_bDimmed;
    // The channel's hold: the updates it stays held for (0 none), counted down by the world tick
    // (CSoundMixer::UpdateChannelTimers) while the channel does not loop. Both under the mixer's
    // m_csSounds.
    INT m_nHoldCount;
    BYTE m_bLooping;
};
