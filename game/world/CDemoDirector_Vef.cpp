// CDemoDirector: the mage's visual effects scene ([Program Options] "Demo Spells=3"), test support
// for the demo's end-to-end runs (see the header): the fireball carrier with its companion effect,
// the falling star's impact effects, then a VEF made at the first dummy and its components run.
#include "CDemoDirector.h"
#include "CDemoDirectorWatch.h"

#include <vector>

#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CProjectileFamily.h"
#include "CResVEF.h"
#include "CVEFVidCell.h"
#include "CVisualEffect.h"

using namespace DemoDirectorWatch;

namespace {

const char* const VEF_AREA = "DMAR01";
const char* const VEF_MAGE = "DMMAGE";
const char* const VEF_TARGET = "DMDUMMY";
const char* const VEF_SECOND = "DMDUMMY2";
// The VEF made at the first dummy once the star has struck; the fireball carrier's companion.
const char* const VEF_EFFECT = "DMSPARKE";
// Her two casts, in the order she is given them.
const char* const VEF_SPELLS[] = { "DMFIRE", "DMSTAR" };
// The falling star's effects, told once when the first effect or cell of the name is seen.
constexpr int IMPACT_EFFECTS = 2;
const char* const IMPACT_NAMES[IMPACT_EFFECTS] = { "SPCOMEX1", "SPCOMEX2" };
// The ticks between finding the mage and her dummies and her first cast (as the projectile
// scene waits).
constexpr int QUEUE_DELAY_TICKS = 120;

// A component of the made VEF as it stood in the pending list when the effect was made: it has
// run once it left the list (one that runs once) or its start moved on (one that repeats).
struct SComponentWatch {
    const SVEFComponent* pComponent;
    LONG nStart;
    BOOL bTold;
};

struct SVefScene {
    BOOL bEnabled = FALSE;
    LONG nMageId = -1;
    SHitPoints aDummies[2];
    int nWaitTicks = 0;
    BOOL bQueued = FALSE;
    CString sCast;
    BOOL bCarrierTold = FALSE;
    BOOL abImpactTold[IMPACT_EFFECTS] = {};
    BOOL bVefMade = FALSE;
    LONG nVefId = -1;
    std::vector<SComponentWatch> aComponents;
};
SVefScene s_vef;

// The impact effect the name is, IMPACT_EFFECTS when none.
int ImpactIndex(const CResRef& name)
{
    for (int n = 0; n < IMPACT_EFFECTS; n++) {
        if (name == CResRef(IMPACT_NAMES[n])) {
            return n;
        }
    }
    return IMPACT_EFFECTS;
}

} // namespace

void CDemoDirector::ResetVefScene(BOOL bEnabled)
{
    s_vef = SVefScene();
    s_vef.bEnabled = bEnabled;
}

void CDemoDirector::VefScene(COmnGame* pGame, CGameArea* pArea)
{
    if (!s_vef.bEnabled) {
        return;
    }
    if (s_vef.nMageId == -1 || s_vef.aDummies[0].nId == -1 || s_vef.aDummies[1].nId == -1) {
        s_vef.nMageId = FindCreature(pGame, pArea, VEF_MAGE);
        s_vef.aDummies[0].nId = FindCreature(pGame, pArea, VEF_TARGET);
        s_vef.aDummies[1].nId = FindCreature(pGame, pArea, VEF_SECOND);
        if (s_vef.nMageId == -1 || s_vef.aDummies[0].nId == -1 || s_vef.aDummies[1].nId == -1) {
            return;
        }
    }
    if (!s_vef.bQueued && ++s_vef.nWaitTicks >= QUEUE_DELAY_TICKS) {
        for (const char* szSpell : VEF_SPELLS) {
            QueueSpell(pGame, s_vef.nMageId, s_vef.aDummies[0].nId, szSpell);
        }
        s_vef.bQueued = TRUE;
    }
    WatchCast(pGame, s_vef.nMageId, s_vef.sCast, VEF_MAGE);
    WatchVefObjects(pGame, pArea);
    // Once both of the star's effects have been seen, the VEF at the first dummy.
    if (!s_vef.bVefMade && s_vef.abImpactTold[0] && s_vef.abImpactTold[1]) {
        MakeVef(pGame, pArea);
    }
    WatchVefComponents(pGame);
    WatchHitPoints(pGame, s_vef.aDummies[0], VEF_TARGET);
    WatchHitPoints(pGame, s_vef.aDummies[1], VEF_SECOND);
}

