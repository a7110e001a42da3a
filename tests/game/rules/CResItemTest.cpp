// Tests of the item and spell resource kinds on bytes placed in the object (no resource
// manager): which signatures and sizes the parse accepts, the record views against the writer's
// descriptions, and the bounds of every accessor on damaged and hostile tables.
#include "CResItem.h"
#include "CResSpell.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CItmWriter.h"
#include "CSplWriter.h"
#include "TempDir.h"
#include "TsLog.h"
#include "stream/ByteOrder.h"

namespace {

// A resource of kind T holding a copy of the bytes, without key entry.
template <class T> class CResItemPlacedRecord : public T {
public:
    // The bytes go straight into the members that a load would fill, so ParseLoaded can run with
    // no key entry. The constructor copies them, and the caller's vector may go away afterwards.
    explicit CResItemPlacedRecord(const std::vector<BYTE>& aBytes)
    {
        // An empty vector still gets one byte of storage, so m_pData points at a real array while
        // both sizes below stay 0. The array comes from new[] and this class does not free it.
        this->m_pData = new BYTE[aBytes.empty() ? 1 : aBytes.size()];
        // data() of an empty vector may be null, and memcpy requires valid pointers even for a
        // length of 0.
        if (!aBytes.empty()) {
            memcpy(this->m_pData, aBytes.data(), aBytes.size());
        }
        // Both sizes take the vector's length and not the length of the allocation, so an empty
        // input counts as 0 bytes, not 1.
        this->m_nResSizeFile = static_cast<DWORD>(aBytes.size());
        this->m_nResSizeActual = static_cast<DWORD>(aBytes.size());
    }
};

// A 48-byte block whose every field is distinct and derived from n.
ItemEffectBytes Block(WORD nId, int n)
{
    // The braces zero all 48 bytes. Only bytes 26 and 27 are not written below, and their zeros
    // pad the eight-byte resource name that starts at 20.
    ItemEffectBytes a {};
    WriteUint16LE(a.data() + 0, nId);
    // Neighbouring bytes get different values (n + 1 and n + 2), so a reader that swaps target and
    // power fails the comparison.
    a[2] = static_cast<BYTE>(n + 1);
    a[3] = static_cast<BYTE>(n + 2);
    WriteUint32LE(a.data() + 4, 1000 + n);
    WriteUint32LE(a.data() + 8, 2000 + n);
    // The two bytes of this word differ, so reading them in the wrong order shows: n = 10 gives
    // 0x030B, stored as 0x0B, 0x03.
    WriteUint16LE(a.data() + 12, static_cast<WORD>(0x0301 + n));
    // This dword starts at 14, which is no multiple of four. A struct with default alignment would
    // move it to 16, so the block is filled by explicit offsets.
    WriteUint32LE(a.data() + 14, 3000 + n);
    a[18] = 100;
    a[19] = static_cast<BYTE>(n);
    // Five characters are copied without a terminator and the last digit of n follows: n = 22
    // gives "dmres2". Blocks 12 and 22 would share a name, but their other fields still tell them
    // apart.
    memcpy(a.data() + 20, "dmres", 5);
    a[25] = static_cast<BYTE>('0' + n % 10);
    WriteUint32LE(a.data() + 28, 4000 + n);
    WriteUint32LE(a.data() + 32, 5000 + n);
    WriteUint32LE(a.data() + 36, 6000 + n);
    // The negative value is stored modulo 2^32: n = 10 gives -13, or 0xFFFFFFF3. The view must
    // give it back as a signed -13.
    WriteUint32LE(a.data() + 40, static_cast<DWORD>(-3 - n));
    WriteUint32LE(a.data() + 44, 7000 + n);
    return a;
}

// The check is EXPECT_TRUE because gtest's ASSERT macros need a function returning void. After a
// failed build the test is marked failed but runs on with whatever bytes the writer left.
std::vector<BYTE> Itm(const SItmFile& item)
{
    std::vector<BYTE> a;
    std::string sError;
    EXPECT_TRUE(CItmWriter::Build(item, a, sError)) << sError;
    return a;
}

// Works like Itm for spells: a failed build is reported with the writer's own error text, and the
// caller still gets a vector.
std::vector<BYTE> Spl(const SSplFile& spell)
{
    std::vector<BYTE> a;
    std::string sError;
    EXPECT_TRUE(CSplWriter::Build(spell, a, sError)) << sError;
    return a;
}

// An item with two abilities (2 and 3 blocks) and two equipping blocks.
SItmFile TwoAbilityItem()
{
    SItmFile item;
    // The effect ids 1 and 2 do not occur in the abilities, so a view that mixes up equipping and
    // ability blocks returns a wrong id.
    item.aEquipping = { Block(1, 0), Block(2, 1) };
    for (int i = 0; i < 2; i++) {
        SItmAbility a;
        a.nType = static_cast<BYTE>(1 + i);
        for (int m = 0; m < 2 + i; m++) {
            // The id equals the n of its block, so every field follows from the id. Ability 0 gets
            // 10 and 11, ability 1 gets 20, 21 and 22. With the equipping blocks that makes seven.
            a.aEffects.push_back(Block(static_cast<WORD>(10 + 10 * i + m), 10 + 10 * i + m));
        }
        item.aAbilities.push_back(a);
    }
    return item;
}

// Counts the lines of the game ("Tavrel: ...") that the error log gains while fn runs.
template <class F> size_t ErrLogLines(F fn, std::string* pText = nullptr)
{
    // The directory object lives until the function returns, so it outlasts both the writing and
    // the reading of err.txt.
    TempDir logs;
    // Logging is switched on only around fn, and the flag is set to 0 afterwards whatever it held
    // before.
    g_bLoggingOn = 1;
    LogOpenFiles((logs / "log.txt").c_str(), (logs / "err.txt").c_str());
    fn();
    // The log must be closed before the file is read, otherwise lines still held in a buffer could
    // be missing from the count.
    LogClose();
    g_bLoggingOn = 0;
    std::ifstream in(logs / "err.txt");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string s = ss.str();
    if (pText != nullptr) {
        *pText = s;
    }
    size_t n = 0;
    std::istringstream lines(s);
    for (std::string sLine; std::getline(lines, sLine);) {
        // rfind with position 0 can match only at the start of the line, so a prefix further
        // inside does not count. The comparison adds 1 or 0.
        n += sLine.rfind("Tavrel: ", 0) == 0;
    }
    return n;
}

} // namespace

