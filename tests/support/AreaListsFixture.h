// AreaListsFixture: the application's game object on an empty data set with one area marked
// loaded, its world screen, and stand-in objects that tests place on the area's lists.
//
// CTestAreaObject records what the area does to it in the fixture's log ("U<name>" for an update,
// "R<name>" for a draw), refuses saving with a settable text and keeps its time compressions. The
// fixture registers every object it makes in the game's object table and, at the end, takes each
// off its area and out of the table before it deletes it and the area; a creature that deletes
// itself on leaving its area is only taken off it (a test that takes such a creature off the area
// itself clears its m_bDeleteOnRemove first).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CGameObject.h"
#include "PlTypes.h"

class COmnGame;
class CGameSprite;
class RuleSetBuilder;

class CTestAreaObject : public CGameObject {
public:
    CTestAreaObject(std::vector<std::string>* pLog, const std::string& sName, BYTE objectType);

    void AIUpdate() override;
    void Render(CGameArea* pArea, CVidMode* pVidMode, INT nSurface) override;
    BOOL CanSaveGame(STRREF* pStrError, BOOL bArg) override;
    BOOL CompressTime(DWORD deltaTime) override;

    std::vector<std::string>* m_pLog;
    std::string m_sName;
    // Runs inside AIUpdate / Render after the entry is logged (none by default).
    std::function<void(CTestAreaObject&)> m_fnOnUpdate;
    std::function<void(CTestAreaObject&)> m_fnOnRender;
    // Saving: refused with this text unless it is -1.
    STRREF m_nSaveRefusal = static_cast<STRREF>(-1);
    std::vector<DWORD> m_aCompressTimes;
};

class AreaListsFixture {
public:
    // bVisible: the area is the game's visible area.
    explicit AreaListsFixture(BOOL bVisible = TRUE);
    ~AreaListsFixture();

    AreaListsFixture(const AreaListsFixture&) = delete;
    AreaListsFixture& operator=(const AreaListsFixture&) = delete;

    COmnGame& Game() { return *m_pGame; }
    CGameArea& Area() { return *m_pArea; }

    // A new test object, registered, placed in the area at (x, y) on a list (it waits on the add
    // list until the next list update). pArea NULL: this fixture's area.
    CTestAreaObject* Object(const std::string& sName, LONG x, LONG y, BYTE listType,
        BYTE objectType = CGameObject::TYPE_NONE, CGameArea* pArea = nullptr);
    // A new creature (living or dead), registered and placed the same way.
    CGameSprite* Creature(const std::string& sName, LONG x, LONG y, BYTE listType, BOOL bDead);
    // Registers an object made elsewhere and takes it into the fixture's care; names it.
    void Adopt(CGameObject* pObject, const std::string& sName);

    // The names of a list's ids, head to tail ("?<id>" for an id the fixture did not make).
    std::vector<std::string> Names(const CPtrList& list) const;
    std::string Name(LONG id) const;
    // The invariant of the vertical lists: every object on one names its node there.
    ::testing::AssertionResult NodesMatch(const CPtrList& list) const;

    // The update and draw log of the test objects.
    std::vector<std::string> m_aLog;

private:
    std::unique_ptr<RuleSetBuilder> m_pSet;
    COmnGame* m_pGame;
    CGameArea* m_pArea;
    std::vector<CGameObject*> m_aObjects;
    std::map<LONG, std::string> m_names;
};
