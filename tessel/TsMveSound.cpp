// The movie's sound: the sound buffer (opcode 3), audio and silence records (8 and 9) with the
// delta decoding, the ring of recorded write positions, and keeping sound and clock together at
// each start-audio record (4).
//
// Opcode 3: u16 (not used), u16 flags (bit 0 stereo, bit 1 16-bit, bit 2 delta-coded from
//           version 1 on), u16 sample rate, minimum buffer length (u16 in version 0, u32 after).
// Opcode 8: u16 sequence (not used), u16 track mask, u16 length of the decoded sound, data.
// Opcode 9: the same without data: that many bytes of silence.
// Delta-coded data: one s16 start value per channel (left first), which is also the first
// sample, then one byte per sample: the channel's previous value plus the byte's delta, in
// 16-bit unsigned (wrapping) arithmetic; stereo bytes alternate left and right.
#include <algorithm>
#include <array>
#include <vector>

#include "TsMvePlayer.h"

namespace {

// The largest sound buffer the player makes: 16 MiB.
constexpr ULONGLONG MVE_SOUND_MAX = 16u * 1024u * 1024u;

WORD U16(const BYTE* p)
{
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

// Entries 0-127 of the delta table; entry 128 is 1 and entry 256 − i is −(entry i).
const SHORT g_aDeltaLow[128] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
    22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 47, 51, 56, 61,
    66, 72, 79, 86, 94, 102, 112, 122, 133, 145, 158, 173, 189, 206, 225, 245, 267, 292, 318, 348, 379, 414,
    452, 493, 538, 587, 640, 699, 763, 832, 908, 991, 1081, 1180, 1288, 1405, 1534, 1673, 1826, 1993, 2175,
    2373, 2590, 2826, 3084, 3365, 3672, 4008, 4373, 4772, 5208, 5683, 6202, 6767, 7385, 8059, 8794, 9597,
    10472, 11428, 12471, 13609, 14851, 16206, 17685, 19298, 21060, 22981, 25078, 27367, 29864, 32589, -29973,
    -26728, -23186, -19322, -15105, -10503, -5481, -1 };

// The whole table as 16-bit words, so that a sample is one look-up and one wrapping add.
const std::array<WORD, 256> g_aDelta = [] {
    std::array<WORD, 256> a {};
    for (int i = 0; i < 128; i++) {
        a[i] = static_cast<WORD>(g_aDeltaLow[i]);
    }
    a[128] = 1;
    for (int i = 1; i < 128; i++) {
        a[256 - i] = static_cast<WORD>(-static_cast<int>(g_aDeltaLow[i]));
    }
    return a;
}();

// x lies on the circular span of the buffer from a up to, not including, b.
bool InSpan(DWORD x, DWORD a, DWORD b, DWORD nSize)
{
    const ULONGLONG s = nSize;
    return (x + s - a) % s < (b + s - a) % s;
}

void PutSample(BYTE* pOut, size_t nSample, WORD w)
{
    pOut[2 * nSample] = static_cast<BYTE>(w);
    pOut[2 * nSample + 1] = static_cast<BYTE>(w >> 8);
}

} // namespace

void MveSoundDecodeDelta(const BYTE* pData, DWORD nLength, int nChannels, std::vector<BYTE>& aOut)
{
    // The record holds nChannels initial words and one byte per further sample; the caller has
    // checked that it is that long. Only whole samples that fit the output are written.
    const size_t nSamples = std::min<size_t>(nLength / 2u, aOut.size() / 2u);
    BYTE* pOut = aOut.data();
    WORD aValue[2] = { 0, 0 };
    size_t nSample = 0;
    for (int c = 0; c < nChannels && nSample < nSamples; c++, nSample++) {
        aValue[c] = U16(pData + 2 * c);
        PutSample(pOut, nSample, aValue[c]);
    }
    const BYTE* p = pData + 2 * nChannels;
    if (nChannels == 2) {
        // Bytes alternate left and right.
        for (; nSample + 1 < nSamples; nSample += 2, p += 2) {
            aValue[0] = static_cast<WORD>(aValue[0] + g_aDelta[p[0]]);
            aValue[1] = static_cast<WORD>(aValue[1] + g_aDelta[p[1]]);
            PutSample(pOut, nSample, aValue[0]);
            PutSample(pOut, nSample + 1, aValue[1]);
        }
        if (nSample < nSamples) {
            aValue[0] = static_cast<WORD>(aValue[0] + g_aDelta[*p]);
            PutSample(pOut, nSample, aValue[0]);
        }
    } else {
        for (; nSample < nSamples; nSample++, p++) {
            aValue[0] = static_cast<WORD>(aValue[0] + g_aDelta[*p]);
            PutSample(pOut, nSample, aValue[0]);
        }
    }
}

