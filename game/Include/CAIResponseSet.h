// CAIResponseSet: the weighted alternatives of one block (owned) and the sum of their weights.
#pragma once

#include "CAIResponse.h"
#include "CTypedPtrList.h"
#include "PlTypes.h"
#include "afx/CPtrList.h"

class CFile;

class CAIResponseSet : public CTypedPtrList<CPtrList, CAIResponse*> {
public:
    // Empty, total 0.
    CAIResponseSet();
    ~CAIResponseSet() override;
    CAIResponseSet(const CAIResponseSet&) = delete;
    CAIResponseSet& operator=(const CAIResponseSet&) = delete;

    // Appends a copy made with CAIResponse::Set (weight and actions; the other numbers -1) and adds
    // its weight to the total.
    void Add(const CAIResponse& response);
    // Copies the total and a CAIResponse::Set copy of each of other's responses (this set empty).
    void Set(const CAIResponseSet& other);
    // One response drawn at random by weight (owned by the set, its m_responseNum written), or
    // NULL when the weights never reach the drawn value.
    CAIResponse* ChooseResponse();
    // Deletes every response; the total becomes 0.
    void RemoveAllResponses();

    // The "RS" block contents of the compiled text form.
    void Write(CFile* pFile) const;
    void Write(CString& sOut) const;
    void Read(const CString& sContents);

    LONG m_weightTotal;
};
