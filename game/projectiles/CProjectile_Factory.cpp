// CProjectile::CreateProjectile: a projectile type becomes a ready projectile object: a built-in
// class, the travelling visual effect of the "VEFProj" list, or the record of the PRO resource
// that the "Projectl" list names; the instant projectile when nothing else fits.
//
// A PRO resource is an 8-byte header (not read) and one record whose first WORD is its kind: 256
// bytes in all for kind 1, 512 for kind 2, 768 for kind 3. Nothing else of the record is trusted:
// a size that does not match the kind, another kind, or data too short to hold the kind WORD (9
// bytes or less) give the instant projectile with one log line naming the resource. The resource
// object is given back once the record is copied.
#include <cstring>
#include <vector>

#include "CAIIdList.h"
#include "CDimm.h"
#include "CGameAIBase.h"
#include "COmnGame.h"
#include "CProjectile.h"
#include "CProjectileArea.h"
#include "CProjectileBAM.h"
#include "CProjectileBeam.h"
#include "CProjectileBeamSweep.h"
#include "CProjectileAnimations.h"
#include "CProjectileCone.h"
#include "CProjectileFalling.h"
#include "CProjectileFamily.h"
#include "CProjectileInstant.h"
#include "CProjectileLightning.h"
#include "CProjectileVolley.h"
#include "CRes.h"
#include "CRuleTables.h"
#include "CTavrelTessel.h"
#include "TsLog.h"
#include "stream/ByteOrder.h"

namespace {

void LogLine(const CString& sLine)
{
    LogLineWhenOn(&g_errFile, sLine);
}

// Null until both the tessel and its game exist. CreateProjectile then skips both list lookups, so
// a type without a built-in class ends as the instant projectile.
CRuleTables* Rules()
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    return pGame != nullptr ? &pGame->GetRuleTables() : nullptr;
}

void Sounds(CProjectile* p, const char* szFire, const char* szArrival)
{
    p->m_fireSound = CResRef(szFire);
    p->m_arrivalSound = CResRef(szArrival);
}

// A missing source counts as allegiance 0, the low end of the range: Falling and the chain strike
// then both pick 200 as the target allegiance.
BYTE SourceAllegiance(CGameAIBase* pSource)
{
    return pSource != nullptr ? pSource->GetAIType().m_ea : 0;
}

CProjectileStrikeColumn* StrikeColumn(const char* szSprite, const char* szFire, BOOL bFlagA, SHORT nUpdates)
{
    return new CProjectileStrikeColumn(
        CResRef(szSprite), CResRef(szFire), CProjectileStrikeColumn::NO_COLOUR, bFlagA, FALSE, nUpdates);
}

CProjectileShape* Shape(const char* szSprite, const CString& sPaletteBitmap)
{
    return new CProjectileShape(CResRef(szSprite), CResRef(), CResRef(sPaletteBitmap), 8, 0);
}

// The falling projectiles: both at twice the BAM speed, one direction, aimed at the target height.
CProjectileFalling* Falling(WORD nType, CGameAIBase* pSource)
{
    const BOOL bComet = nType == 266;
    auto* p = new CProjectileFalling(CResRef(bComet ? "SPCOMTRV" : "ACOWG1"), CAIObjectType::ANYONE);
    p->m_nDirections = 1;
    // The speed the constructor set is read back and doubled, so this must stay after
    // construction. The product is an int, hence the cast.
    p->m_nSpeed = static_cast<SHORT>(2 * p->m_nSpeed);
    p->m_bUseTargetHeight = 1;
    Sounds(p, bComet ? "EFF_M20" : "AMB_E42A", bComet ? "EFF_M21" : "AMB_E42A");
    // Type 189 leaves here: it keeps the ANYONE target type and gets none of the impact settings
    // below.
    if (!bComet) {
        p->m_bSlanted = 0;
        p->m_nDrift = 10;
        return p;
    }
    p->m_bSlanted = 1;
    p->m_nDrift = -40;
    p->m_bTintByLight = FALSE;
    p->SetRenderFlags(p->GetRenderFlags() | CProjectileBAM::RENDER_BRIGHTEST);
    p->m_bImpact = 1;
    p->m_nImpactRadius = 256;
    // The comet's target allegiance is taken from the opposite end of its source's: a source of 0
    // to 30 gives 200, one of 200 to 255 gives 30. A source of 31 to 199 leaves the value that
    // came with ANYONE.
    const BYTE nEA = SourceAllegiance(pSource);
    if (nEA <= 30) {
        p->m_targetType.m_ea = 200;
    } else if (nEA > 199) {
        p->m_targetType.m_ea = 30;
    }
    return p;
}

