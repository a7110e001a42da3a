// CGameCarriedObject: an area object that carries its sub-record.
#include "CGameCarriedObject.h"

#include <cstring>

#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "stream/ByteOrder.h"

// Keeps an area object as the raw bytes of its record plus the vertex lists the record refers to,
// so that fields nobody reads here still survive a save. The constructor copies the record, takes
// each list out of the shared vertex table at the offsets given by pFields, and asks the object
// table for an id. Place does nothing unless that registration succeeded. MarshalRecord and
// MarshalVertices walk the lists in the same order, so their results belong together. The pFields
// table is not copied and must outlive the object.
CGameCarriedObject::CGameCarriedObject(BYTE objectType, const BYTE* pRecord, DWORD nSize,
    const SCarriedListField* pFields, INT nFields, const BYTE* pVertices, DWORD nVertices)
    : m_record(pRecord, pRecord + nSize)
    , m_pFields(pFields)
    , m_nFields(nFields)
    , m_nLastCompressTime(0xFFFFFFFFu)
    , m_bRegistered(FALSE)
{
    m_objectType = objectType;
    m_vertexLists.resize(static_cast<size_t>(nFields));
    for (INT i = 0; i < nFields; i++) {
        const DWORD nFirst = ReadUint32LE(pRecord + pFields[i].nFirst);
        const DWORD nCount = ReadUint16LE(pRecord + pFields[i].nCount);
        // The sum is taken in 64 bits: in 32 bits a first index of 0xFFFFFFFF with 2 points would
        // wrap to 1 and pass.
        if (nCount == 0 || pVertices == nullptr
            || static_cast<ULONGLONG>(nFirst) + nCount > static_cast<ULONGLONG>(nVertices)) {
            continue; // a list that leaves the table is dropped
        }
        for (DWORD n = 0; n < nCount; n++) {
            const BYTE* p = pVertices + static_cast<size_t>(nFirst + n) * AREA_FILE_VERTEX_SIZE;
            m_vertexLists[static_cast<size_t>(i)].push_back({ ReadUint16LE(p), ReadUint16LE(p + 2) });
        }
    }
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame != nullptr
        && pGame->m_cObjectArray.Add(&m_id, this, static_cast<INT>(INFINITE)) == CGameObjectArray::SUCCESS) {
        m_bRegistered = TRUE;
    }
}

CGameCarriedObject::~CGameCarriedObject() = default;

void CGameCarriedObject::Place(CGameArea* pArea, const CPoint& pos, BYTE listType)
{
    if (pArea != nullptr && m_bRegistered) {
        AddToArea(pArea, pos, 0, listType);
    }
}

BOOL CGameCarriedObject::CompressTime(DWORD deltaTime)
{
    m_nLastCompressTime = deltaTime;
    return TRUE;
}

BOOL CGameCarriedObject::CanSaveGame(STRREF* /*pStrError*/, BOOL /*bArg*/) { return TRUE; }

std::vector<BYTE> CGameCarriedObject::MarshalRecord(DWORD* pnVertexIndex) const
{
    std::vector<BYTE> a(m_record);
    for (INT i = 0; i < m_nFields; i++) {
        const std::vector<CPoint16>& list = m_vertexLists[static_cast<size_t>(i)];
        WriteUint16LE(a.data() + m_pFields[i].nCount, static_cast<WORD>(list.size()));
        if (!list.empty()) {
            // The index runs on across lists: starting at 10, lists of 4 and 3 points get 10 and
            // 14, and the caller gets 17 back.
            WriteUint32LE(a.data() + m_pFields[i].nFirst, *pnVertexIndex);
            *pnVertexIndex += static_cast<DWORD>(list.size());
        }
    }
    return a;
}

std::vector<CPoint16> CGameCarriedObject::MarshalVertices() const
{
    std::vector<CPoint16> a;
    for (const auto& list : m_vertexLists) {
        a.insert(a.end(), list.begin(), list.end());
    }
    return a;
}

DWORD CGameCarriedObject::GetVertexCount() const
{
    DWORD n = 0;
    for (const auto& list : m_vertexLists) {
        n += static_cast<DWORD>(list.size());
    }
    return n;
}
