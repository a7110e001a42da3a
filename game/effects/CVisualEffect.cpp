// CVisualEffect: building, placing, ending and the creature's attach operations; the VEF resource
// kind with its holder's builder (see the headers). The update is in CVisualEffect_Update.cpp.
#include "CVisualEffect.h"

#include <cstring>

#include "CDimm.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CKeyTable.h"
#include "COmnGame.h"
#include "CResVVC.h"
#include "CTavrelTessel.h"
#include "CVEFVidCell.h"
#include "GameResParse.h"
#include "afx/CPtrList.h"
#include "stream/ByteOrder.h"

namespace {

// Builds an effect from a resource name, registers it in the game's object array, places it in an
// area and manages its animation cells. Creation runs through CreateAtDepth, which chooses the
// loader by what the key table holds, then Place for the effect and PlaceCell for a cell built
// with it. Placed cells are objects of the array in their own right: the effect keeps their ids in
// m_lstCells and takes a deny lock on a cell before it reads, changes or deletes it. A lock taken
// this way must be given back on each path, either by ReleaseDeny or by DeleteHeldCell.
COmnGame* VisualEffectGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// An empty name or a missing key table counts as not found, so callers need no tests of their own.
BOOL VisualEffectKeyHas(const CResRef& name, WORD nType)
{
    CKeyTable* pKeys = g_pTessel != nullptr ? g_pTessel->cDimm.GetKeyTable() : nullptr;
    return pKeys != nullptr && !name.IsEmpty() && pKeys->FindKey(name, nType) != NULL;
}

} // namespace

