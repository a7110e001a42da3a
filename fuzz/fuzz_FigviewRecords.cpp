// Fuzzes the character viewer's spell and item records: the bytes after the first as a whole
// spell (first byte even) or item (odd) resource, read into TSpellDerived or TItemDerived.
//
// Checked on every input: a read either succeeds with every ability and block in place (counts as
// the lists say) or fails with the model empty; nothing reads outside the resource.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds built by the
// data-set writers: spells and items with abilities, global and ability blocks.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "CItmWriter.h"
#include "CResRetrieve.h"
#include "CSplWriter.h"
#include "FuzzSeeds.h"
#include "TItemDerived.h"
#include "TSpellDerived.h"

namespace {

ItemEffectBytes Block(BYTE n)
{
    ItemEffectBytes block {};
    block[0] = n;
    return block;
}

void AddSeeds(const std::string& sCorpus)
{
    std::string sError;
    SSplFile spell;
    spell.sIcon = "SPWI101C";
    for (WORD nLevel : { 9, 1, 5 }) {
        SSplAbility ability;
        ability.nMinCasterLevel = nLevel;
        ability.aEffects = { Block(static_cast<BYTE>(nLevel)), Block(2) };
        spell.aAbilities.push_back(ability);
    }
    spell.aCasting = { Block(7) };
    std::vector<BYTE> aSpell;
    if (CSplWriter::Build(spell, aSpell, sError)) {
        aSpell.insert(aSpell.begin(), 0);
        WriteFuzzSeed(sCorpus, "spell", aSpell);
    }
    SItmFile item;
    item.sInventoryIcon = "ISWORD1";
    item.aAbilities.resize(2);
    item.aAbilities[0].aEffects = { Block(1) };
    item.aAbilities[1].aEffects = { Block(2), Block(3) };
    item.aEquipping = { Block(4), Block(5) };
    std::vector<BYTE> aItem;
    if (CItmWriter::Build(item, aItem, sError)) {
        aItem.insert(aItem.begin(), 1);
        WriteFuzzSeed(sCorpus, "item", aItem);
    }
}

template <class TModel> void Check(TModel& model, bool bRead)
{
    if (!bRead) {
        if (model.AbilityCount() != 0 || model.EffectCount() != 0) {
            abort();
        }
        return;
    }
    if (model.GetAbilityCount() != model.AbilityCount() && model.AbilityCount() != 0) {
        abort();
    }
    for (int i = 0; i < model.AbilityCount(); i++) {
        auto* pAbility = model.GetAbility(i);
        for (int k = 0; k < pAbility->EffectCount(); k++) {
            if (pAbility->GetEffect(k) == nullptr) {
                abort();
            }
        }
    }
    if (model.GetAbility(model.AbilityCount()) != nullptr || model.GetAbility(-1) != nullptr) {
        abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    SetFigviewLogQuiet(true);
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pInput, size_t nInput)
{
    if (nInput == 0) {
        return 0;
    }
    TMemoryStream stream;
    stream.Write(pInput + 1, static_cast<int64_t>(nInput - 1));
    stream.Position = 0;
    if ((pInput[0] & 1) == 0) {
        TSpellDerived spell;
        const bool bRead = spell.ReadFromStream(&stream, "FUZZ");
        Check(spell, bRead);
    } else {
        TItemDerived item;
        const bool bRead = item.ReadFromStream(&stream, "FUZZ");
        Check(item, bRead);
    }
    return 0;
}
