// CResHelper: holds one typed resource (class T, type code TYPE) by name for its owner.
//
// It asks the resource manager for the shared object, optionally requests it, and gives both back
// when it is re-pointed or destroyed. Demands are the caller's: whoever calls GetData calls
// ReleaseData, whoever calls Demand calls Release.
#pragma once

#include "CDimm.h"
#include "CRes.h"
#include "CResRef.h"
#include "CTessel.h"
#include "PlTypes.h"

class CGameEffect;
class CVEFVidCell;
class CVisualEffect;

template <class T, WORD TYPE>
class CResHelper {
public:
    CResHelper()
        : m_bRequested(FALSE)
        , m_pRes(nullptr)
    {
    }

    explicit CResHelper(CResRef name)
        : CResHelper()
    {
        SetResRef(name, TRUE, TRUE);
    }

    ~CResHelper() { GiveBack(); }

    CResHelper(const CResHelper&) = delete;
    CResHelper& operator=(const CResHelper&) = delete;

    // Holds the resource (name, TYPE) instead of the current one: nothing when the name is the
    // one held; otherwise the current one is given back (its request cancelled), and a non-empty
    // name is looked up (the holder stays empty when there is no such resource) and requested
    // when bRequest is set.
    void SetResRef(const CResRef& name, BOOL bRequest, BOOL bWarn)
    {
        if (name == m_resRef) {
            return;
        }
        GiveBack();
        m_pRes = nullptr;
        m_resRef = CResRef();
        if (name.IsEmpty() || g_pTessel == nullptr) {
            return;
        }
        CRes* pRes = g_pTessel->cDimm.GetResObject(name, TYPE, bWarn);
        if (pRes == nullptr) {
            return;
        }
        m_pRes = static_cast<T*>(pRes);
        if (bRequest) {
            m_pRes->Request();
            m_bRequested = TRUE;
        }
        m_resRef = name;
    }

    T* GetRes() const { return m_pRes; }
    CResRef GetResRef() const { return m_resRef; }

    // Demands the held resource; null when none is held or it cannot be loaded.
    void* GetData() { return m_pRes != nullptr ? m_pRes->Demand() : nullptr; }
    // Gives back the demand of GetData.
    void ReleaseData()
    {
        if (m_pRes != nullptr) {
            m_pRes->Release();
        }
    }
    // The demand and release pair of a holder whose user reads the object itself (a table's text,
    // the movie screen's subtitles): Demand is FALSE with an empty name or no object, else it
    // demands the object and answers TRUE (the object may still have no bytes: ask it). Release
    // is FALSE without an object, else it gives back one demand and answers TRUE.
    BOOL Demand()
    {
        if (m_resRef.IsEmpty() || m_pRes == nullptr) {
            return FALSE;
        }
        m_pRes->Demand();
        return TRUE;
    }
    BOOL Release()
    {
        if (m_pRes == nullptr) {
            return FALSE;
        }
        m_pRes->Release();
        return TRUE;
    }
    // The EFF holder only (CResHelper<CResEffect, 1016>, see the game's CResEffect.h): a new
    // effect built from the record, owned by the caller.
    CGameEffect* GetEffect();
    // The WFX holder only (CResHelper<CResWFX, 5>, see CResWFX.h): a copy of the record.
    BYTE* GetWFX();
    // The VVC holder only (CResHelper<CResVVC, 1019>, see the game's CResVVC.h): a new cell.
    CVEFVidCell* CreateVidCell();
    // The VEF holder only (CResHelper<CResVEF, 1020>, see the game's CResVEF.h): a new visual
    // effect holding the resource's components.
    CVisualEffect* CreateVisualEffect();
    // The size in memory after a demand (0 when none is held).
    DWORD GetDataSize()
    {
        if (m_pRes == nullptr) {
            return 0;
        }
        m_pRes->Demand();
        const DWORD nSize = m_pRes->m_nResSizeActual;
        m_pRes->Release();
        return nSize;
    }

    BOOL m_bRequested;
    T* m_pRes;
    CResRef m_resRef;

private:
    // Cancels the request and gives the object back, when one is held under a non-empty name.
    void GiveBack()
    {
        if (m_pRes == nullptr || m_resRef.IsEmpty()) {
            return;
        }
        if (m_bRequested) {
            m_pRes->CancelRequest();
            m_bRequested = FALSE;
        }
        if (g_pTessel != nullptr) {
            g_pTessel->cDimm.ReleaseResObject(m_pRes);
        }
        m_pRes = nullptr;
    }
};