void CDemoDirector::WatchVefObjects(COmnGame* pGame, CGameArea* pArea)
{
    CString sLine;
    for (LONG id : AreaObjects(pArea)) {
        CGameObject* pObject = Share(pGame, id);
        if (pObject == nullptr) {
            continue;
        }
        int nImpact = IMPACT_EFFECTS;
        if (auto* pCarrier = dynamic_cast<CProjectileFireball*>(pObject)) {
            if (!s_vef.bCarrierTold && pCarrier->m_travelEffect.CompareNoCase(VEF_EFFECT) == 0) {
                s_vef.bCarrierTold = TRUE;
                sLine.Format("TKMain: CProjectileFireball in %s with %s\n", VEF_AREA, VEF_EFFECT);
                LogLine(sLine);
            }
        } else if (auto* pEffect = dynamic_cast<CVisualEffect*>(pObject)) {
            nImpact = ImpactIndex(pEffect->m_resRef);
        } else if (auto* pCell = dynamic_cast<CVEFVidCell*>(pObject)) {
            nImpact = ImpactIndex(pCell->m_body.m_name);
        }
        Unshare(pGame, id);
        if (nImpact != IMPACT_EFFECTS && !s_vef.abImpactTold[nImpact]) {
            s_vef.abImpactTold[nImpact] = TRUE;
            sLine.Format("TKMain: visual effect %s\n", IMPACT_NAMES[nImpact]);
            LogLine(sLine);
        }
    }
}

void CDemoDirector::MakeVef(COmnGame* pGame, CGameArea* pArea)
{
    CGameObject* pObject = Share(pGame, s_vef.aDummies[0].nId);
    if (pObject == nullptr) {
        return;
    }
    const CPoint pt = pObject->m_pos;
    Unshare(pGame, s_vef.aDummies[0].nId);
    s_vef.bVefMade = TRUE;
    s_vef.nVefId = CVisualEffect::CreateVisualEffect(
        CString(VEF_EFFECT), pArea, pt, s_vef.aDummies[0].nId, pt, 0, FALSE, 0);
    if (s_vef.nVefId != CGameObjectArray::INVALID_INDEX) {
        CString sLine;
        sLine.Format("TKMain: VEF %s made at %ld %ld\n", VEF_EFFECT, static_cast<long>(pt.x), static_cast<long>(pt.y));
        LogLine(sLine);
    }
    // Its components as they stand before its first update, numbered in their order.
    pObject = s_vef.nVefId == CGameObjectArray::INVALID_INDEX ? nullptr : Share(pGame, s_vef.nVefId);
    auto* pEffect = dynamic_cast<CVisualEffect*>(pObject);
    if (pEffect != nullptr) {
        for (const auto& pComponent : pEffect->GetPendingComponents()) {
            s_vef.aComponents.push_back({ pComponent.get(), pComponent->m_nStart, FALSE });
        }
    }
    if (pObject != nullptr) {
        Unshare(pGame, s_vef.nVefId);
    }
}

void CDemoDirector::WatchVefComponents(COmnGame* pGame)
{
    if (s_vef.aComponents.empty()) {
        return;
    }
    CGameObject* pObject = Share(pGame, s_vef.nVefId);
    auto* pEffect = dynamic_cast<CVisualEffect*>(pObject);
    std::vector<int> aRun;
    if (pEffect != nullptr) {
        const auto& lstPending = pEffect->GetPendingComponents();
        for (size_t n = 0; n < s_vef.aComponents.size(); n++) {
            SComponentWatch& watch = s_vef.aComponents[n];
            if (watch.bTold) {
                continue;
            }
            BOOL bRun = TRUE;
            for (const auto& pComponent : lstPending) {
                if (pComponent.get() == watch.pComponent) {
                    bRun = pComponent->m_nStart != watch.nStart;
                }
            }
            if (bRun) {
                watch.bTold = TRUE;
                aRun.push_back(static_cast<int>(n));
            }
        }
    }
    if (pObject != nullptr) {
        Unshare(pGame, s_vef.nVefId);
    }
    CString sLine;
    for (int n : aRun) {
        sLine.Format("TKMain: VEF %s component %d\n", VEF_EFFECT, n);
        LogLine(sLine);
    }
}
