#include "MenagerieRef.h"

#include <cstdio>

namespace MenagerieRef {

namespace {

std::string Hex2(int n)
{
    char sz[8];
    snprintf(sz, sizeof(sz), "%02X", n & 0xFF);
    return sz;
}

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
    const int n = (s.nId >> 8) & 0xF, k = s.nId & 0xF0;
    if (n == 4 && k <= 0x10) {
        // The cycle does not turn, but directions past 8 draw it (and its shadow) mirrored.
        const bool bMirror = s.nFacing > 8;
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
    static const char* const aPrefixes[5] = { "AEAG", "AGUL", "AVUL", "ABIR", "ABIR" };
    const int n = (s.nId >> 8) & 0xF;
    if (n > 4) {
        sError = "no bird row";
        return false;
    }
    const int g = s.nFlyingGroup, d = s.nFacing;
    a.push_back(Make(std::string(aPrefixes[n]) + "G1", d <= 8 ? g * 9 + d : g * 9 + 16 - d, d > 8));
    return true;
}

// ---- one figure: five groups of sixteen, the facing of construction ----
bool Simple(const State& s, std::vector<Pick>& a, std::string& sError)
{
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
    a.push_back(Make(sName, g * 16 + s.nConstructionFacing, false));
    return true;
}

// ---- ambient life: "G1" west and "G1E" east, rows of eight ----
bool Ambient(const State& s, std::vector<Pick>& a, std::string& sError)
{
    const bool bHigh = (s.nId & 0xF000) == 0xC000;
    const int n = (s.nId >> 8) & 0xF, k = s.nId & 0xF0;
    std::string sPrefix;
    if (!bHigh && n == 2) {
        sPrefix = k == 0 ? "NBEGL" : "NPROL";
    } else if (bHigh && n >= 1 && n <= 4) {
        static const char* const aAnimals[5] = { "", "ACAT", "ACHK", "ARAT", "ASQU" };
        sPrefix = aAnimals[n];
    } else {
        sError = "no ambient row";
        return false;
    }
    int g = 0;
    const int q = s.nSequence;
    if (bHigh) {
        g = q == 10 ? 0 : q == 6 ? 2 : q == 4 ? 3 : (q == 1 || q == 5 || q == 16) ? 4 : q == 9 ? 5 : 1;
    } else {
        g = q == 6 ? 1 : q == 4 ? 2 : (q == 1 || q == 5 || q == 16) ? 3 : q == 9 ? 4 : 0;
    }
    const int nLast = bHigh ? 9 : 7, d = s.nFacing;
    if (d <= nLast) {
        a.push_back(Make(sPrefix + "G1", g * 8 + d / 2, false));
    } else if (s.bSpriteMirror) {
        a.push_back(Make(sPrefix + "G1", g * 8 + ((bHigh ? 17 : 15) - d) / 2, true));
    } else {
        a.push_back(Make(sPrefix + "G1E", g * 8 + d / 2, false));
    }
    return true;
}

// ---- several groups of 0x7000: blocks of nine, per-sequence files, second layers ----
bool Monster7000A(const State& s, std::vector<Pick>& a, std::string& sError)
{
    const int n = (s.nId >> 8) & 0xF, nLow = s.nId & 0xFF;
    std::string sPrefix, sSecond;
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
        sPrefix = sSecond;
        sSecond.clear();
    }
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
            r.nBlock = 7;
        } else if (s.nSequence == 5 || s.nSequence == 16) {
            r.nBlock = 6;
        }
    }
    const bool bHidden = s.nSequence == 1 || s.nSequence == 2 || s.nSequence == 3 || s.nSequence == 5 || s.nSequence == 9
        || s.nSequence == 16;
    const std::string sGroup = std::string("G") + static_cast<char>('0' + r.nGroup);
    const std::string sFile = sGroup + (bFiles && r.cDigit != 0 ? std::string(1, r.cDigit) : std::string());
    const int d = s.nFacing;
    const int nCycle = d <= 8 ? r.nBlock * 9 + d : r.nBlock * 9 + 16 - d;
    a.push_back(Make(sPrefix + sFile, nCycle, d > 8));
    if (!sSecond.empty()) {
        a.push_back(Make(sSecond + sFile, nCycle, d > 8, LAYER_RING));
    }
    if (!s.sWeapon.empty() && !bHidden) {
        a.push_back(Make(sPrefix + sGroup + s.sWeapon, nCycle, d > 8, LAYER_WEAPON));
    }
    return true;
}