// The built-in class of the type, or null when the type has none.
CProjectile* BuildBuiltIn(WORD nType, CGameAIBase* pSource)
{
    static const char* const SHAPE[3] = { "SHAir", "SHEarth", "SHWater" };
    static const char* const GLYPH[8]
        = { "CGNecrom", "CGAltera", "CGEnchan", "CGAbjura", "CGIllusi", "CGConjur", "CGInvoca", "CGDivina" };
    static const char* const AREA_SHAPE[8]
        = { "", "SHAREA1", "", "SHAREA3", "SHAREA4", "SHAREA5", "SHAREA6", "SHAREA2" };
    static const WORD EXPLOSION_COLOURS[3] = { 67, 65, 69 };
    CProjectile* p = nullptr;
    // Single types are settled here and each of their cases returns; only the default goes on to
    // the range tests below. A type that appeared in both places would be taken by the switch.
    switch (nType) {
    case 1:
        return new CProjectileInstant();
    case 22:
        p = new CProjectileBurningHands();
        Sounds(p, "TRA_30", "");
        return p;
    case 23:
        return StrikeColumn("SKYBOLT", "EFF_P19", TRUE, 30);
    case 25:
    case 26: {
        auto* pCone = new CProjectileFlameCone();
        Sounds(pCone, nType == 25 ? "TRA_08" : "EFF_M20", "");
        if (nType == 26) {
            pCone->SetColorRange(0, 67);
        }
        return pCone;
    }
    case 40:
        p = new CProjectileLightningBolt();
        Sounds(p, "TRA_09", "");
        return p;
    case 45:
        return new CProjectileShapeAtPoint(CResRef("Spsmkjet"), CResRef(), CResRef(), 8, 0);
    case 66:
    case 147:
        return StrikeColumn("HLYMITE", "", TRUE, 30);
    case 67:
    case 146:
        return StrikeColumn("FlmStrk", "", FALSE, 30);
    case 79:
        return new CProjectileFireball();
    case 97:
        p = new CProjectileColorSpray();
        Sounds(p, "TRA_05", "");
        return p;
    case 109: {
        auto* b = new CProjectileBeamSweep(CResRef("spscorch"));
        Sounds(b, "EFF_M20", "");
        b->m_bUseTargetHeight = 1;
        return b;
    }
    case 110:
        return new CProjectilePortal(CResRef("SPDimDr"), CResRef("EFF_M09"), CResRef(), 0, 0);
    case 148:
        return Shape("SHAir", "SHAir7");
    case 189:
    case 266:
        return Falling(nType, pSource);
    case 191: {
        auto* b = new CProjectileBeam(CResRef("spscoric"));
        Sounds(b, "TRA_08", "");
        b->m_bUseTargetHeight = 1;
        return b;
    }
    case 195: {
        CProjectileStrikeColumn* pColumn = StrikeColumn("HLYMITE", "EFF_M10", TRUE, 30);
        // The holy column of this type is drawn with the cell's tint colour 255 (0x0000FF).
        pColumn->m_cell.SetTintColor(255);
        return pColumn;
    }
    case 206: {
        auto* pLauncher = new CProjectileLightningLauncher();
        Sounds(pLauncher, "TRA_09", "");
        pLauncher->m_nBounceLimit = 1;
        return pLauncher;
    }
    case 207: {
        auto* pBolt = new CProjectileLightningBounce();
        pBolt->m_nBounceLimit = 1;
        return pBolt;
    }
    case 208:
        return Shape("SPFDEATH", CString());
    case 242:
        return StrikeColumn("SPHOLYMT", "", TRUE, 30);
    case 255:
        return StrikeColumn("SPgenHLa", "", TRUE, 29);
    default:
        break;
    }
    if (nType >= 68 && nType <= 78) {
        // The type number carries the count handed to the constructor: 68 gives 1, 73 gives 6 and
        // 78 gives 11.
        auto* pVolley = new CProjectileMagicMissiles(static_cast<SHORT>(nType - 67), 1);
        Sounds(pVolley, "TRA_22", "");
        pVolley->m_bUseTargetHeight = 1;
        return pVolley;
    }
    if (nType >= 81 && nType <= 91) {
        // Counted like the volley, from another base: 81 gives 1 and 91 gives 11.
        auto* pChain = new CProjectileChainStrike(static_cast<SHORT>(nType - 80));
        CAIObjectType type = CAIObjectType::ANYONE;
        // A source of 200 or more gets 199 as the target allegiance; lower ones, and a missing
        // source, get 200.
        type.m_ea = SourceAllegiance(pSource) > 199 ? 199 : 200;
        pChain->SetTargetType(type);
        return pChain;
    }
    if (nType >= 111 && nType <= 118) {
        // The range test keeps the index within the eight names: 111 reads entry 0 and 118 entry
        // 7. Widening the range needs a longer table.
        auto* pGlyph = new CProjectileCastGlyph(CResRef(GLYPH[nType - 111]), CResRef(), CResRef(), 8, 50, 0, 0);
        pGlyph->m_bUseTargetHeight = 1;
        return pGlyph;
    }
    if (nType >= 119 && nType <= 142) {
        // The 24 types are eight rounds of the three sprites. The remainder picks the sprite and
        // the quotient the palette number: 119 is SHAir with no palette name, 122 is SHAir with
        // SHAir1, and 142 (offset 23) is SHWater with SHWater7.
        const char* szSprite = SHAPE[(nType - 119) % 3];
        CString sPaletteBitmap;
        if (nType >= 122) {
            sPaletteBitmap.Format("%s%d", szSprite, (nType - 119) / 3);
        }
        return Shape(szSprite, sPaletteBitmap);
    }
    if (nType >= 143 && nType <= 145) {
        auto* pExplosion = new CProjectileExplosion();
        // Colour range 0 is what tells the three explosions apart: 143 takes 67, 144 takes 65 and
        // 145 takes 69.
        pExplosion->SetColorRange(0, EXPLOSION_COLOURS[nType - 143]);
        return pExplosion;
    }
    if (nType >= 196 && nType <= 203) {
        // Types 196 to 203 share one sprite and differ by palette name alone; the offset from 196
        // runs from 0 to 7, the whole table.
        return Shape("SHAREA", AREA_SHAPE[nType - 196]);
    }
    return nullptr;
}

