// AreaListsFixture: one loaded area on the application's game object, with recording objects.
#include "AreaListsFixture.h"

#include <gtest/gtest.h>

#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "RuleSetBuilder.h"
#include "VisibleAreaSlot.h"

// The log is borrowed and must outlive the object. The fixture passes the same one to all its
// objects, so their entries show the order of calls across objects.
CTestAreaObject::CTestAreaObject(std::vector<std::string>* pLog, const std::string& sName, BYTE objectType)
    : m_pLog(pLog)
    , m_sName(sName)
{
    m_objectType = objectType;
}

void CTestAreaObject::AIUpdate()
{
    // Logged before the callback runs, so anything the callback causes to be logged comes after
    // this entry.
    m_pLog->push_back("U" + m_sName);
    if (m_fnOnUpdate) {
        m_fnOnUpdate(*this);
    }
}

void CTestAreaObject::Render(CGameArea* /*pArea*/, CVidMode* /*pVidMode*/, INT /*nSurface*/)
{
    m_pLog->push_back("R" + m_sName);
    if (m_fnOnRender) {
        m_fnOnRender(*this);
    }
}

BOOL CTestAreaObject::CanSaveGame(STRREF* pStrError, BOOL /*bArg*/)
{
    // A refusal of -1 stands for "none"; any other value is handed out as the error and blocks the
    // save.
    if (m_nSaveRefusal != static_cast<STRREF>(-1)) {
        *pStrError = m_nSaveRefusal;
        return FALSE;
    }
    return TRUE;
}

BOOL CTestAreaObject::CompressTime(DWORD deltaTime)
{
    m_aCompressTimes.push_back(deltaTime);
    return TRUE;
}

AreaListsFixture::AreaListsFixture(BOOL bVisible)
    : m_pSet(new RuleSetBuilder())
{
    m_pGame = &m_pSet->Build();
    // Created only when missing, and the destructor leaves it in place: later fixtures find it on
    // the global object and use it again.
    if (g_pTavrelTessel->m_pEngineWorld == nullptr) {
        g_pTavrelTessel->m_pEngineWorld = new CScreenWorld();
    }
    // The counter is global, so it is reset to give each fixture the same start.
    g_pTessel->m_nUpdateCount = 0;
    m_pArea = new CGameArea(0);
    m_pArea->m_pGame = m_pGame;
    // Marked as loaded by hand; the destructor clears the flag again before it deletes the area.
    m_pArea->m_bAreaLoaded = 1;
    if (bVisible) {
        ShowArea(*m_pGame, m_pArea);
    }
}

AreaListsFixture::~AreaListsFixture()
{
    // The objects go first, while the area and the game's object table they are registered in
    // still exist.
    for (CGameObject* pObject : m_aObjects) {
        // A creature that deletes itself on leaving its area gives its id back and frees itself.
        CGameSprite* pSprite = dynamic_cast<CGameSprite*>(pObject);
        if (pSprite != nullptr && pSprite->m_bDeleteOnRemove && pSprite->m_pArea != nullptr) {
            // The creature may be freed when this returns, so the loop must move on without
            // touching it again.
            pSprite->RemoveFromArea();
            continue;
        }
        // An area script object leaves the table and frees itself when it leaves its area.
        if (pObject->GetObjectType() == CGameObject::TYPE_AREA_AI && pObject->m_pArea != nullptr) {
            pObject->RemoveFromArea();
            continue;
        }
        pObject->RemoveFromArea();
        // The table entry is removed before the object is deleted, so the table does not keep a
        // pointer to freed memory.
        if (pObject->m_id != CGameObjectArray::INVALID_INDEX) {
            m_pGame->m_cObjectArray.Delete(pObject->m_id, CGameObjectArray::THREAD_ASYNCH, nullptr, INFINITE);
        }
        delete pObject;
    }
    // Done before the area is deleted, so that the game does not go on showing a freed one.
    ShowArea(*m_pGame, nullptr);
    m_pArea->m_bAreaLoaded = 0;
    delete m_pArea;
}

// Takes ownership: the destructor removes and frees the object. An object that already has an id
// keeps it; otherwise the table fills it in, which must happen before the name is stored under
// that id.
void AreaListsFixture::Adopt(CGameObject* pObject, const std::string& sName)
{
    if (pObject->m_id == CGameObjectArray::INVALID_INDEX) {
        m_pGame->m_cObjectArray.Add(&pObject->m_id, pObject, INFINITE);
    }
    m_aObjects.push_back(pObject);
    m_names[pObject->m_id] = sName;
}

CTestAreaObject* AreaListsFixture::Object(
    const std::string& sName, LONG x, LONG y, BYTE listType, BYTE objectType, CGameArea* pArea)
{
    CTestAreaObject* pObject = new CTestAreaObject(&m_aLog, sName, objectType);
    // Adopted before it joins the area, because the area's list nodes carry ids and the object
    // needs a valid one by then.
    Adopt(pObject, sName);
    pObject->AddToArea(pArea != nullptr ? pArea : m_pArea, CPoint(x, y), 0, listType);
    return pObject;
}

CGameSprite* AreaListsFixture::Creature(const std::string& sName, LONG x, LONG y, BYTE listType, BOOL bDead)
{
    CGameSprite* pSprite = new CGameSprite();
    // Set before AddToArea, so the creature is already in this state when it joins the area.
    pSprite->GetActiveStats()->m_generalState = bDead ? 0x800 : 0;
    Adopt(pSprite, sName);
    pSprite->AddToArea(m_pArea, CPoint(x, y), 0, listType);
    return pSprite;
}

std::string AreaListsFixture::Name(LONG id) const
{
    auto it = m_names.find(id);
    // An id the fixture did not adopt, say 7, reads "?7", so a stray list entry shows up in a
    // failed comparison.
    return it != m_names.end() ? it->second : "?" + std::to_string(id);
}

std::vector<std::string> AreaListsFixture::Names(const CPtrList& list) const
{
    std::vector<std::string> aNames;
    POSITION pos = list.GetHeadPosition();
    while (pos != nullptr) {
        // GetNext returns the current node's value and moves pos on to the next.
        aNames.push_back(Name(CGameArea::NodeId(list.GetNext(pos))));
    }
    return aNames;
}

::testing::AssertionResult AreaListsFixture::NodesMatch(const CPtrList& list) const
{
    POSITION pos = list.GetHeadPosition();
    while (pos != nullptr) {
        // Kept because GetNext moves pos on, and it is the node just read that the object has to
        // name.
        POSITION posThis = pos;
        const LONG id = CGameArea::NodeId(list.GetNext(pos));
        for (CGameObject* pObject : m_aObjects) {
            // Ids that belong to none of the fixture's objects are passed over, and an empty list
            // matches.
            if (pObject->m_id == id && pObject->m_posVertList != posThis) {
                return ::testing::AssertionFailure() << Name(id) << " does not name its node";
            }
        }
    }
    return ::testing::AssertionSuccess();
}
