// Any bytes as a movie: the frame reader runs to its end, then the player for at most 2,000 steps
// on a 640×480 screen with a 5-6-5 pixel-format block, the fake sound device and the test clock.
// What must hold: no crash, hang or access outside memory; every show-frame rectangle lies
// inside the buffer handed out (the callback reads each of its bytes); every palette call names
// entries inside the table; after the release nothing the player allocated is left.
//
// Input: the movie file; its last byte picks the settings: bit 0 the screen's bytes per pixel
// (3 or 4), bits 1-2 the option value (0, 1, 4 or 5), bit 3 the screen's true-colour flag, bit 4
// whether a sound object is given.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds made by MveBuilder
// (small movies with every kind of record) and by the movie writer (the named scenes at 64 × 64),
// and broken copies of them.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "FakeDirectSound.h"
#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "MveBuilder.h"
#include "MveScenes.h"
#include "TsMve.h"
#include "TsMveTestHooks.h"

#define MVE_CHECK(b) ((b) ? (void)0 : (fprintf(stderr, "check failed at line %d\n", __LINE__), Check(false)))

namespace {

struct Input {
    const BYTE* p;
    size_t n;
    size_t nPos;
};

BOOL ReadInput(void* hFile, void* pBuffer, DWORD nBytes)
{
    Input* pIn = static_cast<Input*>(hFile);
    if (pIn->n - pIn->nPos < nBytes) {
        pIn->nPos = pIn->n;
        return FALSE;
    }
    std::memcpy(pBuffer, pIn->p + pIn->nPos, nBytes);
    pIn->nPos += nBytes;
    return TRUE;
}

std::map<void*, DWORD> g_live;
void* CountedAlloc(DWORD nBytes)
{
    void* p = std::malloc(nBytes != 0 ? nBytes : 1);
    g_live[p] = nBytes;
    return p;
}
void CountedFree(void* p)
{
    MVE_CHECK(g_live.erase(p) == 1);
    std::free(p);
}

volatile BYTE g_nSink = 0;
void ShowFrame(BYTE* pBuffer, int nPitch, int nHeight, int sx, int sy, int sw, int sh, int dx, int dy, BOOL)
{
    MVE_CHECK(nPitch > 0 && nHeight > 0 && sx >= 0 && sy >= 0 && sw >= 0 && sh >= 0 && dx >= 0 && dy >= 0);
    MVE_CHECK(sx + sw <= nPitch && sy + sh <= nHeight);
    BYTE n = 0;
    for (int r = 0; r < sh; r++) {
        const BYTE* pRow = pBuffer + static_cast<size_t>(sy + r) * static_cast<size_t>(nPitch) + sx;
        for (int c = 0; c < sw; c++) {
            n ^= pRow[c];
        }
    }
    g_nSink = n;
}

void Palette(const BYTE* pPalette, int nFirst, int nCount)
{
    MVE_CHECK(nFirst >= 0 && nCount >= 0 && nFirst + nCount <= 256);
    if (nCount > 0) {
        g_nSink = pPalette[3 * (nFirst + nCount) - 1];
    }
}

int ReaderRecord(BYTE, BYTE, const BYTE* pData, DWORD nLength)
{
    if (nLength > 0) {
        g_nSink = pData[nLength - 1];
    }
    return 0;
}

// A 16-bit RGB block with 5-6-5 masks.
const BYTE PIXEL_FORMAT_565[32] = { 32, 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0x00, 0xF8, 0, 0,
    0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0, 0, 0, 0, 0 };

void AddSeeds(const std::string& sCorpus)
{
    auto save = [&](const std::string& sName, std::vector<BYTE> a, BYTE nSettings) {
        a.push_back(nSettings);
        WriteFuzzSeed(sCorpus, sName, a);
    };
    MveBuilder m8;
    m8.Timer(8333, 8)
        .AudioSetup(1, 7, 22050, 23520)
        .VideoBuffers(8, 8)
        .Gradient(0, 4, 8, 32, 2, 4)
        .EndChunk();
    for (int k = 0; k < 4; k++) {
        m8.Audio(1, { 0x10, 0, 0x20, 0, 1, 2, 3, 4 }, 12).Silence(2, 8).StartAudio();
        m8.Palette(static_cast<WORD>(k), 2, { 1, 2, 3, 4, 5, 6 })
            .PaletteMasked({ 0x05 }, { 7, 8, 9, 10, 11, 12 });
        m8.Map({ 0xE1, 0x1E, 0xEE, 0x06 }).Video(17, 3, 0, 0, 2, 2, 1, { 1, 2, 3, 4, 5 });
        m8.ShowFrame(static_cast<WORD>(k), 4).EndChunk();
    }
    save("m8", m8.EndMovie().Bytes(), 0x10);
    MveBuilder m16;
    m16.Timer(8333, 8).AudioSetup(0, 0, 11025, 3000).VideoBuffers(4, 4, 1, 1).EndChunk();
    for (int k = 0; k < 3; k++) {
        m16.Audio(1, std::vector<BYTE>(735, 0x90)).Silence(1, 735).StartAudio();
        m16.Map({ 0xEE, 0x2E })
            .Video(17, 3, 0, 0, 2, 2, 0, { 4, 0, 0xFF, 0x7F, 0, 0xFF, 0x7F })
            .ShowFrame()
            .EndChunk();
    }
    save("m16", m16.EndMovie().Bytes(), 0x18);
    MveBuilder old;
    old.Timer(100, 8).VideoBuffers(2, 2, 2, 0, 1).EndChunk();
    old.Video(6, 0, 0, 0, 2, 2, 1, MveBuilder::Words({ 0, 0x3FFF, 0xC000, 0x8000 }))
        .ShowFrame(0, 0, 0)
        .EndChunk();
    old.SkipMap(MveBuilder::Words({ 0xA000, 0xA000 })).Map(MveBuilder::Words({ 0, 0 }));
    old.Video(16, 0, 0, 0, 2, 2, 0, std::vector<BYTE>(128, 3)).ShowFrame().EndChunk();
    save("old", old.EndMovie().Bytes(), 0x02);
    MveBuilder mode;
    mode.Timer(1, 1)
        .Mode(3)
        .VideoBuffers(3, 1)
        .Record(200, 0, { 1, 2, 3 })
        .ShowFrame(250, 10, 1, 1)
        .EndChunk();
    save("mode", mode.EndMovie().Bytes(), 0x05);
    std::vector<BYTE> aCut = m8.Bytes();
    aCut.resize(aCut.size() / 2);
    save("m8cut", aCut, 0x16);

    // The named scenes as the writer makes them, with the settings they play under, and broken
    // copies: cut in half, without the empty chunk header at the end, a chunk length past the file,
    // and a byte changed in the middle of the frame data.
    struct Named {
        const char* szName;
        BYTE nSettings;
    };
    for (const Named& named : { Named { "M8", 0x10 }, Named { "M16", 0x18 }, Named { "MHALF", 0x12 },
             Named { "MOLD", 0x10 }, Named { "MOLD2", 0x00 } }) {
        SMveSceneMovie scene;
        std::string sError;
        if (!MveMakeSmall(named.szName, scene, sError)) {
            fprintf(stderr, "seed %s not made: %s\n", named.szName, sError.c_str());
            continue;
        }
        std::string sName = named.szName;
        for (char& c : sName) {
            c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        }
        const std::vector<BYTE>& aFile = scene.aFile;
        save("scene-" + sName, aFile, named.nSettings);
        std::vector<BYTE> aBroken(aFile.begin(), aFile.begin() + static_cast<long>(aFile.size() / 2));
        save("scene-" + sName + "-half", aBroken, named.nSettings);
        aBroken.assign(aFile.begin(), aFile.end() - 4);
        save("scene-" + sName + "-nolast", aBroken, named.nSettings);
        aBroken = aFile;
        if (aBroken.size() > 32) {
            // The second chunk's length (the first chunk header is at 26).
            const size_t nSecond = 30u + (aBroken[26] | aBroken[27] << 8);
            if (nSecond + 2 <= aBroken.size()) {
                aBroken[nSecond] = 0xFF;
                aBroken[nSecond + 1] = 0xFF;
            }
            save("scene-" + sName + "-chunklen", aBroken, named.nSettings);
            aBroken = aFile;
            aBroken[aBroken.size() * 2 / 3] ^= 0x5A;
            save("scene-" + sName + "-flip", aBroken, named.nSettings);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pnArgs, char*** pppArgs)
{
    AddSeeds(FuzzCorpusFolder(*pnArgs, *pppArgs));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1) {
        return 0;
    }
    const BYTE nSettings = pData[nSize - 1];
    const size_t nMovie = nSize - 1;
    static const int s_anOptions[4] = { 0, 1, 4, 5 };

    MveTestReset();
    FakeDirectSoundOptions options;
    options.bFollowClock = TRUE;
    FakeDirectSound sound(options);
    struct Clock : CMveTestClock {
        FakeDirectSound* pSound;
        explicit Clock(FakeDirectSound* p)
            : CMveTestClock(1000000u, 20000u)
            , pSound(p)
        {
        }
        void OnAdvance(ULONGLONG n) override { pSound->AdvanceClock(n); }
    } clock(&sound);
    MveTestSetClock(&clock);

    MVE_MemCallbacks(&CountedAlloc, &CountedFree);
    MVE_IoCallbacks(&ReadInput);
    MVE_SetShowFrameCallback(&ShowFrame);
    MVE_SetPaletteCallback(&Palette);
    MVE_SetOptions(s_anOptions[(nSettings >> 1) & 3]);
    MVE_SetScreenParams(640, 480, 640, 0, nullptr, 0, 0, nullptr, (nSettings & 8) != 0);
    MVE_SetScreenBytesPerPixel((nSettings & 1) != 0 ? 3 : 4);
    MVE_SetDirectSound((nSettings & 16) != 0 ? sound.Device() : nullptr);
    MVE_Reset(PIXEL_FORMAT_565);

    Input reader { pData, nMovie, 0 };
    MVE_FRAME_READER* pReader = MVE_FrameOpen(&ReadInput, &reader, &ReaderRecord);
    if (pReader != nullptr) {
        for (int i = 0; i < 2000; i++) {
            BYTE* pBuffer = nullptr;
            int w = 0;
            int h = 0;
            const int nResult = MVE_FrameRead(pReader, &pBuffer, &w, &h);
            if (nResult != 0) {
                break;
            }
            MVE_CHECK(pBuffer != nullptr && w > 0 && h > 0);
            g_nSink = pBuffer[static_cast<size_t>(w) * static_cast<size_t>(h) - 1];
        }
        MVE_FrameClose(pReader);
    }
    MVE_CHECK(g_live.empty());

    Input movie { pData, nMovie, 0 };
    if (MVE_PrepMovie(&movie, -1, -1, 0) == 0) {
        for (int i = 0; i < 2000; i++) {
            if (MVE_StepMovie() != 0) {
                break;
            }
        }
    }
    MVE_ReleaseMovie();
    MVE_CHECK(g_live.empty());
    MveTestReset();
    return 0;
}