int MveSoundInit(BYTE nVersion, const BYTE* pData, DWORD nData, ULONGLONG nOffset)
{
    MVE_STATE& s = g_mve;
    const DWORD nNeed = nVersion >= 1 ? 10u : 8u;
    if (nData < nNeed) {
        MveLogRefusal(3, nOffset, "the audio set-up record is too short");
        return MVE_ERR_INVALID;
    }
    const WORD nFlags = U16(pData + 2);
    const DWORD nRate = U16(pData + 4);
    const ULONGLONG nMinimum = nVersion >= 1
        ? static_cast<ULONGLONG>(U16(pData + 6)) | (static_cast<ULONGLONG>(U16(pData + 8)) << 16)
        : U16(pData + 6);
    s.bSoundStereo = (nFlags & 1) != 0;
    s.bSound16 = (nFlags & 2) != 0;
    s.bSoundCompressed = nVersion >= 1 && (nFlags & 4) != 0;
    if (s.pDirectSound == nullptr) {
        return MVE_ERR_OK;
    }
    MveClockWait();
    MveSoundRelease();
    const ULONGLONG nBytes = (nMinimum * 3u / 2u) & ~static_cast<ULONGLONG>(3);
    if (nRate == 0 || nBytes < 4 || nBytes > MVE_SOUND_MAX) {
        MveLogRefusal(3, nOffset, "the sound buffer's rate or size is out of range");
        return MVE_ERR_SOUND;
    }
    WAVEFORMATEX wfx = {};
    wfx.wFormatTag = WAVE_FORMAT_PCM;
    wfx.nChannels = static_cast<WORD>(s.bSoundStereo ? 2 : 1);
    wfx.nSamplesPerSec = nRate;
    wfx.wBitsPerSample = static_cast<WORD>(s.bSound16 ? 16 : 8);
    wfx.nBlockAlign = static_cast<WORD>(wfx.nChannels * wfx.wBitsPerSample / 8);
    wfx.nAvgBytesPerSec = nRate * wfx.nBlockAlign;
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY;
    desc.dwBufferBytes = static_cast<DWORD>(nBytes);
    desc.lpwfxFormat = &wfx;
    LPDIRECTSOUNDBUFFER pBuffer = nullptr;
    if (FAILED(s.pDirectSound->CreateSoundBuffer(&desc, &pBuffer, nullptr)) || pBuffer == nullptr) {
        MveLogRefusal(3, nOffset, "the sound buffer cannot be made");
        return MVE_ERR_SOUND;
    }
    pBuffer->SetVolume(s.lVolume);
    pBuffer->SetPan(s.lPan);
    DSBCAPS caps = {};
    caps.dwSize = sizeof(caps);
    if (FAILED(pBuffer->GetCaps(&caps)) || caps.dwBufferBytes == 0) {
        pBuffer->Release();
        MveLogRefusal(3, nOffset, "the sound buffer reports no size");
        return MVE_ERR_SOUND;
    }
    s.pSound = pBuffer;
    s.nSoundBytes = caps.dwBufferBytes;
    s.nSoundWrite = 0;
    s.nSoundRate = wfx.nAvgBytesPerSec;
    s.nRingRead = 0;
    s.nRingWrite = 0;
    s.nLastAudio = 0;
    return MVE_ERR_OK;
}

int MveSoundRecord(BYTE nOpcode, const BYTE* pData, DWORD nData, ULONGLONG nOffset)
{
    MVE_STATE& s = g_mve;
    if (nData < 6) {
        MveLogRefusal(nOpcode, nOffset, "the audio record is too short");
        return MVE_ERR_INVALID;
    }
    if ((U16(pData + 2) & s.nTrackMask) == 0) {
        return MVE_ERR_OK;
    }
    const DWORD nLength = U16(pData + 4);
    const BYTE* pSound = pData + 6;
    const DWORD nAvailable = nData - 6u;
    const int nChannels = s.bSoundStereo ? 2 : 1;
    if (nOpcode == 8) {
        const DWORD nNeed = s.bSoundCompressed ? nLength / 2u + static_cast<DWORD>(nChannels) : nLength;
        if (nAvailable < nNeed) {
            MveLogRefusal(nOpcode, nOffset, "the audio record is shorter than its sound");
            return MVE_ERR_INVALID;
        }
    }
    // No buffer, a full ring, a record longer than the buffer or a lock that fails: the record
    // is not written and takes no ring entry.
    if (s.pSound == nullptr || nLength == 0 || nLength > s.nSoundBytes
        || (s.nRingWrite + 1) % MVE_RING_SIZE == s.nRingRead) {
        return MVE_ERR_OK;
    }
    std::vector<BYTE> aOut(nLength, 0);
    if (nOpcode == 9) {
        std::fill(aOut.begin(), aOut.end(), static_cast<BYTE>(s.bSound16 ? 0x00 : 0x80));
    } else if (s.bSoundCompressed) {
        MveSoundDecodeDelta(pSound, nLength, nChannels, aOut);
    } else {
        std::copy(pSound, pSound + nLength, aOut.begin());
    }
    LPVOID p1 = nullptr;
    LPVOID p2 = nullptr;
    DWORD n1 = 0;
    DWORD n2 = 0;
    if (FAILED(s.pSound->Lock(s.nSoundWrite, nLength, &p1, &n1, &p2, &n2, 0))) {
        MveLogRefusal(nOpcode, nOffset, "the sound buffer cannot be locked");
        return MVE_ERR_OK;
    }
    const DWORD nFirst = p1 != nullptr ? std::min(n1, nLength) : 0u;
    if (nFirst > 0) {
        std::copy(aOut.begin(), aOut.begin() + nFirst, static_cast<BYTE*>(p1));
    }
    const DWORD nSecond = p2 != nullptr ? std::min(n2, nLength - nFirst) : 0u;
    if (nSecond > 0) {
        std::copy(aOut.begin() + nFirst, aOut.begin() + nFirst + nSecond, static_cast<BYTE*>(p2));
    }
    s.pSound->Unlock(p1, n1, p2, n2);
    s.aRing[s.nRingWrite] = s.nSoundWrite;
    s.nRingWrite = (s.nRingWrite + 1) % MVE_RING_SIZE;
    s.nSoundWrite = static_cast<DWORD>((static_cast<ULONGLONG>(s.nSoundWrite) + nLength) % s.nSoundBytes);
    s.nLastAudio = nLength;
    return MVE_ERR_OK;
}

