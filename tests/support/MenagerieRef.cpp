/*
 * Turns a creature's id, sequence and facing into a list of animation images and cycles, and draws
 * that list. Picks dispatches on the top hex digit of the id to one family function, which appends
 * its layers in drawing order or sets an error and returns false. Draw runs Picks, settles the
 * colours through PaletteOf and IsUntinted, renders the picks in order onto a copy of the screen
 * and copies the clipped result back. The cycle arithmetic takes facings as 0 to 15. StartFrame
 * stands apart: Draw uses the frame the creature already carries.
 */
#include "MenagerieRef.h"

#include <map>
#include <utility>

namespace MenagerieRef {

namespace {

// The layer defaults to the body, so only shadows, weapons, rings and the like name one. sBitmap
// is left as constructed; the dragon rows fill it in afterwards.
Pick Make(const std::string& sBam, int nCycle, bool bMirror, ELayer eLayer = LAYER_BODY)
{
    Pick p;
    p.sBam = sBam;
    p.nCycle = nCycle;
    p.bMirror = bMirror;
    p.eLayer = eLayer;
    return p;
}

// ---- effects: a random cycle that never turns, the shadow's cycle 0 under it ----
bool Effect(const State& s, std::vector<Pick>& a, std::string& sError)
{
    // n is the id's second hex digit as a plain number, while k keeps the third digit in place:
    // 0x0410 gives n = 4 and k = 0x10. The test k <= 0x10 therefore admits just the digits 0 and
    // 1.
    const int n = (s.nId >> 8) & 0xF, k = s.nId & 0xF0;
    if (n == 4 && k <= 0x10) {
        // The cycle does not turn, but directions past 8 draw it (and its shadow) mirrored.
        const bool bMirror = s.nFacing > 8;
        // List order is drawing order, so the shadow has to go in before the figure.
        a.push_back(Make("SPSHADOW", 0, bMirror, LAYER_SHADOW));
        a.push_back(Make(k == 0 ? "SKLH" : "GLPHWRDH", s.nEffectCycle, bMirror));
        return true;
    }
    sError = "no effect row";
    return false;
}

// ---- birds: "G1", blocks of nine, the group kept but by walking ----
bool Flying(const State& s, std::vector<Pick>& a, std::string& sError)
{
    // Second digits 3 and 4 share one image name; the n > 4 test below keeps the index inside the
    // table.
    static const char* const aPrefixes[5] = { "AEAG", "AGUL", "AVUL", "ABIR", "ABIR" };
    const int n = (s.nId >> 8) & 0xF;
    if (n > 4) {
        sError = "no bird row";
        return false;
    }
    const int g = s.nFlyingGroup, d = s.nFacing;
    // A block of nine holds facings 0 to 8, and 9 to 15 reuse them mirrored. Group 2 at facing 12
    // gives 2 * 9 + 16 - 12 = 22, the same cycle as facing 4 (2 * 9 + 4), flipped.
    a.push_back(Make(std::string(aPrefixes[n]) + "G1", d <= 8 ? g * 9 + d : g * 9 + 16 - d, d > 8));
    return true;
}

// ---- one figure: five groups of sixteen, the facing of construction ----
bool Simple(const State& s, std::vector<Pick>& a, std::string& sError)
{
    // The low digit b matters only when n is 0; the rows for n = 2 and n = 4 accept any b.
    const int n = (s.nId >> 8) & 0xF, k = s.nId & 0xF0, b = s.nId & 0xF;
    std::string sName;
    if (n == 0 && b == 0) {
        sName = k == 0 ? "SNOMC" : "SNOWC";
    } else if (n == 0 && b == 2) {
        sName = k == 0 ? "SNOMM" : "SNOWM";
    } else if (n == 2) {
        sName = "SHMCM";
    } else if (n == 4) {
        sName = k == 0 ? "LHMC" : "LHFC";
    } else {
        sError = "no figure row";
        return false;
    }
    int g = 0;
    switch (s.nSequence) {
    case 1:
    case 5:
    case 16:
        g = 3;
        break;
    case 4:
        g = 2;
        break;
    case 6:
        g = 1;
        break;
    case 9:
        g = 4;
        break;
    default:
        g = 0;
        break;
    }
    // The current facing plays no part. Sequence 4 with construction facing 5 gives 2 * 16 + 5 =
    // 37, whichever way the figure has turned since.
    a.push_back(Make(sName, g * 16 + s.nConstructionFacing, false));
    return true;
}

// ---- ambient life: "G1" west and "G1E" east, rows of eight ----
bool Ambient(const State& s, std::vector<Pick>& a, std::string& sError)
{
    // Picks sends only 0xB000 and 0xC000 ids here, so a false bHigh means 0xB000. The two differ
    // in group numbers and in the last facing their west image covers.
    const bool bHigh = (s.nId & 0xF000) == 0xC000;
    const int n = (s.nId >> 8) & 0xF, k = s.nId & 0xF0;
    std::string sPrefix;
    if (!bHigh && n == 2) {
        sPrefix = k == 0 ? "NBEGL" : "NPROL";
    } else if (bHigh && n >= 1 && n <= 4) {
        // Entry 0 is a filler that lets n index the table directly; the n >= 1 test above keeps it
        // from being used.
        static const char* const aAnimals[5] = { "", "ACAT", "ACHK", "ARAT", "ASQU" };
        sPrefix = aAnimals[n];
    } else {
        sError = "no ambient row";
        return false;
    }
    int g = 0;
    const int q = s.nSequence;
    if (bHigh) {
        // Here sequence 10 has group 0 to itself, which pushes the other groups one up from the
        // 0xB000 numbering below, where sequence 10 falls in with the default group 0.
        g = q == 10 ? 0 : q == 6 ? 2 : q == 4 ? 3 : (q == 1 || q == 5 || q == 16) ? 4 : q == 9 ? 5 : 1;
    } else {
        g = q == 6 ? 1 : q == 4 ? 2 : (q == 1 || q == 5 || q == 16) ? 3 : q == 9 ? 4 : 0;
    }
    const int nLast = bHigh ? 9 : 7, d = s.nFacing;
    if (d <= nLast) {
        // Halving the facing makes neighbours share a column: facings 4 and 5 both draw column 2.
        // The west image thus uses columns 0 to 4 for 0xC000 and 0 to 3 for 0xB000.
        a.push_back(Make(sPrefix + "G1", g * 8 + d / 2, false));
    } else if (s.bSpriteMirror) {
        // The fold differs because the west halves end at different facings. At facing 12 a 0xC000
        // id gives (17 - 12) / 2 = 2, and a 0xB000 id gives (15 - 12) / 2 = 1.
        a.push_back(Make(sPrefix + "G1", g * 8 + ((bHigh ? 17 : 15) - d) / 2, true));
    } else {
        // The east image keeps the unfolded column, so its used columns start at 5 for 0xC000
        // (facing 10) and at 4 for 0xB000 (facing 8).
        a.push_back(Make(sPrefix + "G1E", g * 8 + d / 2, false));
    }
    return true;
}

// ---- several groups of 0x7000: blocks of nine, per-sequence files, second layers ----
bool Monster7000A(const State& s, std::vector<Pick>& a, std::string& sError)
{
    const int n = (s.nId >> 8) & 0xF, nLow = s.nId & 0xFF;
    std::string sPrefix, sSecond;
    // True when a sequence's image name ends in its own digit; false when one image per group
    // holds all the blocks.
    bool bFiles = true;
    if (s.nId == 0x7300 || s.nId == 0x7302) {
        sPrefix = "MEAE";
    } else if (n == 0xF && nLow == 0x3B) {
        sPrefix = "MX3B";
        sSecond = "MY3B";
    } else if (n == 0xF && nLow == 0x3D) {
        sPrefix = "MX3D";
        bFiles = false;
    } else {
        sError = "no several-group row";
        return false;
    }
    // Without the second layer the second prefix's files are the only body.
    if (!sSecond.empty() && !s.bSecondLayer) {
        // The second prefix takes over as the ordinary body, and clearing sSecond stops the same
        // image from being added again as a ring layer below.
        sPrefix = sSecond;
        sSecond.clear();
    }
    // nGroup is the number after "G", nBlock the block of nine cycles, and cDigit the suffix of
    // the file. A cDigit of 0 means the plain group file without a suffix.
    struct SRow {
        int nGroup, nBlock;
        char cDigit;
    };
    SRow r { 1, 1, 0 };
    switch (s.nSequence) {
    case 1:
    case 5:
    case 16:
        r = { 1, 4, '4' };
        break;
    case 2:
        r = { 2, 6, '6' };
        break;
    case 3:
        r = { 2, 5, '5' };
        break;
    case 4:
        r = { 1, 3, '3' };
        break;
    case 6:
        r = { 1, 2, '2' };
        break;
    case 8:
        // The attack block serves both as block and as file digit, so it has to be a single
        // decimal digit for the name to make sense.
        r = { 2, s.nAttackBlock, static_cast<char>('0' + s.nAttackBlock) };
        break;
    case 9:
        r = { 1, 5, '5' };
        break;
    case 10:
        r = { 1, 0, '1' };
        break;
    case 11:
        r = { 2, 0, 0 };
        break;
    case 12:
        r = { 2, 1, '1' };
        break;
    case 13:
        r = { 2, 2, '2' };
        break;
    default:
        break;
    }
    if (!bFiles) {
        // 0x7F3D: awake, dying and sleeping blocks of its own (no "FINALFIGHT" in the pens).
        if (s.nSequence == 1) {
            // Only the block is replaced, because these sequences already stand in group 1. At
            // facing 3, sequence 1 becomes cycle 7 * 9 + 3 = 66 in place of 4 * 9 + 3 = 39.
            r.nBlock = 7;
        } else if (s.nSequence == 5 || s.nSequence == 16) {
            r.nBlock = 6;
        }
    }
    // These sequences show no weapon layer, even when a weapon is set.
    const bool bHidden = s.nSequence == 1 || s.nSequence == 2 || s.nSequence == 3 || s.nSequence == 5 || s.nSequence == 9
        || s.nSequence == 16;
    const std::string sGroup = std::string("G") + static_cast<char>('0' + r.nGroup);
    // For "MEAE", sequence 4 at facing 10 gives the file "MEAEG13" and cycle 3 * 9 + 16 - 10 = 33,
    // mirrored.
    const std::string sFile = sGroup + (bFiles && r.cDigit != 0 ? std::string(1, r.cDigit) : std::string());
    const int d = s.nFacing;
    const int nCycle = d <= 8 ? r.nBlock * 9 + d : r.nBlock * 9 + 16 - d;
    a.push_back(Make(sPrefix + sFile, nCycle, d > 8));
    if (!sSecond.empty()) {
        a.push_back(Make(sSecond + sFile, nCycle, d > 8, LAYER_RING));
    }
    if (!s.sWeapon.empty() && !bHidden) {
        // The weapon's name is built from the group alone, without the sequence digit, while its
        // cycle is the body's, so both layers show the same pose.
        a.push_back(Make(sPrefix + sGroup + s.sWeapon, nCycle, d > 8, LAYER_WEAPON));
    }
    return true;
}

// ---- rows of eight split at direction 9 (0x7000 second layout, 0xA000, 0x2000, 0x9000) ----
Pick Row8(const State& s, const std::string& sGroupName, int nRow)
{
    const int d = s.nFacing;
    // Facings 0 to 9 lie in columns 0 to 4 of the west image. Facing 9 belongs here, so it is
    // neither mirrored nor taken from the east file.
    if (d <= 9) {
        return Make(sGroupName, nRow * 8 + d / 2, false);
    }
    if (s.bSpriteMirror) {
        // Facing 12 in row 3 gives 3 * 8 + (17 - 12) / 2 = 26, mirrored. For facings 10 to 15 the
        // value 17 - d runs from 7 to 2, so the modulo leaves it unchanged.
        return Make(sGroupName, nRow * 8 + ((17 - d) % 16) / 2, true);
    }
    // The east file keeps the full row numbering, so only its columns 5 to 7 are asked for.
    return Make(sGroupName + "E", nRow * 8 + d / 2, false);
}

// Maps each sequence to a group file and a row of eight, and leaves the facing to Row8. Picks also
// routes low digit 6 here, which the first test answers with the error.
bool Monster7000B(const State& s, std::vector<Pick>& a, std::string& sError)
{
    if (((s.nId >> 8) & 0xF) != 0xB || (s.nId & 0xF) > 5) {
        sError = "no two-group row";
        return false;
    }
    int g = 1, nRow = 1;
    switch (s.nSequence) {
    case 1:
    case 5:
    case 16:
        nRow = 4;
        break;
    case 4:
        nRow = 3;
        break;
    case 6:
        nRow = 2;
        break;
    case 8:
        g = 2, nRow = 2;
        break;
    case 9:
        nRow = 5;
        break;
    case 10:
        nRow = 0;
        break;
    case 11:
    case 13:
        g = 2, nRow = 0;
        break;
    case 12:
        g = 2, nRow = 1;
        break;
    default:
        break;
    }
    a.push_back(Row8(s, std::string("MWLFG") + static_cast<char>('0' + g), nRow));
    return true;
}

// The armed families: the rows of their sequences and the weapon's place by the column.
bool Armed(const State& s, std::vector<Pick>& a, std::string& sError)
{
    // Serves 0xA000 and 0x2000, which differ in prefix, weapon codes and several sequence rows;
    // bA000 selects between them throughout.
    const bool bA000 = (s.nId & 0xF000) == 0xA000;
    const int nKind = (s.nId >> 8) & 0xF;
    std::string sPrefix, sCodes[2];
    if (bA000 && nKind == 1) {
        sPrefix = "MHOB", sCodes[0] = "S1", sCodes[1] = "BW";
    } else if (!bA000 && nKind == 0) {
        // Only the second code is set, so sCodes[0] stays empty. The emptiness tests below keep an
        // unarmed figure from matching it.
        sPrefix = "MSIR", sCodes[1] = "BW";
    } else {
        sError = "no armed row";
        return false;
    }
    // Index 1 also results when the weapon matches neither code, so the index means something only
    // together with bWeapon.
    const int nCodeIndex = !s.sWeapon.empty() && s.sWeapon == sCodes[0] ? 0 : 1;
    const bool bWeapon = !s.sWeapon.empty() && (s.sWeapon == sCodes[0] || s.sWeapon == sCodes[1]);
    int g = 1, nRow = 1;
    bool bHidden = false;
    switch (s.nSequence) {
    case 1:
    case 5:
    case 16:
        nRow = 4, bHidden = true;
        break;
    case 2:
        if (bA000) {
            nRow = 1;
        } else {
            g = 2, nRow = 1;
        }
        break;
    case 3:
        nRow = bA000 ? 1 : 2;
        break;
    case 4:
        nRow = 3;
        break;
    case 6:
        nRow = bA000 ? 2 : 1;
        break;
    case 8:
        g = 2, nRow = 2;
        break;
    case 9:
        nRow = 5, bHidden = true;
        break;
    case 10:
        nRow = 0;
        break;
    case 11:
        // For 0xA000, the second code moves sequences 11, 12 and 13 all to row 2 of group 2;
        // otherwise each keeps a row of its own.
        g = 2, nRow = bA000 && nCodeIndex != 0 && bWeapon ? 2 : 0;
        break;
    case 12:
        g = 2, nRow = bA000 && nCodeIndex != 0 && bWeapon ? 2 : (bA000 ? 1 : 0);
        break;
    case 13:
        // The jab's row is drawn at random (s.nJabRow) unless a second code plays the shooting row.
        g = 2, nRow = bA000 && nCodeIndex != 0 && bWeapon ? 2 : (bA000 ? s.nJabRow : 0);
        break;
    default:
        nRow = bA000 ? 1 : 2;
        break;
    }
    const std::string sGroup = std::string("G") + static_cast<char>('0' + g);
    const Pick body = Row8(s, sPrefix + sGroup, nRow);
    // An unknown weapon code is treated like no weapon, and the hidden sequences leave the body
    // alone.
    if (!bWeapon || bHidden) {
        a.push_back(body);
        return true;
    }
    const Pick weapon = [&] {
        // Only the first letter of the code enters the name: "BW" on "MHOB" in group 1 gives
        // "MHOBBG1". The row is the body's, so the two images stay in step. Row8 answers a body
        // layer, hence the change of layer afterwards.
        Pick w = Row8(s, sPrefix + s.sWeapon[0] + sGroup, nRow);
        w.eLayer = LAYER_WEAPON;
        return w;
    }();
    const int d = s.nFacing;
    // A mirrored figure is ordered by the facing its image was taken from: mirrored facing 12
    // counts as 4. Facing 9 is not mirrored and stays 9.
    const int c = s.bSpriteMirror && d > 9 ? (16 - d) % 16 : d;
    // The first entry ends up underneath. Facings 0 to 2 put the weapon on top and 8 puts it
    // below; between them bWeaponInFront brings it to the top. From 9 on the flag works the other
    // way round, and setting it puts the weapon below.
    bool bWeaponFirst = false;
    if (c <= 2) {
        bWeaponFirst = false;
    } else if (c <= 7) {
        bWeaponFirst = !s.bWeaponInFront;
    } else if (c == 8) {
        bWeaponFirst = true;
    } else {
        bWeaponFirst = s.bWeaponInFront;
    }
    if (bWeaponFirst) {
        a.push_back(weapon);
        a.push_back(body);
    } else {
        a.push_back(body);
        a.push_back(weapon);
    }
    return true;
}

// ---- three groups: 0x9000 rows of eight by direction pair, 0x8000 blocks of sixteen ----
bool Monster8000(const State& s, std::vector<Pick>& a, std::string& sError)
{
    const bool b9000 = (s.nId & 0xF000) == 0x9000;
    if ((s.nId & 0x0F00) != 0) {
        sError = "no three-group row";
        return false;
    }
    // nCells becomes the number after "G" in the file name, and nGroup is the row of eight
    // (0x9000) or the block of sixteen (0x8000) within that file.
    struct SRow {
        int nCells, nGroup;
    };
    static const SRow a9000[17] = { { 1, 1 }, { 3, 2 }, { 3, 0 }, { 1, 1 }, { 3, 1 }, { 3, 2 }, { 1, 0 }, { 1, 1 },
        { 1, 1 }, { 3, 3 }, { 1, 2 }, { 2, 0 }, { 2, 1 }, { 2, 0 }, { 1, 1 }, { 1, 1 }, { 3, 2 } };
    static const SRow a8000[17] = { { 2, 1 }, { 2, 3 }, { 2, 1 }, { 2, 1 }, { 2, 2 }, { 2, 3 }, { 2, 0 }, { 2, 1 },
        { 2, 1 }, { 2, 4 }, { 1, 0 }, { 3, 0 }, { 3, 1 }, { 3, 2 }, { 2, 1 }, { 2, 1 }, { 2, 3 } };
    // A sequence outside 1 to 16 plays as 7, which keeps the index inside both tables and leaves
    // entry 0 unused. For 0x9000, sequence 4 reads { 3, 1 }: the file "MOGRG3", row 1.
    const int q = s.nSequence >= 1 && s.nSequence <= 16 ? s.nSequence : 7;
    const SRow r = b9000 ? a9000[q] : a8000[q];
    const std::string sGroup = std::string(b9000 ? "MOGRG" : "MWYVG") + static_cast<char>('0' + r.nCells);
    const int d = s.nFacing;
    if (b9000) {
        a.push_back(Row8(s, sGroup, r.nGroup));
        return true;
    }
    const int g = r.nGroup;
    if (d <= 9) {
        a.push_back(Make(sGroup, g * 16 + d, false));
    } else if (s.bSpriteMirror) {
        // The first block of the group 1 file folds around 16 and the others around 17. At facing
        // 12, sequence 10 gives 16 - 12 = 4, while sequence 4 gives 2 * 16 + 17 - 12 = 37.
        a.push_back(Make(sGroup, r.nCells == 1 && g == 0 ? g * 16 + 16 - d : g * 16 + 17 - d, true));
    } else {
        a.push_back(Make(sGroup + "E", g * 16 + d, false));
    }
    return true;
}

// ---- split-file four parts (0x13xx): a file per part and group digit ----
bool Monster1000B(const State& s, std::vector<Pick>& a)
{
    // cSet follows "MDEMG" in the name, nGroup is the block of nine, and cDigit is the last
    // character of the name, or 0 for none.
    struct SRow {
        char cSet;
        int nGroup;
        char cDigit;
    };
    static const SRow aRows[17] = { { '1', 1, 0 }, { '1', 4, '4' }, { '2', 6, '6' }, { '2', 5, '5' }, { '1', 3, '3' },
        { '1', 4, '4' }, { '1', 2, '2' }, { '1', 1, 0 }, { '2', 3, '3' }, { '1', 5, '5' }, { '1', 0, '1' },
        { '2', 0, 0 }, { '2', 1, '1' }, { '2', 2, '2' }, { '1', 1, 0 }, { '1', 1, 0 }, { '1', 4, '4' } };
    // Entry 7 stands in for a sequence outside 1 to 16, so the index never leaves the table.
    const SRow& r = aRows[s.nSequence >= 1 && s.nSequence <= 16 ? s.nSequence : 7];
    const int d = s.nFacing;
    const int nCycle = d <= 8 ? r.nGroup * 9 + d : r.nGroup * 9 + 16 - d;
    // The four parts share one cycle and differ only in the part number. Sequence 4 at facing 2
    // draws "MDEMG113" to "MDEMG143", each in cycle 3 * 9 + 2 = 29.
    for (int p = 1; p <= 4; p++) {
        std::string sName = std::string("MDEMG") + r.cSet + static_cast<char>('0' + p);
        if (r.cDigit != 0) {
            sName += r.cDigit;
        }
        a.push_back(Make(sName, nCycle, d > 8));
    }
    return true;
}

// ---- dragons (0x12xx): nine part files per group, block and folded direction ----
bool Monster1000C(const State& s, std::vector<Pick>& a, std::string& sError)
{
    const int v = s.nId & 0xF;
    // Low digits 3 to 8 index the six hues as v - 3, so this limit also keeps that lookup in
    // range.
    if (v > 8) {
        sError = "no dragon row";
        return false;
    }
    struct SRow {
        int nGroup, nBlock;
    };
    static const SRow aRows[17] = { { 2, 0 }, { 4, 1 }, { 5, 1 }, { 2, 0 }, { 4, 0 }, { 4, 1 }, { 2, 0 }, { 2, 0 },
        { 5, 1 }, { 4, 2 }, { 1, 0 }, { 3, 0 }, { 3, 0 }, { 3, 0 }, { 2, 0 }, { 2, 0 }, { 4, 1 } };
    const SRow& r = aRows[s.nSequence >= 1 && s.nSequence <= 16 ? s.nSequence : 7];
    const std::string sPrefix = v == 1 ? "MDR2" : v == 2 ? "MDR3" : "MDR1";
    static const char* const aHues[6] = { "GR", "AQ", "BL", "BR", "MC", "PU" };
    // f is the facing on the drawn side: 11 folds to 5 and is mirrored. It goes into both the file
    // name and the cycle.
    const int d = s.nFacing, f = d <= 8 ? d : 16 - d;
    for (int p = 1; p <= 9; p++) {
        // The name is the prefix, then group, part, block and folded facing. For low digit 0,
        // sequence 9 at facing 11, part 3 is "MDR14325" in cycle 2 * 9 + 5 = 23, mirrored.
        std::string sName = sPrefix;
        sName += static_cast<char>('0' + r.nGroup);
        sName += static_cast<char>('0' + p);
        sName += static_cast<char>('0' + r.nBlock);
        sName += static_cast<char>('0' + f);
        Pick pick = Make(sName, r.nBlock * 9 + f, d > 8);
        if (v >= 3) {
            // The hues share the "MDR1" images and differ in this palette bitmap, which is chosen
            // per group: low digit 3 in group 4 asks for "MDR1_GR4". Draw applies it to the pick
            // ahead of the family's palette.
            pick.sBitmap = "MDR1_" + std::string(aHues[v - 3]) + static_cast<char>('0' + r.nGroup);
        }
        a.push_back(pick);
    }
    return true;
}

// ---- four parts in three groups (0x1000 to 0x11FF): blocks of sixteen ----
bool Monster1000A(const State& s, std::vector<Pick>& a, std::string& sError)
{
    const int n = (s.nId >> 8) & 0xF;
    if (n > 1) {
        sError = "no four-part row";
        return false;
    }
    const bool bTan = n == 1;
    struct SRow {
        int nGroup, nBlock;
    };
    // Casting and the jab differ: "MTAN" casts in block 2 of group 3 and jabs in its block 0.
    SRow r { 2, 1 };
    switch (s.nSequence) {
    case 1:
    case 5:
    case 16:
        r = { 2, 3 };
        break;
    case 2:
        r = bTan ? SRow { 3, 2 } : SRow { 2, 1 };
        break;
    case 4:
        r = { 2, 2 };
        break;
    case 6:
        r = { 2, 0 };
        break;
    case 9:
        r = { 2, 4 };
        break;
    case 10:
        r = { 1, 0 };
        break;
    case 11:
        r = { 3, 0 };
        break;
    case 12:
        r = { 3, 1 };
        break;
    case 13:
        r = bTan ? SRow { 3, 0 } : SRow { 3, 2 };
        break;
    default:
        break;
    }
    const int d = s.nFacing;
    // Only "MTAN" turns to "E" files for the east, and only without sprite mirroring. "MWYV"
    // mirrors its west images whatever the setting.
    const bool bExtend = bTan && !s.bSpriteMirror;
    const std::string sGroup = std::string(bTan ? "MTANG" : "MWYVG") + static_cast<char>('0' + r.nGroup);
    for (int p = 1; p <= 4; p++) {
        const std::string sName = sGroup + static_cast<char>('0' + p);
        if (d <= 9) {
            a.push_back(Make(sName, 16 * r.nBlock + d, false));
        } else if (bExtend) {
            a.push_back(Make(sName + "E", 16 * r.nBlock + d, false));
        } else {
            // Sequence 10's block (group 1, block 0) folds around 16 and the others around 17, so
            // facing 12 reads column 4 there and column 5 elsewhere.
            const int c = r.nGroup == 1 && r.nBlock == 0 ? 16 - d : 17 - d;
            a.push_back(Make(sName, 16 * r.nBlock + c, true));
        }
    }
    return true;
}

// ---- the creature in a hole (0x3000): the hole under the body, both of one row ----
bool Monster3000(const State& s, std::vector<Pick>& a, std::string& sError)
{
    if ((s.nId & 0x0F00) != 0) {
        sError = "no hole row";
        return false;
    }
    int g = 1, nRow = 0;
    const int q = s.nSequence;
    // The same sequence can mean different rows in and out of the hole: sequence 10 is group 1 row
    // 0 while hidden, but group 1 row 3 once emerged.
    if (!s.bEmerged) {
        // In the hole; sequence 14 has just brought it out (its row is drawn out of the hole).
        if (q == 5 || q == 9 || q == 10 || q == 16) {
            g = 1, nRow = 0;
        } else if (q == 14) {
            g = 2, nRow = 1;
        } else {
            g = 2, nRow = 0;
        }
    } else {
        if (q == 1 || q == 5 || q == 16) {
            g = 1, nRow = 1;
        } else if (q == 9) {
            g = 1, nRow = 0;
        } else if (q == 11 || q == 13) {
            g = 3, nRow = 0;
        } else if (q == 12) {
            g = 3, nRow = 1;
        } else if (q == 15) {
            g = 2, nRow = 2;
        } else {
            g = 1, nRow = 3;
        }
    }
    const std::string sGroup = std::string("G") + static_cast<char>('0' + g);
    // Hole and body take the same group and row, so they must change together. The hole is added
    // first to lie beneath, and its layer is set by hand because Row8 answers a body layer.
    Pick hole = Row8(s, "MAKHD" + sGroup, nRow);
    hole.eLayer = LAYER_HOLE;
    a.push_back(hole);
    a.push_back(Row8(s, "MAKH" + sGroup, nRow));
    return true;
}

// ---- one BAM pair per sequence (0xE000, kind 8 "MOR1" to "MOR5") ----
bool MonsterE000(const State& s, std::vector<Pick>& a, std::string& sError)
{
    // v is the id's third digit, and 0 to 4 become "MOR1" to "MOR5": 0xE820 draws "MOR3".
    const int g = (s.nId >> 8) & 0xF, v = (s.nId >> 4) & 0xF;
    if (g != 0x8 || v > 4) {
        sError = "no one-BAM-per-sequence row";
        return false;
    }
    const bool o = s.bOptionalImages;
    static const char* const aSuffixes[17] = { "SC", "GU", "CA", "SP", "GH", "DE", "SD", "SC", "A4", "TW", "WK", "A1",
        "A2", "A3", "SC", "SC", "SL" };
    const int q = s.nSequence >= 1 && s.nSequence <= 16 ? s.nSequence : 7;
    std::string sSuffix = aSuffixes[q];
    // Without the optional images, sequences 2, 3 and 8 fall back to the ready image "SC", and 12
    // and 13 to the first attack "A1", so only images of the basic set are asked for.
    if (!o && (q == 2 || q == 3 || q == 8)) {
        sSuffix = "SC";
    } else if (!o && (q == 12 || q == 13)) {
        sSuffix = "A1";
    }
    const std::string sPrefix = std::string("MOR") + static_cast<char>('1' + v);
    const int d = s.nFacing;
    auto pick = [&](const std::string& sName, ELayer eLayer) {
        Pick p;
        if (d <= 9) {
            // Each image holds a single row, so the cycle is the column alone, with no row offset
            // as in Row8.
            p = Make(sName, d / 2, false, eLayer);
        } else if (s.bSpriteMirror) {
            p = Make(sName, ((17 - d) % 16) / 2, true, eLayer);
        } else {
            p = Make(sName + "E", d / 2, false, eLayer);
        }
        return p;
    };
    const Pick body = pick(sPrefix + sSuffix, LAYER_BODY);
    // Sequences 5 and 9 drop the weapon, but 1 and 16 keep it, unlike in the armed families.
    if (s.sWeapon.empty() || q == 5 || q == 9) {
        a.push_back(body);
        return true;
    }
    const Pick weapon = pick(sPrefix + s.sWeapon[0] + sSuffix, LAYER_WEAPON);
    const int c = s.bSpriteMirror && d > 9 ? (16 - d) % 16 : d;
    // The same layer order as in Armed; a change to one rule normally belongs in the other as
    // well.
    const bool bWeaponFirst = c <= 2 ? false : c <= 7 ? !s.bWeaponInFront : c == 8 ? true : s.bWeaponInFront;
    if (bWeaponFirst) {
        a.push_back(weapon);
        a.push_back(body);
    } else {
        a.push_back(body);
        a.push_back(weapon);
    }
    return true;
}

// ---- older character layout (class digit 4 of 0x5000 and 0x6000) ----
bool CharacterOld(const State& s, std::vector<Pick>& a, std::string& sError)
{
    const int r = s.nId & 0xF;
    if (((s.nId >> 8) & 0xF) != 4 || r > 6) {
        sError = "no older character row";
        return false;
    }
    // Low digits 5 and 6 share one body, and the r > 6 test above bounds the index.
    static const char* const aBodies[7] = { "UDRZ", "UELM", "CMNK", "MSKL", "USAR", "MDGU", "MDGU" };
    const std::string sBody = std::string(aBodies[r]) + "1";
    const std::string sShadow = r == 4 ? "SSHD" : "CSHD";
    const std::string sParts = (r == 0 || r == 2 || r == 3) ? "WPM" : "WPL";
    const bool bHelmet = r != 1 && r != 2 && r != 4;
    const int q = s.nSequence >= 1 && s.nSequence <= 16 ? s.nSequence : 7;
    int d = s.nFacing;
    const bool bWalk = q == 10;
    if (!bWalk) {
        // Clearing the low bit turns 11 into 10. It has to happen before the columns, the
        // mirroring and the layer order are worked out, as all of them use d.
        d &= ~1; // every other sequence turns the figure to the even facing below
    }
    // Group, row and the layers the sequence hides.
    std::string sGroup = "G1";
    int nRow = 1;
    bool bPartsHidden = false, bHelmetHidden = false;
    switch (q) {
    case 1:
    case 5:
    case 16:
        nRow = 6, bPartsHidden = bHelmetHidden = true;
        break;
    case 2:
    case 3:
        sGroup = "CA", nRow = s.nCastRow, bPartsHidden = true;
        break;
    case 4:
        nRow = 5;
        break;
    case 6:
        nRow = 2;
        break;
    case 9:
        nRow = 7, bPartsHidden = bHelmetHidden = true;
        break;
    case 10:
        // Walking alone has images for odd facings, kept in "W2", while the even ones stay in
        // "G1". Both use row 0 and the column d / 2.
        sGroup = (d & 1) != 0 ? "W2" : "G1", nRow = 0;
        break;
    case 8:
    case 11:
        sGroup = "A1", nRow = 0;
        break;
    case 12:
        sGroup = "A3", nRow = 0;
        break;
    case 13:
        sGroup = "A5", nRow = 0;
        break;
    default:
        nRow = 1; // ready with a one-handed weapon
        break;
    }
    const bool bMirrored = s.bSpriteMirror && d > 9;
    // Walking folds around 16, so facing 11 reads column (16 - 11) / 2 = 2, the column of facing
    // 5. Other sequences have even facings here and fold around 17: 10 gives 7 / 2 = 3.
    const int nColumn = !bMirrored ? d / 2 : bWalk ? (16 - d) / 2 : ((17 - d) % 16) / 2;
    const int nCycle = nRow * 8 + nColumn;
    auto layer = [&](const std::string& sName, ELayer eLayer) {
        // West facings and mirrored ones both use the plain file; only an unmirrored east facing
        // takes the "E" file.
        return d <= 9 || bMirrored ? Make(sName, nCycle, bMirrored, eLayer) : Make(sName + "E", nCycle, false, eLayer);
    };
    // The shadow first, in the column of the facing itself (never the mirrored column): the east
    // comes from its "E" images, or under "Sprite Mirror" from its "X" images, which are drawn into
    // the figure's one picture and so mirrored with it.
    if (d <= 9) {
        a.push_back(Make(sShadow + sGroup, nRow * 8 + d / 2, false, LAYER_SHADOW));
    } else {
        a.push_back(
            Make(sShadow + sGroup + (s.bSpriteMirror ? "X" : "E"), nRow * 8 + d / 2, bMirrored, LAYER_SHADOW));
    }
    const Pick body = layer(sBody + sGroup, LAYER_BODY);
    // Each list holds one pick or none, so the ordering below can add a missing part without
    // testing for it.
    std::vector<Pick> aWeapon, aShield, aHelmet;
    if (!s.sWeapon.empty() && !bPartsHidden) {
        aWeapon.push_back(layer(sParts + s.sWeapon + sGroup, LAYER_WEAPON));
    }
    if (!s.sShield.empty() && !bPartsHidden) {
        aShield.push_back(layer(sParts + s.sShield + sGroup, LAYER_SHIELD));
    }
    if (!s.sHelmet.empty() && bHelmet && !bHelmetHidden) {
        aHelmet.push_back(layer(sParts + s.sHelmet + sGroup, LAYER_HELMET));
    }
    // Mirrored facings 10 to 14 become 6 to 2, so a mirrored figure is layered like the west
    // figure it is drawn from.
    const int f = bMirrored ? (16 - d) % 16 : d;
    auto add = [&](const std::vector<Pick>& v) { a.insert(a.end(), v.begin(), v.end()); };
    // The helmet follows the body at once in every order, so it lies over it. The shield lies over
    // the body up to facing 7 and under it from 8 on. bWeaponInFront puts the weapon last for 3 to
    // 7, but under the body from 9 on.
    if (f <= 2) {
        a.push_back(body), add(aHelmet), add(aShield), add(aWeapon);
    } else if (f <= 7) {
        if (!s.bWeaponInFront) {
            add(aWeapon);
        }
        a.push_back(body), add(aHelmet), add(aShield);
        if (s.bWeaponInFront) {
            add(aWeapon);
        }
    } else if (f == 8) {
        add(aShield), add(aWeapon), a.push_back(body), add(aHelmet);
    } else {
        add(aShield);
        if (s.bWeaponInFront) {
            add(aWeapon);
        }
        a.push_back(body), add(aHelmet);
        if (!s.bWeaponInFront) {
            add(aWeapon);
        }
    }
    return true;
}

} // namespace

bool Picks(const State& state, std::vector<Pick>& aPicks, std::string& sError)
{
    // The families only append, so leftovers from an earlier call have to go first. Each checks
    // its row before its first append, so the list is still empty when false is returned. sError
    // is written only on failure and not cleared here.
    aPicks.clear();
    switch (state.nId & 0xF000) {
    case 0x0000:
        return Effect(state, aPicks, sError);
    case 0xD000:
        return Flying(state, aPicks, sError);
    case 0x4000:
        return Simple(state, aPicks, sError);
    case 0xB000:
    case 0xC000:
        return Ambient(state, aPicks, sError);
    case 0x7000:
        // Only the second and the last digit decide, so the third is free: 0x7B00 and 0x7B10 both
        // go to the two-group rows.
        return ((state.nId >> 8) & 0xF) == 0xB && (state.nId & 0xF) <= 6 ? Monster7000B(state, aPicks, sError)
                                                                         : Monster7000A(state, aPicks, sError);
    case 0xA000:
    case 0x2000:
        return Armed(state, aPicks, sError);
    case 0x8000:
    case 0x9000:
        return Monster8000(state, aPicks, sError);
    case 0x1000: {
        const int n = (state.nId >> 8) & 0xF;
        // Second digits other than 2 and 3 go to Monster1000A, which accepts 0 and 1 and reports
        // the rest.
        return n == 3 ? Monster1000B(state, aPicks)
            : n == 2  ? Monster1000C(state, aPicks, sError)
                      : Monster1000A(state, aPicks, sError);
    }
    case 0x3000:
        return Monster3000(state, aPicks, sError);
    case 0xE000:
        return MonsterE000(state, aPicks, sError);
    case 0x5000:
    case 0x6000:
        return CharacterOld(state, aPicks, sError);
    default:
        sError = "no family table for the id";
        return false;
    }
}

// Answers for ids without picks too: 0x4300 gives PALETTE_BAM, although Simple has no row for it.
// sBitmap is filled only along with PALETTE_BITMAP and is empty otherwise.
EPalette PaletteOf(uint16_t nId, std::string& sBitmap)
{
    sBitmap.clear();
    switch (nId & 0xF000) {
    case 0x4000:
        return ((nId >> 8) & 0xF) == 3 ? PALETTE_BAM : PALETTE_RANGES;
    case 0xB000:
        return ((nId >> 8) & 0xF) <= 1 ? PALETTE_BAM : PALETTE_RANGES;
    case 0xC000:
        return ((nId >> 8) & 0xF) <= 5 ? PALETTE_BAM : PALETTE_RANGES;
    case 0x7000:
        if (nId == 0x7B01) {
            sBitmap = "MWLF_WO";
            return PALETTE_BITMAP;
        }
        return PALETTE_BAM;
    case 0x9000:
    case 0xA000:
        return PALETTE_RANGES;
    case 0x2000:
        return ((nId >> 8) & 0xF) == 0 || ((nId >> 8) & 0xF) == 2 ? PALETTE_RANGES : PALETTE_BAM;
    case 0x5000:
    case 0x6000:
        // "UELM" and "USAR" keep their BAM colours.
        return (nId & 0xF) == 1 || (nId & 0xF) == 4 ? PALETTE_BAM : PALETTE_RANGES;
    default:
        return PALETTE_BAM;
    }
}

bool DropsShadowMirrored(uint16_t nId)
{
    switch (nId & 0xF000) {
    case 0x7000:
        // The same test that routes an id to Monster7000B in Picks; the two have to change
        // together.
        return ((nId >> 8) & 0xF) == 0xB && (nId & 0xF) <= 6;
    case 0x2000:
    case 0x3000:
    case 0x8000:
    case 0x9000:
    case 0xA000:
    case 0xE000:
        return true;
    default:
        // Effects, birds and figures keep theirs; ambient life draws its shadow pixels opaque
        // (without the translucent shadow); the several-group 0x7000 rows always keep theirs
        // translucent.
        return false;
    }
}

int StartFrame(const State& state)
{
    // Awakening plays the lying row backwards from its last frame (frame −1), but for birds, which
    // show it as standing ready, the one-BAM-per-sequence family, which starts its own awakening
    // image at 0, and the hole dweller in its hole, which shows standing ready.
    if (state.nSequence != 1) {
        return 0;
    }
    switch (state.nId & 0xF000) {
    case 0xD000:
    case 0xE000:
        return 0;
    case 0x3000:
        return state.bEmerged ? -1 : 0;
    default:
        return -1;
    }
}

bool IsUntinted(uint16_t nId)
{
    // The last test takes in 0x7310 to 0x731F. For all these ids Draw passes white in place of the
    // creature's tint.
    return nId == 0x7F3B || nId == 0x7F3C || ((nId & 0xFF00) == 0x7300 && (nId & 0xF0) == 0x10);
}

namespace {

// The image read from the bytes, decoded once for the same name and bytes: a creature is drawn
// many times from the same few images, and decoding every frame of an image each time took most
// of a draw. Null (and sError) when the bytes are not a plain BAM.
const PaperDollRef::Bam* Decoded(const std::string& sName, const std::vector<uint8_t>& aBytes, std::string& sError)
{
    // The source bytes are kept beside the decoded image so that a later call can tell whether the
    // name still stands for the same data.
    struct SDecoded {
        std::vector<uint8_t> aBytes;
        PaperDollRef::Bam bam;
    };
    // Lives until the process ends and has no lock, so calls must come from one thread at a time.
    // Map nodes do not move, so a returned pointer outlasts the adding of other names.
    static std::map<std::string, SDecoded> s_decoded;
    auto it = s_decoded.find(sName);
    // The name alone is not enough: when other bytes come under a known name, the image is decoded
    // anew and replaces the old one, also behind pointers handed out earlier.
    if (it != s_decoded.end() && it->second.aBytes == aBytes) {
        return &it->second.bam;
    }
    // Decoding into a local first means that a failed read leaves the entry kept for this name as
    // it was.
    SDecoded decoded;
    if (!PaperDollRef::ReadBam(aBytes, decoded.bam, sError)) {
        return nullptr;
    }
    decoded.aBytes = aBytes;
    SDecoded& kept = s_decoded[sName];
    kept = std::move(decoded);
    return &kept.bam;
}

} // namespace

// The screen is written only after all picks have been rendered, so a false return leaves it as it
// was. bam and bitmap are called with a resource name and supply its bytes.
bool Draw(VidRef::Image& screen, const VidRef::Display& display, const Creature& creature, const VidRef::Rect& rClip,
    const FBytes& bam, const FBytes& bitmap, const PaperDollRef::Gradients& gradients, std::string& sError)
{
    std::vector<Pick> aPicks;
    if (!Picks(creature.state, aPicks, sError)) {
        return false;
    }
    std::string sBitmap;
    const EPalette ePalette = PaletteOf(creature.state.nId, sBitmap);
    std::vector<VidRef::Entry> aBitmapPalette;
    if (ePalette == PALETTE_BITMAP) {
        PaperDollRef::Gradients colours;
        // Only a bitmap of exactly 256 pixels counts as a palette. Otherwise the list stays empty
        // and the size test further down keeps the image's own colours.
        if (PaperDollRef::ReadGradients(bitmap(sBitmap), colours, sError) && colours.nWidth * colours.nHeight == 256) {
            for (int i = 0; i < 256; i++) {
                // Pixels are taken row by row: in a bitmap 16 wide, entry 35 is x = 3, y = 2. The
                // lowest byte is red, so 0x332211 gives r = 0x11, g = 0x22 and b = 0x33.
                const uint32_t c = colours.At(i % colours.nWidth, i / colours.nWidth);
                VidRef::Entry e;
                e.r = uint8_t(c & 0xFF);
                e.g = uint8_t((c >> 8) & 0xFF);
                e.b = uint8_t((c >> 16) & 0xFF);
                aBitmapPalette.push_back(e);
            }
        }
        // A missing or unusable palette bitmap does not stop the drawing, so its message must not
        // linger.
        sError.clear();
    }
    const bool bUntinted = IsUntinted(creature.state.nId);
    // Rendering goes to a copy because FxRender is not given the clip rectangle; the clip is
    // applied when the copy is transferred at the end.
    VidRef::Image fx = screen;
    for (const Pick& pick : aPicks) {
        const PaperDollRef::Bam* pImage = Decoded(pick.sBam, bam(pick.sBam), sError);
        if (pImage == nullptr) {
            sError = pick.sBam + ": " + sError;
            return false;
        }
        const PaperDollRef::Bam& image = *pImage;
        // A cycle beyond the image's last shows its first (the dragons' part files hold one).
        const int nCycle = pick.nCycle >= int(image.aSequences.size()) ? 0 : pick.nCycle;
        // After the fallback to 0 the first test holds only for an image without any cycles, and
        // it must come first to keep the index valid.
        if (nCycle >= int(image.aSequences.size()) || image.aSequences[size_t(nCycle)].empty()) {
            continue; // an empty cycle draws nothing
        }
        // A copy for each pick, because the image belongs to the cache in Decoded and replacing
        // its colours there would spoil later draws.
        std::vector<VidRef::Entry> aPalette = image.aPalette;
        if (ePalette == PALETTE_RANGES) {
            // The range palette covers every layer, weapons and shadows included, while the bitmap
            // palette below goes to the body alone.
            aPalette = PaperDollRef::RangePalette(gradients, creature.aColours);
        } else if (ePalette == PALETTE_BITMAP && pick.eLayer == LAYER_BODY && aBitmapPalette.size() == 256) {
            aPalette = aBitmapPalette;
        }
        if (!pick.sBitmap.empty()) {
            // A palette bitmap of the layer's own: its 256 colours, or the BAM's when it has not.
            PaperDollRef::Gradients colours;
            // A separate string keeps a failed read of this optional bitmap from leaving its
            // message in sError after a successful draw.
            std::string sIgnored;
            if (PaperDollRef::ReadGradients(bitmap(pick.sBitmap), colours, sIgnored)
                && colours.nWidth * colours.nHeight == 256) {
                aPalette.clear();
                for (int i = 0; i < 256; i++) {
                    const uint32_t c = colours.At(i % colours.nWidth, i / colours.nWidth);
                    VidRef::Entry e;
                    e.r = uint8_t(c & 0xFF);
                    e.g = uint8_t((c >> 8) & 0xFF);
                    e.b = uint8_t((c >> 16) & 0xFF);
                    aPalette.push_back(e);
                }
            }
        }
        // The ring layer stays white even on a tinted creature, and an untinted id stays white in
        // all its layers.
        const uint32_t rgbTint = bUntinted || pick.eLayer == LAYER_RING ? 0xFFFFFF : creature.rgbTint;
        VidRef::Cell cell;
        if (!PaperDollRef::LayerCell(image, nCycle, creature.nFrame, aPalette, rgbTint, pick.bMirror, cell, sError)) {
            sError = pick.sBam + ": " + sError;
            return false;
        }
        if (ePalette != PALETTE_RANGES) {
            cell.ePaletteType = VidRef::PALETTE_RESOURCE;
        }
        // With "Sprite Mirror" the families of two-group rows, the armed, the three-group, the
        // hole and the one-BAM-per-sequence families draw no shadows; the four-part "MWYV" never
        // draws them.
        if ((creature.state.bSpriteMirror && DropsShadowMirrored(creature.state.nId))
            || (creature.state.nId & 0xFF00) == 0x1000) {
            // With range palettes the shadow is removed by overwriting palette entry 1; other
            // cells switch it off by their flag. The size test guards the write to index 1.
            if (ePalette == PALETTE_RANGES && cell.palette.size() > 1) {
                cell.palette[1] = VidRef::Entry { 0, 255, 0, 0 };
            } else {
                cell.bShadowOn = false;
            }
        }
        // A fresh copy for each pick, so the bit added for a ring does not carry over to the
        // layers after it.
        uint32_t dwFlags = creature.dwFlags;
        if (pick.eLayer == LAYER_RING) {
            dwFlags |= 0x8; // brightest
        }
        VidRef::FxRender(fx, creature.ptScreen.x, creature.ptScreen.y, cell, display, dwFlags, 0);
    }
    const uint32_t nKey = display.Key();
    for (int y = rClip.top; y < rClip.bottom; y++) {
        for (int x = rClip.left; x < rClip.right; x++) {
            // The clip's right and bottom edges are exclusive, and it may reach past the screen
            // because Inside skips those pixels. Key-coloured pixels are not copied; pixels no
            // layer touched still hold the screen's own value, so copying them changes nothing.
            if (screen.Inside(x, y) && fx.Get(x, y) != nKey) {
                screen.Set(x, y, fx.Get(x, y));
            }
        }
    }
    return true;
}

} // namespace MenagerieRef
