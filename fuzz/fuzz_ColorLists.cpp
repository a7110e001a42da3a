// Fuzzes the creature's colour lists: any bytes as a buffer of colour ranges and a buffer of
// colour effects, as the colour message from another machine carries them.
//
// Layout: a flag byte (bit 0: the creature that takes the lists has an animation), a 32-bit
// little-endian byte count r of the range buffer (cut to what follows), r bytes of colour ranges,
// and the rest as colour effects. Bytes past the input's end are not read.
//
// Both buffers are unmarshalled into fresh lists, copied into the creature's statistics (Set),
// marshalled again, read back into a third pair of lists, applied to the creature and carried in a
// colour message run on it. Checked on every input: no crash and no sanitizer report; Unmarshal
// takes exactly the entries of a whole buffer of at most 32,767 entries whose range selector is
// at most 63 (none from any other buffer); Marshal of the copy writes exactly the bytes of the
// accepted entries and reads back to the same entries; Apply makes one call per base colour and
// accepted entry (and the clearing of the effects), never with a selector above 63, and none on
// a creature without an animation.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds: empty lists, three
// ranges and two effects, buffers of 3 and 9 bytes, 32,768 ranges, and a selector of 64 in each.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CColorEffect.h"
#include "CColorEffects.h"
#include "CColorRange.h"
#include "CColorRanges.h"
#include "CCreWriter.h"
#include "CGameSprite.h"
#include "CMessageColorEffects.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "ColorCallAnimation.h"
#include "FuzzRuleSet.h"
#include "FuzzSeeds.h"
#include "stream/ByteOrder.h"

namespace {

constexpr BYTE FLAG_ANIMATION = 0x1;
constexpr size_t HEAD_BYTES = 5;
constexpr DWORD MAX_ENTRIES = 32767;

CFuzzRuleSet& Set()
{
    static CFuzzRuleSet* s_pSet = nullptr;
    if (s_pSet == nullptr) {
        s_pSet = new CFuzzRuleSet({}, {});
        g_pTavrelTessel->m_pObjectGame = new COmnGame();
    }
    return *s_pSet;
}

// The two creatures of every run: one with a recording animation, one without any.
struct SColorPair {
    CGameSprite* apSprite[2] = {};
    ColorCallAnimation* pAnimation = nullptr;
};

SColorPair& Pair()
{
    static SColorPair* s_pPair = nullptr;
    if (s_pPair == nullptr) {
        s_pPair = new SColorPair();
        for (int n = 0; n < 2; n++) {
            CCreWriter::SCreature cre;
            cre.nAnimationId = 0x7F01;
            cre.nHitPoints = 10;
            cre.nMaxHitPoints = 10;
            for (BYTE c = 0; c < 7; c++) {
                cre.aColors[c] = static_cast<BYTE>(30 + c);
            }
            std::vector<BYTE> a;
            std::string sError;
            FuzzCheck(CCreWriter::WriteToBuffer(cre, a, sError));
            s_pPair->apSprite[n] = new CGameSprite(a.data(), static_cast<LONG>(a.size()));
            FuzzCheck(s_pPair->apSprite[n]->IsValid() != FALSE);
        }
        s_pPair->pAnimation = new ColorCallAnimation();
        s_pPair->apSprite[0]->SetAnimation(s_pPair->pAnimation);
        s_pPair->apSprite[1]->SetAnimation(nullptr);
    }
    return *s_pPair;
}

// The bytes of the entries a buffer should give: all of a whole buffer of at most MAX_ENTRIES
// entries whose selector (byte nSelector of the entry) is at most 63, in order; nothing otherwise.
std::vector<BYTE> Accepted(const BYTE* pData, size_t nSize, size_t nEntry, size_t nSelector)
{
    std::vector<BYTE> a;
    if (nSize % nEntry != 0 || nSize / nEntry > MAX_ENTRIES) {
        return a;
    }
    for (size_t n = 0; n < nSize; n += nEntry) {
        if (pData[n + nSelector] <= CColorRange::MAX_RANGE) {
            a.insert(a.end(), pData + n, pData + n + nEntry);
        }
    }
    return a;
}

template <class L> std::vector<BYTE> Packed(const L& list)
{
    BYTE* pData = nullptr;
    const LONG nSize = list.Marshal(&pData);
    FuzzCheck(nSize >= 0 && (nSize == 0) == (pData == nullptr));
    std::vector<BYTE> a(pData, pData + nSize);
    delete[] pData;
    return a;
}

// The calls Apply of both lists should make: the seven base colours, the ranges, the clearing,
// the effects.
std::vector<ColorCallAnimation::SCall> ExpectedCalls(
    CGameSprite* pSprite, const std::vector<BYTE>& aRanges, const std::vector<BYTE>& aEffects)
{
    using SCall = ColorCallAnimation::SCall;
    std::vector<SCall> a;
    for (BYTE r = 0; r < CGameSprite::COLOR_COUNT; r++) {
        a.push_back(SCall { SCall::RANGE, 0, r, pSprite->GetColorRangeValues()[r], 0 });
    }
    for (size_t n = 0; n < aRanges.size(); n += CColorRange::SIZE) {
        a.push_back(SCall { SCall::RANGE, 0, aRanges[n], aRanges[n + 1], 0 });
    }
    a.push_back(SCall { SCall::CLEAR_EFFECTS, 0, 0, 0, 0 });
    for (size_t n = 0; n < aEffects.size(); n += CColorEffect::SIZE) {
        a.push_back(SCall {
            SCall::EFFECT, aEffects[n], aEffects[n + 1], ReadUint32LE(&aEffects[n + 2]), aEffects[n + 6] });
    }
    return a;
}

std::vector<BYTE> Input(BYTE nFlags, const std::vector<BYTE>& aRanges, const std::vector<BYTE>& aEffects)
{
    std::vector<BYTE> a(HEAD_BYTES, 0);
    a[0] = nFlags;
    WriteUint32LE(&a[1], static_cast<DWORD>(aRanges.size()));
    a.insert(a.end(), aRanges.begin(), aRanges.end());
    a.insert(a.end(), aEffects.begin(), aEffects.end());
    return a;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pppArgv)
{
    Set();
    Pair();
    const std::string sCorpus = FuzzCorpusFolder(*pArgc, *pppArgv);
    const std::vector<BYTE> aRanges = { 0x02, 90, 0x12, 91, 0x02, 92 };
    const std::vector<BYTE> aEffects
        = { 1, 0x04, 0xD4, 0xC3, 0xB2, 0xA1, 1, 0, 1, 0x35, 0xFF, 0, 0x80, 0, 30, 0x7E };
    WriteFuzzSeed(sCorpus, "empty", Input(FLAG_ANIMATION, {}, {}));
    WriteFuzzSeed(sCorpus, "round_trip", Input(FLAG_ANIMATION, aRanges, aEffects));
    WriteFuzzSeed(sCorpus, "round_trip_no_animation", Input(0, aRanges, aEffects));
    WriteFuzzSeed(sCorpus, "ranges_3_bytes", Input(FLAG_ANIMATION, { 1, 2, 3 }, aEffects));
    WriteFuzzSeed(sCorpus, "effects_9_bytes",
        Input(FLAG_ANIMATION, aRanges, std::vector<BYTE>(aEffects.begin(), aEffects.begin() + 9)));
    WriteFuzzSeed(sCorpus, "ranges_32768", Input(FLAG_ANIMATION, std::vector<BYTE>(2 * 32768, 1), {}));
    WriteFuzzSeed(
        sCorpus, "selector_64", Input(FLAG_ANIMATION, { 64, 1, 0x3F, 2 }, { 1, 64, 0, 0, 0, 0, 1, 0 }));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < HEAD_BYTES) {
        return 0;
    }
    SColorPair& pair = Pair();
    const BYTE nFlags = pData[0];
    const size_t nRest = nSize - HEAD_BYTES;
    const size_t nRanges = std::min<size_t>(ReadUint32LE(pData + 1), nRest);
    const BYTE* pRanges = pData + HEAD_BYTES;
    const BYTE* pEffects = pRanges + nRanges;
    const size_t nEffects = nRest - nRanges;

