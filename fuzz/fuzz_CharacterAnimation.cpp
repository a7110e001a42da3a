// Drives a figure through a list of operations read from the input and draws it after each one.
// The figure is made by the animation factory from an id of the input (any family; an id the
// factory refuses is built as a paper-doll figure anyway, which then has no images) with seven
// colour values of the input, over generated paper-doll images. The operations equip armour,
// helmet, shield and weapon with codes, item flags and attack records of the input, set any
// sequence, facing, colour range byte and effect type, step frames, and ask the part, name, box
// and sound questions (sound names freed as their callers free them). What must hold:
//   - nothing outside the area viewport of the back surface changes (its border is a canary
//     pattern), whatever the figure draws;
//   - nothing crashes, hangs, asserts, reads or writes outside memory or overflows
//     (AddressSanitizer, UndefinedBehaviorSanitizer): colour values past the gradient image,
//     range bytes of any layer and range, effect types above 2, sequences 0 to 65535, directions
//     and codes of any length.
//
// Input: byte 0 flags (bit 0: 32 bits), bytes 1-2 the id, bytes 3-9 the colour values, then
// operation records of 8 bytes (operation, then its arguments), at most 64 of them.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds: the demo party's
// figures with their equipment, and a few hostile lists.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "CAnimationBase.h"
#include "CCharacterAnimation.h"
#include "FuzzAnimationBed.h"
#include "FuzzRuleSet.h"
#include "FuzzSeeds.h"
#include "PaperDollBamBuilder.h"

namespace {

const char* const kWed = "FZANIM";

// The item codes an operation may name.
const char* const kCodes[]
    = { "", "SW", "BW", "S1", "H1", "SWO", "XB", "SS", "Q", "ABCDEFGHIJKL", "H2", "BWO" };
const size_t CODES = sizeof(kCodes) / sizeof(kCodes[0]);

PaperDollShape Shape(WORD w, WORD h, SHORT cx, SHORT cy)
{
    PaperDollShape shape;
    shape.nWidth = w;
    shape.nHeight = h;
    shape.nCentreX = cx;
    shape.nCentreY = cy;
    shape.nFrames = 3;
    return shape;
}

CFuzzRuleSet& Set()
{
    static CFuzzRuleSet* s_pSet = nullptr;
    if (s_pSet != nullptr) {
        return *s_pSet;
    }
    PaperDollBamBuilder dolls;
    const PaperDollShape body = Shape(12, 24, 6, 20);
    for (const char* szBody : { "CHMB1", "CHMB2", "CHMF4", "CHFB1", "CHFW1", "CDMB1", "CHMT2" }) {
        dolls.Body(szBody, body);
    }
    dolls.Part("WQLSW", FALSE, Shape(30, 10, 3, 25)).Part("WQLBW", FALSE, Shape(8, 30, 4, 28));
    dolls.Part("WQLS1", FALSE, Shape(10, 12, 8, 18)).Part("WQLH1", TRUE, Shape(8, 6, 4, 24));
    dolls.Part("WQLSWO", FALSE, Shape(20, 8, 15, 22)).Part("WQNSW", FALSE, Shape(30, 10, 3, 25));
    std::vector<std::pair<std::string, std::vector<BYTE>>> aFiles(dolls.Files().begin(), dolls.Files().end());
    s_pSet = fuzz_animation::MakeSet(std::move(aFiles), kWed, "FZANIMT");
    return *s_pSet;
}

void Run(const uint8_t* pInput, size_t nInput)
{
    fuzz_animation::Run("fuzz_CharacterAnimation", kWed, kCodes, CODES, pInput, nInput,
        [](WORD nId, const BYTE* aColours, BYTE nFacing) {
            CAnimationBase* pAnim = CAnimationBase::Create(nId, aColours, nFacing);
            return pAnim != nullptr ? pAnim : new CCharacterAnimation(nId, aColours, nFacing);
        });
}

void AddSeeds(const std::string& sCorpus)
{
    if (sCorpus.empty()) {
        return;
    }
    // The demo's hero: armour 4, helmet, sword and shield, walking in every direction.
    std::vector<std::vector<BYTE>> aHero
        = { { 0, '4' }, { 1, 4 }, { 2, 3 }, { 3, 1, 0, 0, 40, 30, 30, 0 }, { 4, 10, 0, 0, 0, 60, 50 } };
    for (BYTE d = 0; d < 16; d++) {
        aHero.push_back({ 5, d, 0, 200, 200, static_cast<BYTE>(60 + d), 50, 0 });
        aHero.push_back({ 12, 1, 0, 0, 0, 60, 50 });
    }
    WriteFuzzSeed(sCorpus, "seed-figure-hero", fuzz_animation::Seed(0x01, 0x5100, aHero));
    // A staff two-handed, casting, colours and effects of every layer.
    WriteFuzzSeed(sCorpus, "seed-figure-mage",
        fuzz_animation::Seed(0x30, 0x6215,
            { { 3, 1, 2, 0, 100, 0, 0, 0 }, { 4, 7 }, { 4, 2 }, { 6, 0x12, 40 }, { 8, 1, 0x35, 9, 9, 9, 4 },
                { 9, 2, 0, 1, 2, 3, 5 }, { 10, 0x41 }, { 11 }, { 14, 0x30, 0x20, 2 }, { 4, 1 }, { 13, 5 } }));
    // A bow beside a shield, two weapons, then everything taken off.
    WriteFuzzSeed(sCorpus, "seed-figure-scout",
        fuzz_animation::Seed(0x01, 0x5302,
            { { 0, '2' }, { 2, 3 }, { 3, 2, 0, 0, 0, 0, 0, 1 }, { 4, 8 }, { 3, 5, 0, 4, 40, 30, 30, 0 },
                { 3, 0, 0, 4, 34, 33, 33, 0 }, { 2, 0 }, { 1, 0 }, { 0, '1' }, { 4, 0xFF, 0xFF } }));
    // Hostile values: sequences past 16, range bytes past the helmet, colours past the gradient.
    WriteFuzzSeed(sCorpus, "seed-figure-hostile",
        fuzz_animation::Seed(0x00, 0x5203,
            { { 4, 0, 0 }, { 4, 17, 0 }, { 6, 0x4F, 255 }, { 8, 7, 0x19, 1, 1, 1, 0 }, { 7, 255 }, { 13, 63 },
                { 14, 0x01, 0x31, 0xFF, 0xFF }, { 0, 0 }, { 0, '9' } }));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    Set();
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pInput, size_t nInput)
{
    if (!fuzz_animation::IsInputSize(nInput)) {
        return 0;
    }
    Set();
    Run(pInput, nInput);
    return 0;
}
