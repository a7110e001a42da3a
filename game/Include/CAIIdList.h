// CAIIdList: an IDS list (text resource, type 1008): lines of one number and one word that give
// names to numbers (trigger, action and object-function ids; the values of many game tables).
//
// The first line is a header; every further line gives one entry (CAIId), kept in file order and
// owned by the list. Find looks an entry up by id (through a direct array when one was asked for
// and every id is small and not negative) or by name.
//
// Threads: one list is filled once and then read by any thread.
#pragma once

#include "CAIId.h"
#include "CResHelper.h"
#include "CResRef.h"
#include "CResText.h"
#include "CTypedPtrList.h"
#include "PlTypes.h"
#include "afx/CPtrList.h"
#include "afx/CString.h"

class CAIIdList {
public:
    static constexpr WORD RESTYPE_IDS = 1008;
    // The direct array is built only while the highest id is below this: one line with a huge id
    // must not allocate gigabytes. Without the array Find walks the list with the same answers.
    static constexpr LONG MAX_ARRAY_ID = 65536;

    // Empty, no resource, no array.
    CAIIdList();
    // Sets the IDS resource of that name and parses it without the direct array.
    explicit CAIIdList(const CResRef& name);
    virtual ~CAIIdList();
    CAIIdList(const CAIIdList&) = delete;
    CAIIdList& operator=(const CAIIdList&) = delete;

    // Sets the IDS resource of that name and parses it; entries are appended to those already held.
    void LoadList(const CResRef& name, BOOL bDirectArray);
    // Parses the resource's text (nothing without a resource).
    void ParseList(BOOL bDirectArray);
    // Parses the given IDS text as if it were the resource's.
    void ParseText(const CString& sText, BOOL bDirectArray);

    // The entry of that id: with the array, its slot (id 0 and ids outside the array: NULL);
    // without it, the first entry in file order with that id.
    CAIId* Find(LONG id) const;
    // The first entry whose name equals sName trimmed of white space (upper-cased both when not
    // bCaseSensitive).
    CAIId* Find(const CString& sName, BOOL bCaseSensitive) const;
    // Demands / releases the resource when one is set.
    BOOL Demand();
    BOOL Release();
    INT GetCount() const { return m_idList.GetCount(); }

    CResHelper<CResText, RESTYPE_IDS> m_resText;
    CString m_sName;
    CTypedPtrList<CPtrList, CAIId*> m_idList;
    BOOL m_bUseArray;
    CAIId** m_pIdArray;
    LONG m_nArray;
};