// The types that have no class.
BOOL IsUnclassedType(WORD nType)
{
    // The answer decides on nothing but a log line in CreateProjectile. These types still go
    // through both lists like any other.
    switch (nType) {
    case 9:
    case 19:
    case 29:
    case 34:
    case 39:
    case 43:
    case 44:
    case 46:
    case 58:
    case 61:
    case 62:
    case 63:
    case 99:
        return TRUE;
    default:
        return FALSE;
    }
}

// The projectile of the named PRO resource, or null (no resource, a record refused, or an area
// projectile of too high a generation).
CProjectile* BuildFromResource(const CResRef& name, CGameAIBase* pSource, BYTE nGeneration)
{
    // The record lives only until this function returns, so a constructor has to copy whatever the
    // projectile needs later.
    std::vector<BYTE> a;
    WORD nKind = 0;
    if (!CProjectile::ReadRecord(name, a, &nKind)) {
        return nullptr;
    }
    if (nKind == 1) {
        return new CProjectile(a.data());
    }
    if (nKind == 2) {
        return new CProjectileBAM(a.data());
    }
    // The limit holds for area projectiles alone; kinds 1 and 2 are built at any generation. An
    // area projectile of exactly MAX_GENERATION is still built.
    if (nGeneration > CProjectileArea::MAX_GENERATION) {
        CString sLine;
        sLine.Format("CProjectile: PRO %s: area projectile of generation %u not built\n",
            static_cast<const char*>(name.GetResRefStr()), static_cast<unsigned>(nGeneration));
        LogLine(sLine);
        return nullptr;
    }
    // Only kind 3 can arrive here, because ReadRecord accepts no others than 1, 2 and 3. A kind
    // added there needs its own branch above, or it would be read as an area record.
    return new CProjectileArea(a.data(), pSource, name);
}

} // namespace