    CColorRanges ranges;
    CColorEffects effects;
    ranges.Unmarshal(pRanges, static_cast<DWORD>(nRanges));
    effects.Unmarshal(pEffects, static_cast<DWORD>(nEffects));
    const std::vector<BYTE> aRanges = Accepted(pRanges, nRanges, CColorRange::SIZE, 0);
    const std::vector<BYTE> aEffects = Accepted(pEffects, nEffects, CColorEffect::SIZE, 1);
    FuzzCheck(Packed(ranges) == aRanges);
    FuzzCheck(Packed(effects) == aEffects);

    CGameSprite* pSprite = pair.apSprite[(nFlags & FLAG_ANIMATION) != 0 ? 0 : 1];
    CDerivedStats& stats = pSprite->m_derivedStats;
    stats.m_colorRanges.Set(ranges);
    stats.m_colorEffects.Set(effects);
    ranges.ClearAll();
    effects.ClearAll();
    const std::vector<BYTE> aPackedRanges = Packed(stats.m_colorRanges);
    const std::vector<BYTE> aPackedEffects = Packed(stats.m_colorEffects);
    FuzzCheck(aPackedRanges == aRanges);
    FuzzCheck(aPackedEffects == aEffects);
    CColorRanges rangesBack;
    CColorEffects effectsBack;
    rangesBack.Unmarshal(aPackedRanges.data(), static_cast<DWORD>(aPackedRanges.size()));
    effectsBack.Unmarshal(aPackedEffects.data(), static_cast<DWORD>(aPackedEffects.size()));
    FuzzCheck(Packed(rangesBack) == aRanges);
    FuzzCheck(Packed(effectsBack) == aEffects);

    pair.pAnimation->m_aCalls.clear();
    rangesBack.Apply(pSprite);
    effectsBack.Apply(pSprite);
    if (pSprite->GetAnimation() != nullptr) {
        FuzzCheck(pair.pAnimation->m_aCalls == ExpectedCalls(pSprite, aRanges, aEffects));
        pair.pAnimation->m_aCalls.clear();
    }
    CMessageColorEffects message(pSprite, pSprite->m_id, pSprite->m_id);
    message.Run();
    if (pSprite->GetAnimation() != nullptr) {
        FuzzCheck(pair.pAnimation->m_aCalls == ExpectedCalls(pSprite, aRanges, aEffects));
    } else {
        FuzzCheck(pair.pAnimation->m_aCalls.empty());
    }
    stats.m_colorRanges.ClearAll();
    stats.m_colorEffects.ClearAll();
    return 0;
}
