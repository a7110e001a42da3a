// Classes on the sheet: the one, two or three class panels with each class's name, level,
// experience and next level, the class caption (single, multi or dual class), the kit, the guess
// of the game edition a character comes from with its experience cap, and the constitution bonus
// to hit points.
#include <algorithm>

#include "CResRetrieve.h"
#include "TDataFile.h"
#include "TfrmFrame.h"

namespace {

// Byte offsets into the creature data, read through CreByte, CreWord, CreShort and CreDword. The
// width is not part of the constant, so each read must pick the matching accessor.
constexpr DWORD CRE_FLAGS = 0x10;
constexpr DWORD CRE_HIT_POINTS = 0x24;
constexpr DWORD CRE_MAX_HIT_POINTS = 0x26;
// The first of three consecutive level bytes: 0x234, 0x235 and 0x236 belong to the first, second
// and third class.
constexpr DWORD CRE_LEVEL1 = 0x234;
constexpr DWORD CRE_CONSTITUTION = 0x23D;
constexpr DWORD CRE_KIT = 0x244;
constexpr DWORD CRE_RACE = 0x272;
constexpr DWORD CRE_CLASS = 0x273;

// The game-version tags and the experience caps of the two first editions.
const char* const TAG_TK10 = "TK1.0";
const char* const TAG_TK15 = "TK1.5";
const char* const TAG_TK20 = "TK2.0";
const char* const TAG_TK25 = "TK2.5";
constexpr DWORD CAP_TK10 = 89000;
constexpr DWORD CAP_TK15 = 161000;

// String numbers of the class captions. The setters write these texts into lClassType and the
// Is...Class tests compare against them, so both sides must use the same constants.
constexpr int STRREF_MULTI_CLASS = 19721;
constexpr int STRREF_DUAL_CLASS = 19722;

// The classes a class value is made of, in panel order.
int ClassComponents(int nClass, int aComponents[3])
{
    // Fills as many entries as it returns and leaves the rest alone, so the caller clears the
    // array first. Class 17 gives 2, 1, 3 and returns 3; an unlisted value returns 0, which a
    // caller must check before dividing by the count.
    switch (nClass) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 11:
    case 12:
    case 19:
    case 20:
        aComponents[0] = nClass;
        return 1;
    case 7:
        aComponents[0] = 2;
        aComponents[1] = 1;
        return 2;
    case 8:
        aComponents[0] = 2;
        aComponents[1] = 3;
        return 2;
    case 9:
        aComponents[0] = 2;
        aComponents[1] = 4;
        return 2;
    case 13:
        aComponents[0] = 1;
        aComponents[1] = 4;
        return 2;
    case 14:
        aComponents[0] = 3;
        aComponents[1] = 1;
        return 2;
    case 15:
        aComponents[0] = 3;
        aComponents[1] = 4;
        return 2;
    case 16:
        aComponents[0] = 2;
        aComponents[1] = 11;
        return 2;
    case 18:
        aComponents[0] = 3;
        aComponents[1] = 12;
        return 2;
    case 10:
        aComponents[0] = 2;
        aComponents[1] = 1;
        aComponents[2] = 4;
        return 3;
    case 17:
        aComponents[0] = 2;
        aComponents[1] = 1;
        aComponents[2] = 3;
        return 3;
    default:
        return 0;
    }
}

// The level to which the constitution bonus counts for a class; -1 when it gives none.
int CappedLevel(int nClass, int nLevel)
{
    // Takes single classes; a combined value such as 7 falls to the default and gives -1, so
    // callers pass the components one by one. For class 2, level 7 stays 7 and level 14 becomes 9.
    switch (nClass) {
    case 1:
    case 4:
    case 5:
    case 19:
    case 20:
        return nLevel < 10 ? nLevel : 10;
    case 2:
    case 3:
    case 6:
    case 11:
    case 12:
        return nLevel < 9 ? nLevel : 9;
    default:
        return -1;
    }
}

} // namespace

