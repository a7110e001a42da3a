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
#include "CProjectileInstant.h"
#include "CProjectileSpecial.h"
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

CRuleTables* Rules()
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    return pGame != nullptr ? &pGame->GetRuleTables() : nullptr;
}

CProjectileSpecial* Special(CProjectileSpecial* p, const char* sz0, const char* sz1, const char* sz2)
{
    p->m_names[0] = CResRef(sz0);
    p->m_names[1] = CResRef(sz1);
    p->m_names[2] = CResRef(sz2);
    return p;
}

void Sounds(CProjectile* p, const char* szFire, const char* szArrival)
{
    if (szFire != nullptr) {
        p->m_fireSound = CResRef(szFire);
    }
    if (szArrival != nullptr) {
        p->m_arrivalSound = CResRef(szArrival);
    }
}

// The object type with only the allegiance set.
CAIObjectType Allegiance(BYTE nEA)
{
    CAIObjectType type;
    type.m_ea = nEA;
    return type;
}

BYTE SourceAllegiance(CGameAIBase* pSource)
{
    return pSource != nullptr ? pSource->GetAIType().m_ea : 0;
}

// The built-in class of the type, or null when the type has none.
CProjectile* BuildBuiltIn(WORD nType, CGameAIBase* pSource)
{
    static const char* const SHIELD[3] = { "SHAir", "SHEarth", "SHWater" };
    static const char* const GLOW[8]
        = { "CGNecrom", "CGAltera", "CGEnchan", "CGAbjura", "CGIllusi", "CGConjur", "CGInvoca", "CGDivina" };
    static const char* const SHAREA[8]
        = { "", "SHAREA1", "", "SHAREA3", "SHAREA4", "SHAREA5", "SHAREA6", "SHAREA2" };
    auto pillar = [](const char* szName, const char* szSecond) {
        CProjectileSpecial* p = Special(new CProjectileSpecial23(), szName, szSecond, "");
        p->m_values[0] = 255;
        return p;
    };
    CProjectile* p = nullptr;
    switch (nType) {
    case 1:
        return new CProjectileInstant();
    case 22:
        p = new CProjectileSpecial22();
        Sounds(p, "TRA_30", "");
        p->m_bUseTargetHeight = 1;
        return p;
    case 23:
        p = pillar("SKYBOLT", "");
        Sounds(p, "EFF_P19", "");
        return p;
    case 25:
    case 26: {
        auto* s = new CProjectileSpecial25();
        Sounds(s, nType == 25 ? "TRA_08" : "EFF_M20", "");
        s->m_bUseTargetHeight = 1;
        if (nType == 26) {
            s->m_values[7] = 67; // colour range 0
        }
        return s;
    }
    case 40:
        p = new CProjectileSpecial40();
        Sounds(p, "TRA_09", "");
        p->m_bUseTargetHeight = 1;
        return p;
    case 45: {
        CProjectileSpecial* s = Special(new CProjectileSpecial45(), "Spsmkjet", "", "");
        s->m_values[0] = 8;
        Sounds(s, "", "");
        return s;
    }
    case 66:
    case 147:
        p = pillar("HLYMITE", "");
        Sounds(p, "", "");
        return p;
    case 67:
    case 146:
        p = pillar("FlmStrk", "");
        Sounds(p, "", "");
        return p;
    case 79:
        return new CProjectileSpecial79();
    case 97:
        p = new CProjectileSpecial97();
        Sounds(p, "TRA_05", "");
        p->m_bUseTargetHeight = 1;
        return p;
    case 109: {
        auto* b = new CProjectileBeamSweep(CResRef("spscorch"));
        Sounds(b, "EFF_M20", "");
        b->m_bUseTargetHeight = 1;
        return b;
    }
    case 110: {
        CProjectileSpecial* s = Special(new CProjectileSpecial110(), "SPDimDr", "", "");
        Sounds(s, "EFF_M09", "");
        return s;
    }
    case 148: {
        CProjectileSpecial* s = Special(new CProjectileSpecial119(), "SHAir", "SHAir7", "");
        Sounds(s, "", "");
        return s;
    }
    case 189:
    case 266: {
        auto* s = new CProjectileSpecial189();
        s->m_names[0] = CResRef(nType == 189 ? "ACOWG1" : "SPCOMTRV");
        Sounds(s, nType == 189 ? "AMB_E42A" : "EFF_M20", nType == 189 ? "AMB_E42A" : "EFF_M21");
        s->m_bUseTargetHeight = 1;
        s->m_nDirections = 1;
        s->m_nSpeed = static_cast<SHORT>(s->m_nSpeed * 2);
        if (nType == 189) {
            s->m_values[0] = 0;
            s->m_values[1] = 10;
        } else {
            s->m_bTintByLight = FALSE;
            s->m_values[0] = 1;
            s->m_values[1] = -40;
            s->m_values[2] = 1;
            s->m_values[3] = 256;
            s->m_dwRenderFlags |= CProjectileBAM::RENDER_BRIGHTEST;
            const BYTE nEA = SourceAllegiance(pSource);
            if (nEA <= 30) {
                s->SetTargetType(Allegiance(200));
            } else if (nEA >= 200) {
                s->SetTargetType(Allegiance(30));
            }
        }
        return s;
    }
    case 191: {
        auto* b = new CProjectileBeam(CResRef("spscoric"));
        Sounds(b, "TRA_08", "");
        b->m_bUseTargetHeight = 1;
        return b;
    }
    case 195:
        p = pillar("HLYMITE", "");
        Sounds(p, "EFF_M10", "");
        static_cast<CProjectileSpecial*>(p)->m_values[6] = 255; // the tint of its image
        return p;
    case 206:
        p = new CProjectileSpecial206();
        Sounds(p, "TRA_09", "");
        p->m_bUseTargetHeight = 1;
        static_cast<CProjectileSpecial*>(p)->m_values[0] = 1;
        return p;
    case 207:
        p = new CProjectileSpecial207();
        static_cast<CProjectileSpecial*>(p)->m_values[1] = 1;
        return p;
    case 208: {
        CProjectileSpecial* s = Special(new CProjectileSpecial119(), "SPFDEATH", "", "EFF_P17");
        Sounds(s, "", "");
        return s;
    }
    case 242:
        p = pillar("SPHOLYMT", "EFF_P78");
        Sounds(p, "", "");
        return p;
    case 255:
        p = pillar("SPgenHLa", "");
        static_cast<CProjectileSpecial*>(p)->m_values[1] = 29;
        Sounds(p, "", "");
        return p;
    default:
        break;
    }
    if (nType >= 68 && nType <= 78) {
        auto* s = new CProjectileSpecial68();
        s->m_values[0] = nType - 68;
        s->m_values[1] = 1;
        Sounds(s, "TRA_22", "");
        s->m_bUseTargetHeight = 1;
        return s;
    }
    if (nType >= 81 && nType <= 91) {
        auto* s = new CProjectileSpecial81();
        s->m_values[0] = nType - 81;
        s->m_values[1] = 1;
        s->SetTargetType(Allegiance(SourceAllegiance(pSource) > 199 ? 199 : 200));
        return s;
    }
    if (nType >= 111 && nType <= 118) {
        CProjectileSpecial* s = Special(new CProjectileSpecial111(), GLOW[nType - 111], "", "");
        s->m_values[0] = 8;
        s->m_values[1] = 50;
        Sounds(s, "", "");
        s->m_bUseTargetHeight = 1;
        return s;
    }
    if (nType >= 119 && nType <= 142) {
        const char* szFirst = SHIELD[(nType - 119) % 3];
        CString sSecond;
        if (nType >= 122) {
            sSecond.Format("%s%d", szFirst, (nType - 122) / 3 + 1);
        }
        CProjectileSpecial* s = Special(new CProjectileSpecial119(), szFirst, sSecond, "");
        Sounds(s, "", "");
        return s;
    }
    if (nType >= 143 && nType <= 145) {
        static const LONG COLOURS[3] = { 67, 65, 69 };
        auto* s = new CProjectileSpecial143();
        s->m_nDirections = 1;
        s->m_values[7] = COLOURS[nType - 143];
        Sounds(s, "", "");
        return s;
    }
    if (nType >= 196 && nType <= 203) {
        CProjectileSpecial* s = Special(new CProjectileSpecial119(), "SHAREA", SHAREA[nType - 196], "");
        Sounds(s, "", "");
        return s;
    }
    return nullptr;
}