void MveSoundStart()
{
    MVE_STATE& s = g_mve;
    if (s.pSound == nullptr) {
        return;
    }
    const DWORD S = s.nSoundBytes;
    const DWORD W = s.nSoundWrite;
    const DWORD L = s.nLastAudio % S;
    const DWORD E = s.aRing[s.nRingRead];
    DWORD dwStatus = 0;
    DWORD P = 0;
    DWORD dwWriteCursor = 0;
    auto readCursors = [&] {
        return SUCCEEDED(s.pSound->GetStatus(&dwStatus))
            && SUCCEEDED(s.pSound->GetCurrentPosition(&P, &dwWriteCursor)) && P < S;
    };
    if (!readCursors()) {
        return;
    }
    // (a) The sound is ahead: wait until it has reached the record before this one. The wait is
    // bounded by twice the buffer's length in time (at most 10 s), for a device whose cursor
    // stands still.
    const ULONGLONG nBufferTime = s.nSoundRate != 0 ? static_cast<ULONGLONG>(S) * 1000000u / s.nSoundRate : 0;
    const ULONGLONG nGiveUp = MveNow() + std::min<ULONGLONG>(2u * nBufferTime + 1000000u, 10000000u);
    BOOL bWaited = FALSE;
    while ((dwStatus & DSBSTATUS_PLAYING) != 0 && InSpan((E + S - L) % S, P, W, S)) {
        if (MveNow() >= nGiveUp) {
            break;
        }
        MveClockSpin();
        bWaited = TRUE;
        if (!readCursors()) {
            return;
        }
    }
    if (bWaited) {
        MveClockRestart(s.nPeriod + s.nPeriod / 4u);
    }
    BOOL bPlaying = (dwStatus & DSBSTATUS_PLAYING) != 0;
    // (b) The sound fell behind (the play cursor ran past what was written): stop it.
    if (bPlaying) {
        const DWORD F = S - (W + S - P) % S;
        const DWORD h = F <= 2 ? F - 1 : S / 2;
        if (!InSpan((E + L) % S, (P + S - h % S) % S, W, S)) {
            s.pSound->Stop();
            bPlaying = FALSE;
        }
    }
    // (c) Not playing and the next record is ahead of the cursor: play from it.
    if (!bPlaying && InSpan(E, P, W, S)) {
        s.pSound->SetCurrentPosition(E);
        s.pSound->Play(0, 0, DSBPLAY_LOOPING);
        MveClockRestart(s.nPeriod);
    }
    // (d)
    if (s.nRingRead != s.nRingWrite) {
        s.nRingRead = (s.nRingRead + 1) % MVE_RING_SIZE;
    }
}

void MveSoundPause()
{
    if (g_mve.pSound != nullptr && !g_mve.bPaused) {
        g_mve.pSound->Stop();
    }
    g_mve.bPaused = TRUE;
}

void MveSoundRelease()
{
    if (g_mve.pSound != nullptr) {
        g_mve.pSound->Stop();
        g_mve.pSound->Release();
        g_mve.pSound = nullptr;
    }
    g_mve.nSoundBytes = 0;
    g_mve.nSoundWrite = 0;
    g_mve.nRingRead = 0;
    g_mve.nRingWrite = 0;
    g_mve.nLastAudio = 0;
}