// The class type has no field of its own: the caption of lClassType is the state, and these three
// tests read it back. The caption must therefore be set before CapExperience, GetVersionTag or
// FillHitPoints runs.
bool TfrmFrame::IsSingleClass() const
{
    return lClassType->Caption() == Lang("SingleClass");
}

bool TfrmFrame::IsDualClass() const
{
    return !IsSingleClass() && lClassType->Caption() == ResRetrieve->GetString(STRREF_DUAL_CLASS);
}

bool TfrmFrame::IsMultiClass() const
{
    return !IsSingleClass() && !IsDualClass()
        && lClassType->Caption() == ResRetrieve->GetString(STRREF_MULTI_CLASS);
}

// The two flag masks tell which class was given up. The first mask wins if both match, and with
// neither bit set the pair is treated as a multi class.
void TfrmFrame::SetTwoClasses(DWORD nFirstFlags, DWORD nSecondFlags, int nFirst, int nSecond)
{
    const DWORD nFlags = CreDword(CRE_FLAGS);
    if (nFlags & nFirstFlags)
        SetDualClass(nFirst, nSecond, 1);
    else if (nFlags & nSecondFlags)
        SetDualClass(nFirst, nSecond, 2);
    else
        SetMultiClass2(nFirst, nSecond);
}

// nFormer is 1 when the first class is the inactive one; other values mean the second. The active
// class shows the full Experience, the former one the table's experience for the level it stopped
// at, since the character data gives one total here.
void TfrmFrame::SetDualClass(int nFirst, int nSecond, int nFormer)
{
    ClassId[0] = nFirst;
    ClassId[1] = nSecond;
    lClassType->SetCaption(ResRetrieve->GetString(STRREF_DUAL_CLASS));
    ClassIdsName[0] = IdsName("CLASS", nFirst);
    ClassIdsName[1] = IdsName("CLASS", nSecond);
    const int nLevel1 = CreByte(CRE_LEVEL1);
    const int nLevel2 = CreByte(CRE_LEVEL1 + 1);
    ClassLevel[0] = IntToStr(nLevel1);
    ClassLevel[1] = IntToStr(nLevel2);
    DWORD nXP1 = Experience;
    DWORD nXP2 = Experience;
    if (nFormer == 1) {
        Class1Inactive = true;
        Class2Inactive = false;
        nXP1 = static_cast<DWORD>(GetLevelExperience(ClassIdsName[0], nLevel1));
    } else {
        Class1Inactive = false;
        Class2Inactive = true;
        nXP2 = static_cast<DWORD>(GetLevelExperience(ClassIdsName[1], nLevel2));
    }
    ClassXP[0] = Format("%u", nXP1);
    ClassXP[1] = Format("%u", nXP2);
    ClassKit[0] = GetKitName(nFirst);
    ClassKit[1] = GetKitName(nSecond);
    // Needs the caption, names, levels, inactive flags and both experience texts set above,
    // because the edition guess reads them. The panels come after it so that they show the capped
    // figures.
    CapExperience();
    FillClassPanel(1);
    FillClassPanel(2);
}

// Splits the experience evenly by integer division, so 75001 gives 37500 to both classes.
// ClassXP[2] is left alone and must be empty here, as CapExperience takes a filled third entry for
// a third class.
void TfrmFrame::SetMultiClass2(int nFirst, int nSecond)
{
    const int aClasses[3] = { nFirst, nSecond, 0 };
    lClassType->SetCaption(ResRetrieve->GetString(STRREF_MULTI_CLASS));
    for (int k = 0; k < 2; ++k) {
        ClassId[k] = aClasses[k];
        ClassIdsName[k] = IdsName("CLASS", aClasses[k]);
        ClassLevel[k] = IntToStr(CreByte(CRE_LEVEL1 + static_cast<DWORD>(k)));
        ClassXP[k] = Format("%u", Experience / 2);
    }
    // The cap works on the sum of the shares, so the first loop must finish before it and the
    // panels wait for the second loop.
    CapExperience();
    for (int k = 0; k < 2; ++k) {
        // Kits are looked up for race 6 alone. Otherwise ClassKit[k] keeps its value, and an empty
        // one makes FillClassPanel fall back to the class symbol.
        if (CreByte(CRE_RACE) == 6)
            ClassKit[k] = GetKitName(aClasses[k]);
        FillClassPanel(k + 1);
    }
}