// The caller must hold the deny lock on cellId, and pCell must be the object under that id. Lock
// and object are both gone on return. The id is not taken out of m_lstCells here; that is left to
// the caller.
void CVisualEffect::DeleteHeldCell(LONG cellId, CVEFVidCell* pCell)
{
    // Deleted from the table while still held: a frame's share can no longer reach it, and the
    // entry takes the release.
    CGameObjectArray& table = VisualEffectGame()->m_cObjectArray;
    CGameObject* pOut = nullptr;
    table.Delete(cellId, CGameObjectArray::THREAD_ASYNCH, &pOut, static_cast<INT>(INFINITE));
    table.ReleaseDeny(cellId, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
    delete pCell; // it leaves its area
}

// ---- the resource kind ----------------------------------------------------------------------

void SVEFComponent::Read(const BYTE* p)
{
    m_nStart = ReadInt32LE(p + 0x00);
    m_dwKept04 = ReadUint32LE(p + 0x04);
    m_nRepeatPeriod = ReadInt32LE(p + 0x08);
    m_nKind = ReadInt32LE(p + 0x0C);
    // The name up to its first zero byte; the rest stays zero.
    BYTE aName[8] = {};
    // A name of eight characters has no closing zero, so the count must bound the loop as well.
    // Bytes after the first zero are ignored: A, B, 0, C gives AB.
    for (int i = 0; i < 8 && p[0x10 + i] != 0; i++) {
        aName[i] = p[0x10 + i];
    }
    m_name = CResRef(aName);
    m_dwFlags = ReadUint32LE(p + 0x18);
    // These words are stored as they come; word 2, for instance, is read from 0x1C + 8 = 0x24.
    for (int i = 0; i < KEPT_WORDS; i++) {
        m_aKept[static_cast<size_t>(i)] = ReadUint32LE(p + 0x1C + 4 * i);
    }
}

CResVEF::CResVEF()
    : m_bParsed(FALSE)
    , m_pData(nullptr)
    , m_nSize(0)
{
}

CResVEF::~CResVEF() = default;

void* CResVEF::Demand()
{
    return DemandParsed(
        m_bParsed, [this](BYTE* pData) { return Parse(pData); },
        [this] {
            m_pData = nullptr;
            m_nSize = 0;
        });
}

LONG CResVEF::Release()
{
    return ReleaseParsed(m_bParsed, [this] {
        m_pData = nullptr;
        m_nSize = 0;
    });
}

// Only the length of the header is tested here. Whether the two component lists lie inside the
// data is tested by CreateVisualEffect, before it reads them.
BOOL CResVEF::Parse(BYTE* pData)
{
    const DWORD nSize = GameResLoadedSize(this);
    if (nSize < HEADER_SIZE) {
        GameResLogRefusal(this, "VEF", nSize, "shorter than its list descriptors");
        m_pData = nullptr;
        m_nSize = 0;
        return FALSE;
    }
    // Borrowed, not copied: the pointer is for use between Demand and Release, which is why
    // pointer and size are reset together on release.
    m_pData = pData;
    m_nSize = nSize;
    return TRUE;
}

// Gives a new effect that the caller owns, or null when there is no resource, no name or no data.
// If a component list does not fit, the effect is still returned, but with no components from
// either list.
template <> CVisualEffect* CResHelper<CResVEF, CResVEF::RES_TYPE>::CreateVisualEffect()
{
    if (m_pRes == nullptr || m_resRef.IsEmpty()) {
        return nullptr;
    }
    CVisualEffect* pEffect = nullptr;
    if (m_pRes->Demand() != nullptr) {
        const BYTE* pData = m_pRes->GetData();
        const DWORD nSize = m_pRes->GetSize();
        pEffect = new CVisualEffect();
        pEffect->m_resRef = m_resRef;
        // Both lists must lie within the resource before either is taken; the eight settings
        // words after the descriptors are not taken over.
        const DWORD aOffset[2] = { ReadUint32LE(pData + 0x08), ReadUint32LE(pData + 0x10) };
        const DWORD aCount[2] = { ReadUint32LE(pData + 0x0C), ReadUint32LE(pData + 0x14) };
        BOOL bFits = TRUE;
        for (int n = 0; n < 2 && bFits; n++) {
            if (!GameResTableFits(aOffset[n], aCount[n], SVEFComponent::SIZE, nSize)) {
                // The logged offset is that of the refused descriptor: 0x08 for the first list,
                // 0x10 for the second.
                GameResLogRefusal(m_pRes, "VEF", 0x08 + 8 * n, "component list reaches beyond the resource");
                bFits = FALSE;
            }
        }
        // Components of both lists go to the same pending store; from there on only their start,
        // period and kind tell them apart.
        for (int n = 0; n < 2 && bFits; n++) {
            for (DWORD i = 0; i < aCount[n]; i++) {
                auto pComponent = std::make_unique<SVEFComponent>();
                pComponent->Read(pData + aOffset[n] + static_cast<size_t>(i) * SVEFComponent::SIZE);
                pEffect->AddPendingComponent(std::move(pComponent));
            }
        }
    }
    m_pRes->Release();
    return pEffect;
}

// ---- building and placing -------------------------------------------------------------------

CVisualEffect::CVisualEffect()
    : m_bFollow(FALSE)
    , m_nSpeed(-1)
    , m_nDuration(-1)
    , m_nCurveX(0)
    , m_nCurveY(0)
    , m_nCurveDecay(0)
    , m_nSetting18(0)
    , m_dwFlags(INITIAL_FLAGS)
    , m_ptTarget(-1, -1)
    , m_targetId(CGameObjectArray::INVALID_INDEX)
    , m_nPreciseX(0)
    , m_nPreciseY(0)
    , m_posPrevious(0, 0)
    , m_nUpdateCount(0)
    , m_nFacing(0)
    , m_nVelocityX(0)
    , m_nVelocityY(0)
    , m_pBAMList(NULL)
    , m_posChain(NULL)
    , m_bChainStarted(FALSE)
    , m_dwFlagMask(0)
    , m_nDepth(0)
    , m_bNestingLogged(FALSE)
{
    m_objectType = TYPE_NONE;
    m_nUpdateMask = 0;
}

// The cells are deleted here through the array, since the effect's ids are what ties them to it. A
// cell that cannot be taken is passed over, and its id is dropped with the rest.
CVisualEffect::~CVisualEffect()
{
    COmnGame* pGame = VisualEffectGame();
    if (pGame != nullptr) {
        CGameObjectArray& table = pGame->m_cObjectArray;
        for (LONG cellId : m_lstCells) {
            CGameObject* pObject = nullptr;
            if (table.GetDenyWhileBusy(cellId, CGameObjectArray::THREAD_ASYNCH, &pObject)
                == CGameObjectArray::SUCCESS) {
                DeleteHeldCell(cellId, static_cast<CVEFVidCell*>(pObject));
            }
        }
    }
    m_lstCells.clear();
    m_lstPending.clear();
    m_lstKept.clear();
    delete m_pBAMList;
}

LONG CVisualEffect::CreateVisualEffect(CString sResRef, CGameArea* pArea, const CPoint& pos, LONG nTargetId,
    const CPoint& ptTarget, LONG nHeight, BOOL bAttach, LONG nSpeed)
{
    return CreateAtDepth(sResRef, pArea, pos, nTargetId, ptTarget, nHeight, bAttach, nSpeed, 0);
}

// nDepth is 0 for an effect made through CreateVisualEffect and the parent's depth plus one for
// one made by a component; RunComponent uses it to stop endless nesting. Returns the new id, or
// INVALID_INDEX with nothing left behind for the caller to delete.
LONG CVisualEffect::CreateAtDepth(const CString& sResRef, CGameArea* pArea, const CPoint& pos, LONG nTargetId,
    const CPoint& ptTarget, LONG nHeight, BOOL bAttach, LONG nSpeed, BYTE nDepth)
{
    if (pArea == nullptr || VisualEffectGame() == nullptr) {
        return CGameObjectArray::INVALID_INDEX;
    }
    // CResRef keeps names upper case.
    const CResRef name(sResRef);
    // A target point of (-1, -1) means none was given. The effect then aims at its own start, so
    // without a target to follow Move finds the distance 0 and leaves it in place.
    const CPoint target = ptTarget == CPoint(-1, -1) ? pos : ptTarget;
    CVisualEffect* pEffect = nullptr;
    CVEFVidCell* pCell = nullptr;
    // The order matters when a name exists in several kinds: a VEF wins over a VVC, and a VVC over
    // a BAM.
    if (VisualEffectKeyHas(name, CResVEF::RES_TYPE)) {
        CResHelper<CResVEF, CResVEF::RES_TYPE> vef(name);
        pEffect = vef.CreateVisualEffect();
    } else if (VisualEffectKeyHas(name, CResVVC::RES_TYPE) || VisualEffectKeyHas(name, RESTYPE_BAM)) {
        pEffect = new CVisualEffect();
        pEffect->m_resRef = name;
        pCell = pEffect->BuildCell(name);
    }
    if (pEffect == nullptr) {
        return CGameObjectArray::INVALID_INDEX;
    }
    pEffect->m_targetId = nTargetId;
    pEffect->m_ptTarget = target;
    pEffect->m_nDepth = nDepth;
    const LONG id = Place(pEffect, pArea, pos, nHeight);
    if (id == CGameObjectArray::INVALID_INDEX) {
        // Place has already deleted the effect. The cell is not yet in m_lstCells, so the effect's
        // destructor could not reach it and it has to be deleted here.
        delete pCell;
        return id;
    }
    if (pCell != nullptr) {
        pEffect->PlaceCell(pCell, pArea, pos, 0);
    }
    // Attaching takes a target object. The flag makes FollowTarget end the effect once the target
    // no longer exists, and ATTACH_FOLLOW makes it take the target's position in each update.
    if (bAttach && nTargetId != CGameObjectArray::INVALID_INDEX) {
        pEffect->m_dwFlags |= FLAG_DIES_WITH_TARGET;
        pEffect->m_bFollow = ATTACH_FOLLOW;
    }
    // A speed of -1 makes Move jump to the target; otherwise it is the distance covered in one
    // update.
    pEffect->m_nSpeed = nSpeed;
    return id;
}

// Takes over pEffect: on failure it is deleted here, so after INVALID_INDEX the caller must not
// use the pointer.
LONG CVisualEffect::Place(CVisualEffect* pEffect, CGameArea* pArea, const CPoint& pos, LONG nHeight)
{
    COmnGame* pGame = VisualEffectGame();
    LONG id = CGameObjectArray::INVALID_INDEX;
    if (pGame == nullptr
        || pGame->m_cObjectArray.Add(&id, pEffect, static_cast<INT>(INFINITE)) != CGameObjectArray::SUCCESS) {
        delete pEffect;
        return CGameObjectArray::INVALID_INDEX;
    }
    pEffect->m_id = id;
    pEffect->AddToArea(pArea, pos, nHeight, LIST_FRONT);
    return id;
}

// Place has already set the id when it calls this. An effect added directly is registered first,
// and if that fails it deletes itself, so such a caller must not count on the pointer afterwards.
void CVisualEffect::AddToArea(CGameArea* pArea, const CPoint& pos, LONG posZ, BYTE listType)
{
    if (m_id == CGameObjectArray::INVALID_INDEX) {
        COmnGame* pGame = VisualEffectGame();
        if (pGame == nullptr
            || pGame->m_cObjectArray.Add(&m_id, this, static_cast<INT>(INFINITE))
                != CGameObjectArray::SUCCESS) {
            m_id = CGameObjectArray::INVALID_INDEX;
            delete this;
            return;
        }
    }
    CGameObject::AddToArea(pArea, pos, posZ, listType);
    // The precise position counts in 1/1024 units, with y also stretched by 4/3 for the ground
    // plane. For y = 30 that is 40 * 1024 = 40960, which Move turns back into 30.
    m_nPreciseX = static_cast<LONGLONG>(pos.x) * 1024;
    m_nPreciseY = static_cast<LONGLONG>(pos.y) * 4 / 3 * 1024;
    // Starting equal to the position keeps the first update from seeing a jump from (0, 0).
    m_posPrevious = pos;
}

// A BAM is used only when no VVC has the name. The result is null when neither exists; otherwise
// the cell is in no area and belongs to the caller until PlaceCell takes it.
CVEFVidCell* CVisualEffect::BuildCell(const CResRef& name)
{
    CVEFVidCell* pCell = nullptr;
    if (VisualEffectKeyHas(name, CResVVC::RES_TYPE)) {
        CResHelper<CResVVC, CResVVC::RES_TYPE> vvc(name);
        pCell = vvc.CreateVidCell();
        if (pCell != nullptr) {
            // The effect gathers the flags of its cells here; SetVidCellFlags later hands the
            // combined mask to all of them.
            m_dwFlagMask |= pCell->m_dwHashFlags2;
        }
    } else if (VisualEffectKeyHas(name, RESTYPE_BAM)) {
        pCell = new CVEFVidCell();
        // The kind decides which name UpdateCells reports when this cell is ended.
        pCell->m_nSourceKind = CVEFVidCell::SOURCE_BAM;
        pCell->SetBareAnimation(name);
    }
    return pCell;
}

// Takes over pCell in either case: on FALSE the pointer is dead. nTickBase is the effect's update
// count at this moment, 0 for a cell placed together with a new effect.
BOOL CVisualEffect::PlaceCell(CVEFVidCell* pCell, CGameArea* pArea, const CPoint& pos, LONG nTickBase)
{
    const CPoint at(pos.x + pCell->m_body.m_nXOffset, pos.y + pCell->m_body.m_nYOffset);
    if (!pCell->AddToArea(pArea, at, pCell->m_body.m_nHeight, LIST_FRONT, nTickBase)) {
        return FALSE; // the cell deleted itself
    }
    m_lstCells.push_back(pCell->m_id);
    return TRUE;
}

// ---- the object's operations ----------------------------------------------------------------

void CVisualEffect::Render(CGameArea* /*pArea*/, CVidMode* /*pVidMode*/, INT /*nSurface*/) { }

void CVisualEffect::RemoveFromArea()
{
    CGameObject::RemoveFromArea();
}

BOOL CVisualEffect::CanSaveGame(STRREF* pStrError, BOOL /*bArg*/)
{
    if (pStrError != nullptr) {
        *pStrError = STRREF_SAVE;
    }
    return TRUE;
}

BOOL CVisualEffect::CompressTime(DWORD /*deltaTime*/)
{
    if ((m_dwFlags & FLAG_PERSISTENT) == 0) {
        // Destroy may delete this object, so no member may be read after it.
        Destroy();
    }
    return FALSE;
}

// Leaves the area first, then the array, and only then frees the object. Callers must return at
// once without touching members.
void CVisualEffect::Destroy()
{
    RemoveFromArea();
    COmnGame* pGame = VisualEffectGame();
    if (pGame == nullptr) {
        return;
    }
    // A frame that still holds the effect gives it back at once.
    CGameObject* pObject = nullptr;
    BYTE nResult;
    do {
        nResult = pGame->m_cObjectArray.Delete(
            m_id, CGameObjectArray::THREAD_ASYNCH, &pObject, static_cast<INT>(INFINITE));
    } while (nResult == CGameObjectArray::SHARED);
    // Freed only once the array has given the entry up; with another result the entry may still
    // lead to this object.
    if (nResult == CGameObjectArray::SUCCESS) {
        delete this;
    }
}

// ---- the creature's attach operations -------------------------------------------------------

BOOL CVisualEffect::AddVidCell(const CResRef& name)
{
    // TRUE means that a cell with this name was found and kept going, or that the effect is in no
    // area. FALSE means the search found none and a new cell was tried for; it does not tell
    // whether one could be built.
    COmnGame* pGame = VisualEffectGame();
    if (pGame == nullptr) {
        return FALSE;
    }
    CGameObjectArray& table = pGame->m_cObjectArray;
    for (LONG cellId : m_lstCells) {
        CGameObject* pObject = nullptr;
        if (table.GetDenyWhileBusy(cellId, CGameObjectArray::THREAD_ASYNCH, &pObject)
            != CGameObjectArray::SUCCESS) {
            continue;
        }
        auto* pCell = static_cast<CVEFVidCell*>(pObject);
        // A cell made from a bare animation has no name of its own, so it is compared by its
        // animation instead.
        const BOOL bMatch = pCell->m_body.m_name.IsEmpty() ? pCell->m_body.m_animation == name
                                                           : pCell->m_body.m_name == name;
        if (bMatch) {
            // Revives a cell that EndVidCells marked but UpdateCells has not yet removed. Its
            // flags are gathered again because EndVidCells cleared the mask.
            pCell->m_body.m_dwSequenceFlags &= ~CVEFVidCell::SEQ_ENDING;
            m_dwFlagMask |= pCell->m_dwHashFlags2;
        }
        table.ReleaseDeny(cellId, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
        if (bMatch) {
            return TRUE;
        }
    }
    if (m_pArea == nullptr) {
        return TRUE;
    }
    CVEFVidCell* pCell = BuildCell(name);
    if (pCell != nullptr) {
        // The cell joins an effect that may have run for some time, so it gets the current count
        // as its base; UpdateCells passes the same count to the cell's Update.
        PlaceCell(pCell, m_pArea, m_pos, m_nUpdateCount);
    }
    return FALSE;
}

// Deletes the first match at once instead of marking it, so UpdateCells sends no message for it.
// Names are compared for MATCH_VVC, animations for MATCH_BAM.
void CVisualEffect::RemoveVidCell(const CResRef& name, BYTE nMatchKind)
{
    COmnGame* pGame = VisualEffectGame();
    if (pGame == nullptr || (nMatchKind != MATCH_VVC && nMatchKind != MATCH_BAM)) {
        return;
    }
    CGameObjectArray& table = pGame->m_cObjectArray;
    for (auto it = m_lstCells.begin(); it != m_lstCells.end(); ++it) {
        const LONG cellId = *it;
        CGameObject* pObject = nullptr;
        if (table.GetDenyWhileBusy(cellId, CGameObjectArray::THREAD_ASYNCH, &pObject)
            != CGameObjectArray::SUCCESS) {
            continue;
        }
        auto* pCell = static_cast<CVEFVidCell*>(pObject);
        const CResRef& own = nMatchKind == MATCH_VVC ? pCell->m_body.m_name : pCell->m_body.m_animation;
        if (own == name) {
            // The erase makes the iterator invalid and the next call frees the cell that own
            // refers to, so the loop has to end here.
            m_lstCells.erase(it);
            DeleteHeldCell(cellId, pCell);
            return;
        }
        table.ReleaseDeny(cellId, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
    }
}

// Only marks the cells. The next UpdateCells that can lock them reports and deletes them, and
// until then AddVidCell can still take the mark off.
void CVisualEffect::EndVidCells()
{
    COmnGame* pGame = VisualEffectGame();
    if (pGame != nullptr) {
        CGameObjectArray& table = pGame->m_cObjectArray;
        for (LONG cellId : m_lstCells) {
            CGameObject* pObject = nullptr;
            if (table.GetDenyWhileBusy(cellId, CGameObjectArray::THREAD_ASYNCH, &pObject)
                == CGameObjectArray::SUCCESS) {
                static_cast<CVEFVidCell*>(pObject)->m_body.m_dwSequenceFlags |= CVEFVidCell::SEQ_ENDING;
                table.ReleaseDeny(cellId, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
            }
        }
    }
    m_dwFlagMask = 0;
}

// Neither AddVidCell nor EndVidCells passes a changed mask on to the cells, so this has to be
// called after them for the cells to see it.
void CVisualEffect::SetVidCellFlags()
{
    COmnGame* pGame = VisualEffectGame();
    if (pGame == nullptr) {
        return;
    }
    CGameObjectArray& table = pGame->m_cObjectArray;
    for (LONG cellId : m_lstCells) {
        CGameObject* pObject = nullptr;
        if (table.GetDenyWhileBusy(cellId, CGameObjectArray::THREAD_ASYNCH, &pObject)
            == CGameObjectArray::SUCCESS) {
            static_cast<CVEFVidCell*>(pObject)->m_dwOwnerFlags = m_dwFlagMask;
            table.ReleaseDeny(cellId, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
        }
    }
}
