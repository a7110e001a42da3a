// Parses any bytes as a spell (SPL) and asks every question of the kind and of CSpell. What must
// hold:
//   - a refused parse answers empty views and counts 0 (casting count -1);
//   - every view answered lies inside the bytes (AddressSanitizer on the exactly sized copy);
//   - CSpell's accessors, the caster-level walk and the ability and casting effects (through the
//     effect factory) never read outside the bytes, and give the demand back.
//
// When the first argument is a corpus folder, seeds written by the SPL writer are added.
#include "FuzzTessel.h"

#include <string>
#include <vector>

#include "CGameAIBase.h"
#include "CGameEffect.h"
#include "CGameSprite.h"
#include "CItemEffectWriter.h"
#include "CResSpell.h"
#include "CSpell.h"
#include "CSplWriter.h"
#include "FuzzSeeds.h"

namespace {

ItemEffectBytes Block(WORD nId)
{
    CItemEffectWriter::SItemEffect e;
    e.effectId = nId;
    e.resource = "dmres";
    ItemEffectBytes a {};
    CItemEffectWriter::WriteTo(e, a.data());
    return a;
}

void AddSeeds(const std::string& sCorpus)
{
    SSplFile spell;
    spell.nSchool = 3;
    spell.aCasting = { Block(20), Block(312) };
    for (WORD nLevel : { 1, 5, 10 }) {
        SSplAbility a;
        a.nMinCasterLevel = nLevel;
        a.aEffects = { Block(static_cast<WORD>(12 + nLevel)), Block(61) };
        spell.aAbilities.push_back(a);
    }
    std::vector<BYTE> aBytes;
    std::string sError;
    if (CSplWriter::Build(spell, aBytes, sError)) {
        WriteFuzzSeed(sCorpus, "seed-spl", aBytes);
    }
}

// A CSpell holding the placed resource (given back before the spell goes).
class CFuzzSpell : public CSpell {
public:
    explicit CFuzzSpell(CResSpell* pRes)
    {
        m_res.m_pRes = pRes;
        m_res.m_resRef = CResRef("DMFUZZ");
    }
    ~CFuzzSpell()
    {
        m_res.m_pRes = nullptr;
        m_res.m_resRef = CResRef();
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    new CFuzzTessel();
    const std::string sCorpus = FuzzCorpusFolder(*pArgc, *pArgv);
    if (!sCorpus.empty()) {
        AddSeeds(sCorpus);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pInput, size_t nInput)
{
    if (nInput > 0x10000) {
        return 0;
    }
    CPlaced<CResSpell> res(pInput, nInput);
    const BOOL bParsed = res.Parse();
    Check(bParsed == res.m_bParsed);
    if (!bParsed) {
        Check(!res.GetHeader() && !res.GetAbility(0) && !res.GetCastingEffect(0));
        Check(res.GetAbilityCount() == 0 && res.GetCastingEffectCount() == -1);
        return 0;
    }
    const BYTE* pEnd = res.m_pData + nInput;
    const int nAbilities = res.GetAbilityCount();
    for (int n = 0; n < nAbilities; n++) {
        const CSpellAbilityView a = res.GetAbility(n);
        Check(a && a.GetBytes() + CSpellAbilityView::SIZE <= pEnd);
        const int nBlocks = res.GetAbilityEffectCount(n);
        for (int m = 0; m < nBlocks; m++) {
            const CItemEffectView e = res.GetAbilityEffect(n, m);
            Check(e && e.GetBytes() + CItemEffectView::SIZE <= pEnd);
        }
    }
    for (int n = 0; n < res.GetCastingEffectCount(); n++) {
        Check(res.GetCastingEffect(n).GetBytes() + CItemEffectView::SIZE <= pEnd);
    }

    res.MarkLoaded();
    {
        CFuzzSpell spell(&res);
        spell.GetAbilityCount();
        CResRef icon;
        spell.GetIcon(&icon);
        spell.GetLevel();
        spell.GetExclusionFlags();
        spell.GetNameStrRef();
        spell.GetDescriptionStrRef();
        spell.GetSpellType();
        spell.GetCastingEffectCount();
        spell.GetCastingGraphics();
        spell.GetCompletionSound();
        spell.GetFlags();
        spell.GetSchool();
        for (int nLevel : { 0, 1, 5, 40 }) {
            const int nFound = spell.GetAbilityForCasterLevel(nLevel);
            Check(nFound >= -1 && nFound < nAbilities);
        }
        CGameSprite sprite;
        sprite.m_objectType = CGameObject::TYPE_SPRITE;
        CGameAIBase other;
        for (int n = 0; n < nAbilities && n < 8; n++) {
            const int nBlocks = res.GetAbilityEffectCount(n);
            for (int m = 0; m <= nBlocks && m < 8; m++) {
                delete spell.GetAbilityEffect(n, m, &sprite);
                delete spell.GetAbilityEffect(n, m, &other);
                delete spell.GetAbilityEffect(n, m, nullptr);
            }
        }
        for (int n = 0; n <= res.GetCastingEffectCount() && n < 8; n++) {
            delete spell.GetCastingEffect(n);
        }
        if (spell.Demand()) {
            spell.GetAbility(0);
            spell.Release();
        }
    }
    Check(res.GetDemands() == 0);
    return 0;
}