// Works like SetMultiClass2 with thirds: 100000 gives 33333 to each class. Filling ClassXP[2] is
// what tells CapExperience to count three shares.
void TfrmFrame::SetMultiClass3(int nFirst, int nSecond, int nThird)
{
    const int aClasses[3] = { nFirst, nSecond, nThird };
    lClassType->SetCaption(ResRetrieve->GetString(STRREF_MULTI_CLASS));
    for (int k = 0; k < 3; ++k) {
        ClassId[k] = aClasses[k];
        ClassIdsName[k] = IdsName("CLASS", aClasses[k]);
        ClassLevel[k] = IntToStr(CreByte(CRE_LEVEL1 + static_cast<DWORD>(k)));
        ClassXP[k] = Format("%u", Experience / 3);
    }
    CapExperience();
    for (int k = 0; k < 3; ++k) {
        if (CreByte(CRE_RACE) == 6)
            ClassKit[k] = GetKitName(aClasses[k]);
        FillClassPanel(k + 1);
    }
}

// nPanel runs from 1 to 3 and indexes the arrays as nPanel - 1 without a check. Level and
// experience are converted back from the texts in ClassLevel and ClassXP, so those must be set
// first.
void TfrmFrame::FillClassPanel(int nPanel)
{
    const int k = nPanel - 1;
    const AnsiString sSymbol = ClassIdsName[k];
    const int nLevel = StrToInt(ClassLevel[k]);
    const bool bInactive = (nPanel == 1 && Class1Inactive) || (nPanel == 2 && Class2Inactive);
    // A kit name takes the place of the class symbol for the description and the caption. The
    // next-level lookup below stays on the class symbol.
    const AnsiString sName = ClassKit[k].IsEmpty() ? sSymbol : ClassKit[k];

    // The memo breaks lines at CR LF.
    const AnsiString sDescription = ResRetrieve->GetClassDescription(sName);
    AnsiString sMemo;
    for (int i = 0; i < sDescription.GetLength(); ++i) {
        if (sDescription[i] == '\n')
            sMemo += '\r';
        sMemo += sDescription[i];
    }
    const AnsiString sLevel = Lang("Level") + " " + IntToStr(nLevel);
    const AnsiString sExperience
        = Lang("Experience") + ": " + Format("%u", static_cast<DWORD>(StrToInt(ClassXP[k])));
    const AnsiString sNextLevel = bInactive
        ? Lang("Inactive")
        : Lang("NextLevel") + ": " + IntToStr(GetLevelExperience(sSymbol, nLevel + 1));

    // Built on every call from the member pointers, which CreateComponents has to have assigned by
    // then.
    TLabel* apClass[3] = { lClass1, lClass2, lClass3 };
    TLabel* apLevel[3] = { lLevel1, lLevel2, lLevel3 };
    TLabel* apExperience[3] = { lExperience1, lExperience2, lExperience3 };
    TLabel* apNextLevel[3] = { lNextLevel1, lNextLevel2, lNextLevel3 };
    TMemo* apMemo[3] = { mAbilities1, mAbilities2, mAbilities3 };
    TPanel* apPanel[3] = { pClass1, pClass2, pClass3 };
    apClass[k]->SetCaption(GetClassDisplayName(sName));
    apLevel[k]->SetCaption(sLevel);
    apExperience[k]->SetCaption(sExperience);
    apNextLevel[k]->SetCaption(sNextLevel);
    apMemo[k]->SetText(sMemo);
    // The panels start hidden, and showing one also makes the text export include that class.
    apPanel[k]->Show();
}

