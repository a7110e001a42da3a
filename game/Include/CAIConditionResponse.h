// CAIConditionResponse: one IF ... THEN ... END block of a script: a condition and a response set.
#pragma once

#include "CAICondition.h"
#include "CAIResponseSet.h"
#include "PlTypes.h"

class CFile;

class CAIConditionResponse {
public:
    CAIConditionResponse();
    ~CAIConditionResponse();
    CAIConditionResponse(const CAIConditionResponse&) = delete;
    CAIConditionResponse& operator=(const CAIConditionResponse&) = delete;

    // The "CR" block contents of the compiled text form.
    void Write(CFile* pFile) const;
    void Write(CString& sOut) const;
    void Read(const CString& sContents);

    CAICondition m_condition;
    CAIResponseSet m_responseSet;
};