// ---- rows of eight split at direction 9 (0x7000 second layout, 0xA000, 0x2000, 0x9000) ----
Pick Row8(const State& s, const std::string& sGroupName, int nRow)
{
    const int d = s.nFacing;
    if (d <= 9) {
        return Make(sGroupName, nRow * 8 + d / 2, false);
    }
    if (s.bSpriteMirror) {
        return Make(sGroupName, nRow * 8 + ((17 - d) % 16) / 2, true);
    }
    return Make(sGroupName + "E", nRow * 8 + d / 2, false);
}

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
    const bool bA000 = (s.nId & 0xF000) == 0xA000;
    const int nKind = (s.nId >> 8) & 0xF;
    std::string sPrefix, sCodes[2];
    if (bA000 && nKind == 1) {
        sPrefix = "MHOB", sCodes[0] = "S1", sCodes[1] = "BW";
    } else if (!bA000 && nKind == 0) {
        sPrefix = "MSIR", sCodes[1] = "BW";
    } else {
        sError = "no armed row";
        return false;
    }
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
        g = 2, nRow = bA000 && nCodeIndex != 0 && bWeapon ? 2 : 0;
        break;
    case 12:
        g = 2, nRow = bA000 && nCodeIndex != 0 && bWeapon ? 2 : (bA000 ? 1 : 0);
        break;
    case 13:
        // The jab's row is drawn at random unless a second code plays the shooting row.
        g = 2, nRow = bA000 && nCodeIndex != 0 && bWeapon ? 2 : 0;
        break;
    default:
        nRow = bA000 ? 1 : 2;
        break;
    }
    const std::string sGroup = std::string("G") + static_cast<char>('0' + g);
    const Pick body = Row8(s, sPrefix + sGroup, nRow);
    if (!bWeapon || bHidden) {
        a.push_back(body);
        return true;
    }
    const Pick weapon = [&] {
        Pick w = Row8(s, sPrefix + s.sWeapon[0] + sGroup, nRow);
        w.eLayer = LAYER_WEAPON;
        return w;
    }();
    const int d = s.nFacing;
    const int c = s.bSpriteMirror && d > 9 ? (16 - d) % 16 : d;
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
    struct SRow {
        int nCells, nGroup;
    };
    static const SRow a9000[17] = { { 1, 1 }, { 3, 2 }, { 3, 0 }, { 1, 1 }, { 3, 1 }, { 3, 2 }, { 1, 0 }, { 1, 1 },
        { 1, 1 }, { 3, 3 }, { 1, 2 }, { 2, 0 }, { 2, 1 }, { 2, 0 }, { 1, 1 }, { 1, 1 }, { 3, 2 } };
    static const SRow a8000[17] = { { 2, 1 }, { 2, 3 }, { 2, 1 }, { 2, 1 }, { 2, 2 }, { 2, 3 }, { 2, 0 }, { 2, 1 },
        { 2, 1 }, { 2, 4 }, { 1, 0 }, { 3, 0 }, { 3, 1 }, { 3, 2 }, { 2, 1 }, { 2, 1 }, { 2, 3 } };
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
        a.push_back(Make(sGroup, r.nCells == 1 && g == 0 ? g * 16 + 16 - d : g * 16 + 17 - d, true));
    } else {
        a.push_back(Make(sGroup + "E", g * 16 + d, false));
    }
    return true;
}

} // namespace

bool Picks(const State& state, std::vector<Pick>& aPicks, std::string& sError)
{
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
        return ((state.nId >> 8) & 0xF) == 0xB && (state.nId & 0xF) <= 6 ? Monster7000B(state, aPicks, sError)
                                                                         : Monster7000A(state, aPicks, sError);
    case 0xA000:
    case 0x2000:
        return Armed(state, aPicks, sError);
    case 0x8000:
    case 0x9000:
        return Monster8000(state, aPicks, sError);
    default:
        sError = "no family table for the id";
        return false;
    }
}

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
    default:
        return PALETTE_BAM;
    }
}

