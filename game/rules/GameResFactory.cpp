// The game's resource factory (see the header). One case per record kind.
#include "GameResFactory.h"

#include "CResArea.h"
#include "CResBIO.h"
#include "CResCHR.h"
#include "CResCreature.h"
#include "CResDLG.h"
#include "CResEffect.h"
#include "CResGame.h"
#include "CResItem.h"
#include "CResSpell.h"
#include "CResStore.h"
#include "CResUI.h"
#include "CResVEF.h"
#include "CResVVC.h"
#include "CResWED.h"
#include "CResWorldMap.h"

// Turns a record type code into a new, empty object of the class that handles it. No pointer is
// kept here, so the object belongs to the caller.
CRes* AllocGameResObject(WORD nType)
{
    // The labels are the classes' own constants, so two kinds that shared a type code would fail
    // to compile as duplicate cases. A new kind needs both its include and its case.
    switch (nType) {
    case CResWED::RES_TYPE:
        return new CResWED();

    case CResUI::RES_TYPE:
        return new CResUI();

    case CResItem::RES_TYPE:
        return new CResItem();

    case CResSpell::RES_TYPE:
        return new CResSpell();

    case CResCreature::RES_TYPE:
        return new CResCreature();

    case CResArea::RES_TYPE:
        return new CResArea();

    case CResDLG::RES_TYPE:
        return new CResDLG();

    case CResGame::RES_TYPE:
        return new CResGame();

    case CResStore::RES_TYPE:
        return new CResStore();

    case CResWorldMap::RES_TYPE:
        return new CResWorldMap();

    case CResEffect::RES_TYPE:
        return new CResEffect();

    case CResVVC::RES_TYPE:
        return new CResVVC();

    case CResVEF::RES_TYPE:
        return new CResVEF();

    case CResCHR::RES_TYPE:
        return new CResCHR();

    case CResBIO::RES_TYPE:
        return new CResBIO();

    // An unlisted type yields null rather than a plain CRes, so the result has to be tested before
    // use.
    default:
        return nullptr;
    }
}
