// CTavrelTessel: the game's resource types and their extensions.
#include "CTavrelTessel.h"
#include "TavrelResTypes.h"

#include "CResText.h"
#include "CResWFX.h"
#include "GameResFactory.h"

namespace {

struct SGameResType {
    WORD nType;
    const char* szExtension;
};

// In the order extensions are compared (the first match wins).
const SGameResType GAME_RES_TYPES[] = {
    { 1002, "CHU" }, { 1001, "WED" }, { 1005, "ITM" }, { 1006, "SPL" }, { 1007, "BCS" },
    { 1008, "IDS" }, { 1009, "CRE" }, { 1010, "ARE" }, { 1013, "GAM" }, { 1014, "STO" },
    { 1015, "WMP" }, { 1011, "DLG" }, { 1012, "2DA" }, { 1018, "CHR" }, { 1022, "BIO" },
    { 1017, "BS" }, { 1016, "EFF" }, { 1019, "VVC" }, { 1020, "VEF" }, { 1021, "PRO" },
};

} // namespace

WORD TavrelExtensionToResType(const CString& sExtension)
{
    for (const SGameResType& entry : GAME_RES_TYPES) {
        if (sExtension.CompareNoCase(entry.szExtension) == 0) {
            return entry.nType;
        }
    }
    return 0;
}

BOOL TavrelResTypeToExtension(WORD nType, CString& sExtension)
{
    for (const SGameResType& entry : GAME_RES_TYPES) {
        if (entry.nType == nType) {
            sExtension = entry.szExtension;
            return TRUE;
        }
    }
    return FALSE;
}

// The record kinds come from the game's factory; the script kinds (BCS, IDS, 2DA, BS) are text
// resources and the projectile record (PRO) shares the fixed-size record class of WFX.
// TIS (1003), MOS (1004) and every code outside the game's are the base's.
CRes* CTavrelTessel::AllocResObject(WORD nType)
{
    if (CRes* pRes = AllocGameResObject(nType)) {
        return pRes;
    }
    switch (nType) {
    case 1007:
    case 1008:
    case 1012:
    case 1017:
        return new CResText();
    case 1021:
        return new CResWFX();
    default:
        return CTessel::AllocResObject(nType);
    }
}

WORD CTavrelTessel::ExtensionToResType(const CString& sExtension)
{
    const WORD nType = TavrelExtensionToResType(sExtension);
    return nType != 0 ? nType : CTessel::ExtensionToResType(sExtension);
}

void CTavrelTessel::ResTypeToExtension(WORD nType, CString& sExtension)
{
    if (!TavrelResTypeToExtension(nType, sExtension)) {
        CTessel::ResTypeToExtension(nType, sExtension);
    }
}