// The types that have no class.
BOOL IsUnclassedType(WORD nType)
{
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
    if (nGeneration > CProjectileArea::MAX_GENERATION) {
        CString sLine;
        sLine.Format("CProjectile: PRO %s: area projectile of generation %u not built\n",
            static_cast<const char*>(name.GetResRefStr()), static_cast<unsigned>(nGeneration));
        LogLine(sLine);
        return nullptr;
    }
    return new CProjectileArea(a.data(), pSource, name);
}

} // namespace

BOOL CProjectile::ReadRecord(const CResRef& name, std::vector<BYTE>& aRecord, WORD* pnKind, BOOL* pbFound)
{
    aRecord.clear();
    if (pbFound != nullptr) {
        *pbFound = FALSE;
    }
    if (g_pTessel == nullptr || name.IsEmpty()) {
        return FALSE;
    }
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
    if (pBytes != nullptr && nData >= CProjectile::PRO_HEADER_SIZE + sizeof(WORD)) {
        const WORD nKind = ReadUint16LE(pBytes + 0x008);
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
    if (pBytes != nullptr) {
        pRes->CRes::Release();
    }
    pRes->CancelRequest();
    g_pTessel->cDimm.ReleaseResObject(pRes);
    return bRead;
}

CProjectile* CProjectile::CreateProjectile(WORD nType, CGameAIBase* pSource)
{
    return CreateProjectile(nType, pSource, 0);
}

CProjectile* CProjectile::CreateProjectile(WORD nType, CGameAIBase* pSource, BYTE nGeneration)
{
    if (nType == 14) {
        nType = 4;
    }
    CProjectile* pProjectile = BuildBuiltIn(nType, pSource);
    if (pProjectile == nullptr && IsUnclassedType(nType)) {
        CString sLine;
        sLine.Format("CProjectile: projectile type %u has no class\n", static_cast<unsigned>(nType));
        LogLine(sLine);
    }
    CRuleTables* pRules = Rules();
    if (pProjectile == nullptr && pRules != nullptr) {
        const LONG nEntry = static_cast<LONG>(nType) - 1;
        if (CAIId* pVef = pRules->m_tVEFProj.Find(nEntry)) {
            auto* pSpecial = new CProjectileSpecial79();
            pSpecial->m_travelEffect = pVef->m_line;
            pProjectile = pSpecial;
        } else if (CAIId* pPro = pRules->m_tProjectl.Find(nEntry)) {
            pProjectile = BuildFromResource(CResRef(pPro->m_line), pSource, nGeneration);
        }
    }
    if (pProjectile == nullptr) {
        pProjectile = new CProjectileInstant();
    }
    pProjectile->m_nProjectileType = static_cast<WORD>(nType - 1);
    pProjectile->m_nGeneration = nGeneration;
    return pProjectile;
}