bool DropsShadowMirrored(uint16_t nId)
{
    switch (nId & 0xF000) {
    case 0x7000:
        return ((nId >> 8) & 0xF) == 0xB && (nId & 0xF) <= 6;
    case 0x2000:
    case 0x8000:
    case 0x9000:
    case 0xA000:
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
    // show it as standing ready from frame 0.
    return state.nSequence == 1 && (state.nId & 0xF000) != 0xD000 ? -1 : 0;
}

bool IsUntinted(uint16_t nId)
{
    return nId == 0x7F3B || nId == 0x7F3C || ((nId & 0xFF00) == 0x7300 && (nId & 0xF0) == 0x10);
}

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
        if (PaperDollRef::ReadGradients(bitmap(sBitmap), colours, sError) && colours.nWidth * colours.nHeight == 256) {
            for (int i = 0; i < 256; i++) {
                const uint32_t c = colours.At(i % colours.nWidth, i / colours.nWidth);
                VidRef::Entry e;
                e.r = uint8_t(c & 0xFF);
                e.g = uint8_t((c >> 8) & 0xFF);
                e.b = uint8_t((c >> 16) & 0xFF);
                aBitmapPalette.push_back(e);
            }
        }
        sError.clear();
    }
    const bool bUntinted = IsUntinted(creature.state.nId);
    VidRef::Image fx = screen;
    for (const Pick& pick : aPicks) {
        PaperDollRef::Bam image;
        if (!PaperDollRef::ReadBam(bam(pick.sBam), image, sError)) {
            sError = pick.sBam + ": " + sError;
            return false;
        }
        if (pick.nCycle >= int(image.aSequences.size()) || image.aSequences[size_t(pick.nCycle)].empty()) {
            continue; // an empty or missing cycle draws nothing
        }
        std::vector<VidRef::Entry> aPalette = image.aPalette;
        if (ePalette == PALETTE_RANGES) {
            aPalette = PaperDollRef::RangePalette(gradients, creature.aColours);
        } else if (ePalette == PALETTE_BITMAP && pick.eLayer == LAYER_BODY && aBitmapPalette.size() == 256) {
            aPalette = aBitmapPalette;
        }
        const uint32_t rgbTint = bUntinted || pick.eLayer == LAYER_RING ? 0xFFFFFF : creature.rgbTint;
        VidRef::Cell cell;
        if (!PaperDollRef::LayerCell(image, pick.nCycle, creature.nFrame, aPalette, rgbTint, pick.bMirror, cell, sError)) {
            sError = pick.sBam + ": " + sError;
            return false;
        }
        if (ePalette != PALETTE_RANGES) {
            cell.ePaletteType = VidRef::PALETTE_RESOURCE;
        }
        // With "Sprite Mirror" the families of two-group rows, the armed and the three-group
        // families draw no shadows.
        if (creature.state.bSpriteMirror && DropsShadowMirrored(creature.state.nId)) {
            if (ePalette == PALETTE_RANGES && cell.palette.size() > 1) {
                cell.palette[1] = VidRef::Entry { 0, 255, 0, 0 };
            } else {
                cell.bShadowOn = false;
            }
        }
        uint32_t dwFlags = creature.dwFlags;
        if (pick.eLayer == LAYER_RING) {
            dwFlags |= 0x8; // brightest
        }
        VidRef::FxRender(fx, creature.ptScreen.x, creature.ptScreen.y, cell, display, dwFlags, 0);
    }
    const uint32_t nKey = display.Key();
    for (int y = rClip.top; y < rClip.bottom; y++) {
        for (int x = rClip.left; x < rClip.right; x++) {
            if (screen.Inside(x, y) && fx.Get(x, y) != nKey) {
                screen.Set(x, y, fx.Get(x, y));
            }
        }
    }
    return true;
}

} // namespace MenagerieRef