TEST(CResItemTest, SignaturesAndSizesDecideTheParse)
{
    struct SCase {
        const char* szName;
        std::vector<BYTE> aBytes;
        BOOL bItem; // else a spell
        BOOL bAccepted;
        // The table expects two kinds of refusal: a wrong signature or version is silent (0
        // lines), while data too short for its header or tables logs exactly one line.
        size_t nLogLines;
    };
    SItmFile badCount = TwoAbilityItem();
    // The count is overridden apart from the ability list, so the header claims 65535 abilities
    // while two are written.
    badCount.nAbilityCount = 0xFFFF;
    SItmFile farTable;
    // With no abilities the table offset is never needed, so even 0xFFFFFFFF is accepted. A parse
    // that checked the offset before looking at the count would refuse this item.
    farTable.nAbilityOffset = 0xFFFFFFFF;
    SItmFile farEquipping = TwoAbilityItem();
    // Forty blocks of 48 bytes need 1920 bytes, but the item holds seven blocks, 336 bytes.
    farEquipping.nEquippingCount = 40;
    SItmFile short71;
    // The file is cut to 113 bytes with its signature and version intact, so it is the size that
    // gets it refused.
    short71.nCutTo = 0x71;
    SItmFile wrongVersion;
    // The first two characters match the accepted version, so this case fails if only the start of
    // the version field is compared.
    wrongVersion.sVersion = "V1.1";
    SSplFile spellV2;
    spellV2.sVersion = "V2  ";
    SSplFile spellBadCasting;
    spellBadCasting.nCastingCount = 3;
    SSplFile spellBadAbilities;
    // The header claims just one ability more than is written, which catches a table check that is
    // off by one entry.
    spellBadAbilities.aAbilities.resize(2);
    spellBadAbilities.nAbilityCount = 3;
    const std::vector<SCase> cases = {
        { "ITM V1", Itm(SItmFile()), TRUE, TRUE, 0 },
        { "two abilities", Itm(TwoAbilityItem()), TRUE, TRUE, 0 },
        { "ITM V1.1", Itm(wrongVersion), TRUE, FALSE, 0 },
        { "lower case", Itm([] {
             SItmFile i;
             i.sSignature = "itm ";
             return i;
         }()),
            TRUE, FALSE, 0 },
        { "0x71 bytes", Itm(short71), TRUE, FALSE, 1 },
        { "7 bytes", std::vector<BYTE>({ 'I', 'T', 'M', ' ', 'V', '1', ' ' }), TRUE, FALSE, 1 },
        { "ability count 0xFFFF", Itm(badCount), TRUE, FALSE, 1 },
        { "count 0 at 0xFFFFFFFF", Itm(farTable), TRUE, TRUE, 0 },
        { "equipping past the end", Itm(farEquipping), TRUE, FALSE, 1 },
        { "SPL V1", Spl(SSplFile()), FALSE, TRUE, 0 },
        { "SPL V2", Spl(spellV2), FALSE, FALSE, 0 },
        { "an ITM as a spell", Itm(SItmFile()), FALSE, FALSE, 0 },
        { "casting past the end", Spl(spellBadCasting), FALSE, FALSE, 1 },
        { "spell abilities past the end", Spl(spellBadAbilities), FALSE, FALSE, 1 },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szName);
        BOOL bParsed = FALSE;
        std::string sLog;
        // The resource is built, parsed and destroyed inside the callback, so the counted lines
        // cover its whole life. bParsed and sLog are declared outside to survive the call.
        const size_t nLines = ErrLogLines(
            [&] {
                if (c.bItem) {
                    CResItemPlacedRecord<CResItem> res(c.aBytes);
                    bParsed = res.ParseLoaded();
                    // The return value, the stored flag and the header view must agree: after a
                    // refusal the header view is empty as well.
                    EXPECT_EQ(res.m_bParsed, bParsed);
                    EXPECT_EQ(static_cast<bool>(res.GetHeader()), static_cast<bool>(bParsed));
                } else {
                    CResItemPlacedRecord<CResSpell> res(c.aBytes);
                    bParsed = res.ParseLoaded();
                    EXPECT_EQ(static_cast<bool>(res.GetHeader()), static_cast<bool>(bParsed));
                }
            },
            &sLog);
        EXPECT_EQ(bParsed, c.bAccepted);
        EXPECT_EQ(nLines, c.nLogLines) << sLog;
        if (c.nLogLines > 0) {
            // A logged refusal must name the resource kind and a byte position, so a line from
            // some other part of the program does not satisfy the case.
            EXPECT_NE(sLog.find(c.bItem ? "ITM (" : "SPL ("), std::string::npos) << sLog;
            EXPECT_NE(sLog.find("bad data at byte "), std::string::npos) << sLog;
        }
    }
}