AnsiString TfrmFrame::GetClassDisplayName(const AnsiString& sSymbol)
{
    static const struct {
        const char* szSymbol;
        int nStrRef;
    } NAMES[] = { { "MAGE", 9987 }, { "FIGHTER", 16799 }, { "CLERIC", 1079 }, { "THIEF", 1082 },
        { "BARD", 1083 }, { "PALADIN", 1078 }, { "DRUID", 1080 }, { "RANGER", 1077 }, { "SORCERER", 45856 },
        { "MONK", 45858 } };
    // A symbol outside the list, such as a kit name from FillClassPanel, comes back unchanged, so
    // callers may pass either kind.
    for (const auto& name : NAMES)
        if (sSymbol == name.szSymbol)
            return ResRetrieve->GetString(name.nStrRef);
    return sSymbol;
}

int TfrmFrame::GetLevelExperience(const AnsiString& sSymbol, int nLevel)
{
    return ResRetrieve->GetLevelExperience(sSymbol, nLevel);
}

AnsiString TfrmFrame::GetKitName(int nClass)
{
    DWORD v = (static_cast<DWORD>(CreWord(CRE_KIT)) << 16) | CreWord(CRE_KIT + 2);
    const DWORD b = v & 0x3F;
    auto outside = [b](DWORD nLow, DWORD nHigh) { return b < nLow || b > nHigh; };
    switch (nClass) {
    case 1:
        // The mask keeps bits 6 to 14. A numbered kit that belongs to the other class, such as
        // 0x4015, shrinks to 0x4000 and so counts as no kit.
        if (v != 0x80000000u)
            v &= 0x7FC0;
        break;
    case 2:
        // For the numbered classes a kit number outside the class's own range is replaced by
        // 0x4000, the value for no kit. This keeps one half of a two-class character from showing
        // the other half's kit.
        if ((b > 3 || b == 0) && v != 0x40000000u)
            v = 0x4000;
        break;
    case 3:
        if (outside(19, 21))
            v = 0x4000;
        break;
    case 4:
        if (outside(10, 12))
            v = 0x4000;
        break;
    case 5:
        if (outside(13, 15))
            v = 0x4000;
        break;
    case 6:
        if (outside(4, 6))
            v = 0x4000;
        break;
    case 11:
        if (b != 16 && b != 17 && b != 18 && b != 30 && b != 31)
            v = 0x4000;
        break;
    case 12:
        if (outside(7, 9))
            v = 0x4000;
        break;
    default:
        break;
    }
    if (v == 0x4000)
        return "";

    // Wider than 32 bits so that a large v stays positive and is turned down by the bounds test
    // below; -1 is left free to mean that no row was found.
    long long nRow = -1;
    if (v == 0x40000000u)
        nRow = 31;
    else if (v == 0x80000000u)
        nRow = 30;
    else if ((v & 0x4000) != 0)
        nRow = v & ~0x4000u;
    else {
        // Eight single-bit kits map to rows 22 to 29, so 0x40 gives 22 and 0x200 gives 25. The
        // match is exact, and two bits set together find no row.
        static const DWORD FLAGS[8] = { 0x40, 0x80, 0x100, 0x200, 0x400, 0x800, 0x1000, 0x2000 };
        for (int i = 0; i < 8; ++i)
            if (v == FLAGS[i])
                nRow = 22 + i;
    }
    if (nRow < 0)
        return "";
    auto pKitList = Table("KITLIST");
    if (nRow > pKitList->Count() - 4)
        return "";
    return ResRetrieve->GetString(FigviewTableNumber(*pKitList, static_cast<int>(nRow) + 3, 4));
}