// The return value says whether a valid record was copied; pbFound, which may be null, says
// whether the resource had any bytes at all. TRUE there with a FALSE return thus means a refused
// record. On success aRecord holds the whole file, header included. pnKind is written on success
// alone, so the caller gives it a starting value, and it must not be null.
BOOL CProjectile::ReadRecord(const CResRef& name, std::vector<BYTE>& aRecord, WORD* pnKind, BOOL* pbFound)
{
    // Cleared before the first exit, so a failed read never leaves the caller with an earlier
    // record.
    aRecord.clear();
    if (pbFound != nullptr) {
        *pbFound = FALSE;
    }
    if (g_pTessel == nullptr || name.IsEmpty()) {
        return FALSE;
    }
    // From here on there is one way out, at the end, because the request and the resource object
    // must both be given back whatever the record holds.
    CRes* pRes = g_pTessel->cDimm.GetResObject(name, CProjectile::RES_TYPE_PRO, FALSE);
    if (pRes == nullptr) {
        return FALSE;
    }
    pRes->Request();
    const BYTE* pBytes = static_cast<const BYTE*>(pRes->CRes::Demand());
    const DWORD nData = pBytes != nullptr ? static_cast<DWORD>(pRes->m_nResSizeActual) : 0;
    BOOL bRead = FALSE;
    if (pbFound != nullptr) {
        *pbFound = pBytes != nullptr;
    }
    // The kind WORD sits at offset 8, so 10 bytes are the least that can be read; this test has to
    // come before the read below.
    if (pBytes != nullptr && nData >= CProjectile::PRO_HEADER_SIZE + sizeof(WORD)) {
        const WORD nKind = ReadUint16LE(pBytes + 0x008);
        // 0 stands for an unknown kind and is tested first, so the size comparison runs only for a
        // known one. A kind 2 resource of 256 bytes is refused with "256 bytes, 512 expected".
        const DWORD nExpected = nKind == 1 ? CProjectile::PRO_SIZE_KIND1
            : nKind == 2                   ? CProjectile::PRO_SIZE_KIND2
            : nKind == 3                   ? CProjectile::PRO_SIZE_KIND3
                                           : 0;
        CString sLine;
        if (nExpected == 0) {
            sLine.Format("CProjectile: PRO %s: record kind %u unknown\n",
                static_cast<const char*>(name.GetResRefStr()), static_cast<unsigned>(nKind));
            LogLine(sLine);
        } else if (nData != nExpected) {
            sLine.Format("CProjectile: PRO %s: kind %u with %u bytes, %u expected\n",
                static_cast<const char*>(name.GetResRefStr()), static_cast<unsigned>(nKind),
                static_cast<unsigned>(nData), static_cast<unsigned>(nExpected));
            LogLine(sLine);
        } else {
            // A copy: the constructors read from it.
            aRecord.assign(pBytes, pBytes + nData);
            *pnKind = nKind;
            bRead = TRUE;
        }
    } else if (pBytes != nullptr) {
        CString sLine;
        sLine.Format("CProjectile: PRO %s: %u bytes, no record\n",
            static_cast<const char*>(name.GetResRefStr()), static_cast<unsigned>(nData));
        LogLine(sLine);
    }
    // Release pairs with a Demand that gave bytes, whereas the two calls after it pair with
    // Request and GetResObject and run in every case. The bytes must not be read after this point.
    if (pBytes != nullptr) {
        pRes->CRes::Release();
    }
    pRes->CancelRequest();
    g_pTessel->cDimm.ReleaseResObject(pRes);
    return bRead;
}

// Starts a chain at generation 0; projectiles made on behalf of another one use the overload that
// takes the generation.
CProjectile* CProjectile::CreateProjectile(WORD nType, CGameAIBase* pSource)
{
    return CreateProjectile(nType, pSource, 0);
}

CProjectile* CProjectile::CreateProjectile(WORD nType, CGameAIBase* pSource, BYTE nGeneration)
{
    // Type 14 is an alias of type 4. The change comes first, so the lookups and the stored number
    // all see 4.
    if (nType == 14) {
        nType = 4;
    }
    // The order sets the precedence: a built-in class wins over both lists, and a "VEFProj" entry
    // wins over a "Projectl" entry with the same number.
    CProjectile* pProjectile = BuildBuiltIn(nType, pSource);
    if (pProjectile == nullptr && IsUnclassedType(nType)) {
        CString sLine;
        sLine.Format("CProjectile: projectile type %u has no class\n", static_cast<unsigned>(nType));
        LogLine(sLine);
    }
    CRuleTables* pRules = Rules();
    if (pProjectile == nullptr && pRules != nullptr) {
        // The lists and m_nProjectileType count from 0 while nType counts from 1: type 100 is
        // looked up as entry 99 and stored as 99.
        const LONG nEntry = static_cast<LONG>(nType) - 1;
        if (CAIId* pVef = pRules->m_tVEFProj.Find(nEntry)) {
            auto* pFireball = new CProjectileFireball();
            pFireball->m_travelEffect = pVef->m_line;
            pProjectile = pFireball;
        } else if (CAIId* pPro = pRules->m_tProjectl.Find(nEntry)) {
            pProjectile = BuildFromResource(CResRef(pPro->m_line), pSource, nGeneration);
        }
    }
    // Every failure above arrives here as null, so callers always get an object, which they own.
    if (pProjectile == nullptr) {
        pProjectile = new CProjectileInstant();
    }
    // Number and generation are set after construction for every kind of projectile, so no
    // constructor can rely on the values given here.
    pProjectile->m_nProjectileType = static_cast<WORD>(nType - 1);
    pProjectile->m_nGeneration = nGeneration;
    return pProjectile;
}
