// CAIIdList: an identifier list (IDS text resource, type 1008): numbered names that scripts use.
//
// TEMPORARY stand-in: the scripts-and-dialogs issue parses the text into entries. This one
// holds the resource through its holder and records whether a direct-index array was asked for.
#pragma once

#include "CResHelper.h"
#include "CResText.h"
#include "PlTypes.h"

class CAIIdList {
public:
    static constexpr WORD RESTYPE_IDS = 1008;

    CAIIdList();
    ~CAIIdList();

    CAIIdList(const CAIIdList&) = delete;
    CAIIdList& operator=(const CAIIdList&) = delete;

    // Holds (and requests) the IDS resource of that name; bDirectArray asks for an array indexed
    // by id beside the list.
    void LoadList(const CResRef& name, BOOL bDirectArray);

    CResHelper<CResText, RESTYPE_IDS> m_resText;
    BOOL m_bDirectArray;
};