AnsiString TfrmFrame::GetVersionTag()
{
    // The two signatures settle the later editions at once. Other files are judged by comparing
    // experience and levels with the first edition's cap.
    const AnsiString sSignature = DataFile->GetSignature();
    if (sSignature == "CHR V2.0")
        return TAG_TK20;
    if (sSignature == "CHR V2.1")
        return TAG_TK25;

    // This branch works on the ClassXP figures before capping, which is why SetDualClass fills
    // them before it calls CapExperience.
    if (IsDualClass()) {
        const int nActive = Class1Inactive ? 1 : 0;
        const int nFormer = 1 - nActive;
        const int nLevel = StrToInt(ClassLevel[nActive]);
        const DWORD nX = static_cast<DWORD>(StrToInt(ClassXP[nActive]));
        const DWORD nF = static_cast<DWORD>(StrToInt(ClassXP[nFormer]));
        const AnsiString sSymbol = ClassIdsName[nActive];
        if (nX + nF <= CAP_TK10)
            return TAG_TK10;
        // Even the least experience for the active level, added to the former class's, would break
        // the first cap, so the character cannot come from that edition.
        if (nF + static_cast<DWORD>(GetLevelExperience(sSymbol, nLevel)) > CAP_TK10)
            return TAG_TK15;
        // Experience beyond the next level's threshold, with the level not taken, points to the
        // first edition. If the next level needs 60000, an active class holding 70000 gets TK1.0
        // and one holding 55000 gets TK1.5.
        if (nX <= static_cast<DWORD>(GetLevelExperience(sSymbol, nLevel + 1)))
            return TAG_TK15;
        return TAG_TK10;
    }

    const DWORD nE = Experience;
    if (nE <= CAP_TK10)
        return TAG_TK10;
    int aComponents[3] = { 0, 0, 0 };
    const int nCount = ClassComponents(CreByte(CRE_CLASS), aComponents);
    if (nCount == 0)
        return TAG_TK15;
    // Compares the share per class with the next-level thresholds. A single class with 120000 and
    // a next level at 80000 gives TK1.0; a next level at 125000 gives TK1.5.
    const DWORD nShare = nE / static_cast<DWORD>(nCount);
    DWORD nSum = 0;
    bool bBelowShare = false;
    for (int i = 0; i < nCount; ++i) {
        const DWORD n = static_cast<DWORD>(GetLevelExperience(ClassIdsName[i], StrToInt(ClassLevel[i]) + 1));
        nSum += n;
        bBelowShare = bBelowShare || n < nShare;
    }
    return nSum <= CAP_TK10 && bBelowShare ? TAG_TK10 : TAG_TK15;
}

// Rewrites ClassXP in place and leaves Experience as it is. For the later editions it returns
// without a change.
void TfrmFrame::CapExperience()
{
    const AnsiString sTag = GetVersionTag();
    int nCap = 0;
    if (sTag == TAG_TK10)
        nCap = static_cast<int>(CAP_TK10);
    else if (sTag == TAG_TK15)
        nCap = static_cast<int>(CAP_TK15);
    else
        return;

    if (IsSingleClass()) {
        ClassXP[0] = IntToStr(std::min(StrToInt(ClassXP[0]), nCap));
    } else if (IsDualClass()) {
        ClassXP[0] = IntToStr(std::min(StrToInt(ClassXP[0]), nCap));
        ClassXP[1] = IntToStr(std::min(StrToInt(ClassXP[1]), nCap));
    } else if (IsMultiClass()) {
        const bool bThree = !ClassXP[2].IsEmpty();
        // Multi classes are capped on their sum, dual classes on each figure. Two shares of 100000
        // under the 161000 cap become 80500 each; three capped shares become 53666.
        long long nTotal = static_cast<long long>(StrToInt(ClassXP[0])) + StrToInt(ClassXP[1]);
        if (bThree)
            nTotal += StrToInt(ClassXP[2]);
        // The sum is compared as the original's 32-bit integers.
        if (static_cast<int>(static_cast<DWORD>(nTotal)) > nCap) {
            const int nShare = nCap / (bThree ? 3 : 2);
            ClassXP[0] = IntToStr(nShare);
            ClassXP[1] = IntToStr(nShare);
            if (bThree)
                ClassXP[2] = IntToStr(nShare);
        }
    }
}