TEST(CResItemTest, NullDataAnswersTheParsedFlag)
{
    CResItemPlacedRecord<CResItem> item(Itm(SItmFile()));
    // With null data nothing is parsed and the call reports the current state: FALSE here, and
    // TRUE once ParseLoaded has succeeded.
    EXPECT_FALSE(item.Parse(nullptr));
    ASSERT_TRUE(item.ParseLoaded());
    EXPECT_TRUE(item.Parse(nullptr));
    CResItemPlacedRecord<CResSpell> spell(Spl(SSplFile()));
    // This spell holds valid bytes but was never parsed, so null must not be answered with TRUE
    // merely because data is present.
    EXPECT_FALSE(spell.Parse(nullptr));
}

TEST(CResItemTest, ItemViewsReadEveryFieldTheWriterWrote)
{
    SItmFile item = TwoAbilityItem();
    item.nGenericName = 11;
    item.nIdentifiedName = 12;
    // Names are written in lower case and compared in upper case further down, so the test also
    // covers that the two are equal as resource names.
    item.sReplacementItem = "dmrot";
    // The top bit is set, so a view that narrows the value or treats it as signed cannot return it
    // unchanged.
    item.nFlags = 0x80000003;
    item.nItemType = 20;
    item.nUsability = 0x40000041;
    item.sAnimation = "SW";
    item.nMinLevel = 3;
    item.nMinSTR = 4;
    item.nMinSTRExtra = 5;
    item.aKitUsability = { 0x12, 0x34, 0x56, 0x78 };
    item.nMinINT = 6;
    item.nMinDEX = 7;
    item.nMinWIS = 8;
    item.nMinCON = 9;
    item.nProficiencyType = 89;
    item.nMinCHR = 10;
    item.nPrice = 123456;
    item.nMaxStackAmount = 40;
    item.sInventoryIcon = "idmsw";
    item.nLore = 13;
    item.sGroundIcon = "gdmsw";
    item.nWeight = 14;
    item.nGenericDescription = 15;
    item.nIdentifiedDescription = 16;
    item.sDescriptionPicture = "cdmsw";
    item.nEnchantment = 2;
    item.nUnread6E = 5;
    // The reference points into the vector, so no ability may be added to the item while it is in
    // use.
    SItmAbility& a = item.aAbilities[1];
    a.nIdentifyFlags = 2;
    a.nLocation = 3;
    a.nByte03 = 4;
    a.sUseIcon = "udmsw";
    a.nWord0C = 0x0C0C;
    // 0xFFFF must come back as 65535. A signed 16-bit read would give -1 and fail. The damage
    // bonus of -2 below checks the opposite case, a word that is signed.
    a.nRange = 0xFFFF;
    a.nDamageDiceSize = 8;
    a.nSchool = 2;
    a.nDamageDiceCount = 3;
    a.nSecondaryType = 5;
    a.nDamageBonus = -2;
    a.nWord1C = 0x1C1C;
    a.nMaxCharges = 10;
    a.nChargeBehaviour = 3;
    a.nFlags = 0x800;
    a.nProjectileType = 7;
    a.aAttackPercent = { 50, 30, 20 };

    CResItemPlacedRecord<CResItem> res(Itm(item));
    ASSERT_TRUE(res.ParseLoaded());
    const CItemHeaderView h = res.GetHeader();
    EXPECT_EQ(h.GetGenericName(), 11u);
    EXPECT_EQ(h.GetIdentifiedName(), 12u);
    EXPECT_EQ(h.GetReplacementItem(), CResRef("DMROT"));
    EXPECT_EQ(h.GetFlags(), 0x80000003u);
    EXPECT_EQ(h.GetItemType(), 20);
    EXPECT_EQ(h.GetUsability(), 0x40000041u);
    EXPECT_EQ(h.GetAnimationChar(0), 'S');
    EXPECT_EQ(h.GetAnimationChar(1), 'W');
    EXPECT_EQ(h.GetMinLevel(), 3);
    EXPECT_EQ(h.GetMinSTR(), 4);
    EXPECT_EQ(h.GetMinSTRExtra(), 5);
    // Kit bytes are counted from 1: index 1 gives the first byte, 0x12, and index 4 the last,
    // 0x78. Index 5 lies past them and gives 0 instead of the next header byte.
    EXPECT_EQ(h.GetKitUsabilityByte(1), 0x12);
    EXPECT_EQ(h.GetKitUsabilityByte(4), 0x78);
    EXPECT_EQ(h.GetKitUsabilityByte(5), 0);
    EXPECT_EQ(h.GetMinINT(), 6);
    EXPECT_EQ(h.GetMinDEX(), 7);
    EXPECT_EQ(h.GetMinWIS(), 8);
    EXPECT_EQ(h.GetMinCON(), 9);
    EXPECT_EQ(h.GetProficiencyType(), 89);
    EXPECT_EQ(h.GetMinCHR(), 10);
    EXPECT_EQ(h.GetPrice(), 123456u);
    EXPECT_EQ(h.GetMaxStackAmount(), 40);
    EXPECT_EQ(h.GetInventoryIcon(), CResRef("IDMSW"));
    EXPECT_EQ(h.GetLore(), 13);
    EXPECT_EQ(h.GetGroundIcon(), CResRef("GDMSW"));
    EXPECT_EQ(h.GetWeight(), 14u);
    EXPECT_EQ(h.GetGenericDescription(), 15u);
    EXPECT_EQ(h.GetIdentifiedDescription(), 16u);
    EXPECT_EQ(h.GetDescriptionPicture(), CResRef("CDMSW"));
    EXPECT_EQ(h.GetEnchantment(), 2u);
    EXPECT_EQ(h.GetAbilityCount(), 2);
    EXPECT_EQ(h.GetEquippingCount(), 2);

    const CItemAbilityView v = res.GetAbility(1);
    // The test stops here if the view is empty, since the reads below need a real ability record.
    ASSERT_TRUE(v);
    EXPECT_EQ(v.GetType(), 2);
    EXPECT_EQ(v.GetIdentifyFlags(), 2);
    EXPECT_EQ(v.GetLocation(), 3);
    EXPECT_EQ(v.GetByte03(), 4);
    EXPECT_EQ(v.GetUseIcon(), CResRef("UDMSW"));
    EXPECT_EQ(v.GetWord0C(), 0x0C0C);
    EXPECT_EQ(v.GetRange(), 0xFFFF);
    EXPECT_EQ(v.GetDamageDiceSize(), 8);
    EXPECT_EQ(v.GetSchool(), 2);
    EXPECT_EQ(v.GetDamageDiceCount(), 3);
    EXPECT_EQ(v.GetSecondaryType(), 5);
    EXPECT_EQ(v.GetDamageBonus(), -2);
    EXPECT_EQ(v.GetWord1C(), 0x1C1C);
    EXPECT_EQ(v.GetEffectCount(), 3);
    EXPECT_EQ(v.GetEffectIndex(), 4); // after 2 equipping blocks and ability 0's 2
    EXPECT_EQ(v.GetMaxCharges(), 10);
    EXPECT_EQ(v.GetChargeBehaviour(), 3);
    EXPECT_EQ(v.GetFlags(), 0x800u);
    EXPECT_EQ(v.GetProjectileType(), 7);
    EXPECT_EQ(v.GetAttackPercent(0), 50);
    EXPECT_EQ(v.GetAttackPercent(1), 30);
    EXPECT_EQ(v.GetAttackPercent(2), 20);
    // There are three percentages, so index 3 must give 0 and not the bytes that follow them.
    EXPECT_EQ(v.GetAttackPercent(3), 0);

    // Every block lands where its ability or the equipping list says, with every field.
    EXPECT_EQ(res.GetEffectCount(), 2);
    EXPECT_EQ(res.GetEffect(1).GetEffectId(), 2);
    for (int n = 0; n < 2; n++) {
        // A wrong count ends the test before the inner loop asks for blocks that the ability does
        // not have.
        ASSERT_EQ(res.GetAbilityEffectCount(n), 2 + n);
        for (int m = 0; m < 2 + n; m++) {
            // This repeats the formula of TwoAbilityItem: ability 1, block 2 gives k = 22, so its
            // target is 23, its first parameter 1022 and its save bonus -25.
            const int k = 10 + 10 * n + m;
            const CItemEffectView e = res.GetAbilityEffect(n, m);
            ASSERT_TRUE(e);
            EXPECT_EQ(e.GetEffectId(), k);
            EXPECT_EQ(e.GetTarget(), k + 1);
            EXPECT_EQ(e.GetPower(), k + 2);
            EXPECT_EQ(e.GetParam1(), 1000 + k);
            EXPECT_EQ(e.GetParam2(), 2000 + k);
            EXPECT_EQ(e.GetTimingWord(), 0x0301 + k);
            EXPECT_EQ(e.GetDuration(), static_cast<DWORD>(3000 + k));
            EXPECT_EQ(e.GetProbabilityHigh(), 100);
            EXPECT_EQ(e.GetProbabilityLow(), k);
            EXPECT_EQ(e.GetResource(), CResRef(("DMRES" + std::to_string(k % 10)).c_str()));
            EXPECT_EQ(e.GetDiceCount(), static_cast<DWORD>(4000 + k));
            EXPECT_EQ(e.GetDiceSides(), static_cast<DWORD>(5000 + k));
            EXPECT_EQ(e.GetSaveType(), static_cast<DWORD>(6000 + k));
            EXPECT_EQ(e.GetSaveBonus(), -3 - k);
            EXPECT_EQ(e.GetSpecial(), static_cast<DWORD>(7000 + k));
        }
    }
}