// nCapClass sets how many levels count and nColumnClass which table column is read. They differ
// for combined classes, where each component has its own level cap but the whole class value picks
// the column.
int TfrmFrame::GetConHitPointBonus(int nCapClass, int nLevel, int nColumnClass)
{
    int nWord = 2;
    switch (nColumnClass) {
    case 2:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 12:
    case 16:
    case 17:
    case 18:
        nWord = 3;
        break;
    default:
        break;
    }
    const int nCapped = CappedLevel(nCapClass, nLevel);
    if (nCapped < 0)
        return 0;
    auto pHpConBon = Table("HPCONBON");
    return FigviewTableNumber(*pHpConBon, CreByte(CRE_CONSTITUTION) + 2, nWord) * nCapped;
}

// Must run after the class setup, since it relies on the caption, ClassId and Class1Inactive. k
// stays the whole class value and serves as the column class throughout.
void TfrmFrame::FillHitPoints()
{
    const int k = CreByte(CRE_CLASS);
    const int nLevel1 = CreByte(CRE_LEVEL1);
    const int nLevel2 = CreByte(CRE_LEVEL1 + 1);
    const int nLevel3 = CreByte(CRE_LEVEL1 + 2);
    int nBonus = 0;
    if (IsSingleClass()) {
        nBonus = GetConHitPointBonus(k, nLevel1, k);
    } else if (IsDualClass()) {
        const int a = ClassId[0];
        const int b = ClassId[1];
        const int nA = GetConHitPointBonus(a, nLevel1, k);
        const int nB = GetConHitPointBonus(b, nLevel2, k);
        // A class without a bonus reports -1; taken as 0 here, it does not add a level to the
        // difference below.
        const int nCapA = CappedLevel(a, nLevel1) < 0 ? 0 : CappedLevel(a, nLevel1);
        const int nCapB = CappedLevel(b, nLevel2) < 0 ? 0 : CappedLevel(b, nLevel2);
        // The former class counts in full, and the active one adds just the capped levels by which
        // it exceeds it. Class 2 stopped at 7 and class 1 active at 12 count 7 + (10 - 7) = 10
        // levels.
        if (Class1Inactive)
            nBonus = nA + (nCapB - nCapA > 0 ? GetConHitPointBonus(b, nCapB - nCapA, k) : 0);
        else
            nBonus = nB + (nCapA - nCapB > 0 ? GetConHitPointBonus(a, nCapA - nCapB, k) : 0);
    } else if (IsMultiClass()) {
        // The bonuses are summed before the division, so the fraction is lost once: 9 and 10 give
        // 19 / 2 = 9.
        if (k == 10 || k == 17)
            nBonus
                = (GetConHitPointBonus(ClassId[0], nLevel1, k) + GetConHitPointBonus(ClassId[1], nLevel2, k)
                      + GetConHitPointBonus(ClassId[2], nLevel3, k))
                / 3;
        else if (k == 7 || k == 8 || k == 9 || k == 13 || k == 14 || k == 15 || k == 16 || k == 18)
            nBonus
                = (GetConHitPointBonus(ClassId[0], nLevel1, k) + GetConHitPointBonus(ClassId[1], nLevel2, k))
                / 2;
    }
    // Current hit points are read as a signed word and the maximum as an unsigned one, so the
    // current value can be below zero.
    eHitPoints->SetText(IntToStr(CreShort(CRE_HIT_POINTS) + nBonus));
    eHitPointsMax->SetText(IntToStr(CreWord(CRE_MAX_HIT_POINTS) + nBonus));
}