TEST(CResItemTest, AccessorsStayInsideTheirTables)
{
    // Equipping blocks are counted from block 0 whatever 0x6E holds.
    SItmFile item = TwoAbilityItem();
    item.nUnread6E = 5;
    CResItemPlacedRecord<CResItem> res(Itm(item));

    // Never parsed: empty views, counts 0, the equipping count -1.
    EXPECT_FALSE(res.GetAbility(0));
    EXPECT_FALSE(res.GetEffect(0));
    EXPECT_EQ(res.GetAbilityCount(), 0);
    EXPECT_EQ(res.GetAbilityEffectCount(0), 0);
    EXPECT_EQ(res.GetEffectCount(), -1);

    ASSERT_TRUE(res.ParseLoaded());
    EXPECT_EQ(res.GetEffect(0).GetEffectId(), 1);
    EXPECT_TRUE(res.GetAbility(1));
    EXPECT_FALSE(res.GetAbility(2));
    EXPECT_FALSE(res.GetAbility(-1));
    // Ability 1 has three blocks, so index 2 is the last. Index 3, a negative index and a valid
    // block index in a missing ability must each give an empty view.
    EXPECT_TRUE(res.GetAbilityEffect(1, 2));
    EXPECT_FALSE(res.GetAbilityEffect(1, 3));
    EXPECT_FALSE(res.GetAbilityEffect(1, -1));
    EXPECT_FALSE(res.GetAbilityEffect(2, 0));
    EXPECT_FALSE(res.GetEffect(2));
    EXPECT_FALSE(res.GetEffect(-1));

    // An ability whose run leaves the data has no blocks; the other ability keeps its own.
    SItmFile damaged = TwoAbilityItem();
    // Block 0xFFF0 would start 65520 * 48 = 3144960 bytes into the block table, far outside this
    // small file.
    damaged.aAbilities[0].nEffectIndex = 0xFFF0;
    CResItemPlacedRecord<CResItem> bad(Itm(damaged));
    // The parse accepts the item although one ability is damaged: an ability's run is checked when
    // it is asked for, so a single bad index does not cost the whole resource.
    ASSERT_TRUE(bad.ParseLoaded());
    EXPECT_EQ(bad.GetAbilityEffectCount(0), 0);
    EXPECT_FALSE(bad.GetAbilityEffect(0, 0));
    EXPECT_EQ(bad.GetAbilityEffectCount(1), 3);
    // Id 22 is the last block of ability 1, so its run is still found at its own place and is not
    // shifted by the damaged neighbour.
    EXPECT_EQ(bad.GetAbilityEffect(1, 2).GetEffectId(), 22);
}

TEST(CResItemTest, SpellViewsReadEveryFieldTheWriterWrote)
{
    SSplFile spell;
    spell.nName = 21;
    spell.sCompletionSound = "dmdone";
    spell.nFlags = 0x20;
    spell.nSpellType = 2;
    spell.nExclusionFlags = 0x44;
    spell.nCastingGraphics = 6;
    spell.nSchool = 3;
    spell.nSecondaryType = 4;
    spell.nLevel = 5;
    spell.sIcon = "dmicon";
    spell.nDescription = 22;
    spell.nUnread6E = 3;
    spell.aCasting = { Block(7, 1), Block(8, 2) };
    for (int i = 0; i < 3; i++) {
        SSplAbility a;
        a.sIcon = "dmab" + std::to_string(i);
        a.nTargetType = static_cast<BYTE>(i + 1);
        a.nRange = static_cast<WORD>(10 * i);
        a.nMinCasterLevel = static_cast<WORD>(i * 5);
        a.nCastingSpeed = static_cast<WORD>(i + 3);
        a.nProjectileType = static_cast<WORD>(i + 9);
        // All blocks of one ability are equal and carry the id 30 + i, so the id tells which
        // ability a block came from. The abilities hold one, two and three blocks.
        a.aEffects.assign(static_cast<size_t>(i + 1), Block(static_cast<WORD>(30 + i), 30 + i));
        spell.aAbilities.push_back(a);
    }
    CResItemPlacedRecord<CResSpell> res(Spl(spell));
    // Before the parse the casting count is -1, which differs from the 0 of a parsed spell without
    // casting blocks. Ability counts give 0 in the same state.
    EXPECT_EQ(res.GetCastingEffectCount(), -1);
    EXPECT_EQ(res.GetAbilityEffectCount(0), 0);
    ASSERT_TRUE(res.ParseLoaded());
    const CSpellHeaderView h = res.GetHeader();
    EXPECT_EQ(h.GetName(), 21u);
    EXPECT_EQ(h.GetCompletionSound(), CResRef("DMDONE"));
    EXPECT_EQ(h.GetFlags(), 0x20u);
    EXPECT_EQ(h.GetSpellType(), 2);
    EXPECT_EQ(h.GetExclusionFlags(), 0x44u);
    EXPECT_EQ(h.GetCastingGraphics(), 6);
    EXPECT_EQ(h.GetSchool(), 3);
    EXPECT_EQ(h.GetSecondaryType(), 4);
    EXPECT_EQ(h.GetLevel(), 5);
    EXPECT_EQ(h.GetIcon(), CResRef("DMICON"));
    EXPECT_EQ(h.GetDescription(), 22u);
    EXPECT_EQ(h.GetAbilityCount(), 3);
    EXPECT_EQ(h.GetCastingCount(), 2);
    for (int i = 0; i < 3; i++) {
        const CSpellAbilityView a = res.GetAbility(i);
        ASSERT_TRUE(a);
        EXPECT_EQ(a.GetIcon(), CResRef(("DMAB" + std::to_string(i)).c_str()));
        EXPECT_EQ(a.GetTargetType(), i + 1);
        EXPECT_EQ(a.GetRange(), 10 * i);
        EXPECT_EQ(a.GetMinCasterLevel(), i * 5);
        EXPECT_EQ(a.GetCastingSpeed(), i + 3);
        EXPECT_EQ(a.GetProjectileType(), i + 9);
        EXPECT_EQ(res.GetAbilityEffectCount(i), i + 1);
        // Ability i has i + 1 blocks, so index i is its last and i + 1 the first one outside. For
        // ability 0 and 1 that outside block belongs to the next ability and must still be
        // refused.
        EXPECT_EQ(res.GetAbilityEffect(i, i).GetEffectId(), 30 + i);
        EXPECT_FALSE(res.GetAbilityEffect(i, i + 1));
    }
    EXPECT_FALSE(res.GetAbility(3));
    EXPECT_EQ(res.GetCastingEffectCount(), 2);
    EXPECT_EQ(res.GetCastingEffect(0).GetEffectId(), 7); // from block 0 whatever 0x6E holds
    EXPECT_EQ(res.GetCastingEffect(1).GetEffectId(), 8);
    EXPECT_FALSE(res.GetCastingEffect(2));
}
