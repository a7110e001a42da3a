// CAIScriptFile: object specifiers and points in source text.
//
// A specifier is a quoted script name, a type list "[EA.GENERAL.RACE.CLASS.SPECIFIC.GENDER.ALIGN]",
// an object function applied to an inner specifier "Name(inner)", or an OBJECT identifier. A
// point is "[X.Y]".
#include "CAIScriptFile.h"

#include <cstdlib>

#include "CAIObjectType.h"

namespace {

// The IDS lists of the type-list fields, in field order.
const char* const AISCRIPTOBJECT_FIELD_LISTS[]
    = { "EA", "GENERAL", "RACE", "CLASS", "SPECIFIC", "GENDER", "ALIGN" };
constexpr INT AISCRIPTOBJECT_FIELDS = 7;

// The empty specifier: all type bytes 0 (any), instance -1, no name, no object functions.
CAIObjectType AIScriptObjectEmpty()
{
    return CAIObjectType(0, 0, 0, 0, 0, 0, 0, -1);
}

void AIScriptObjectSetField(CAIObjectType& type, INT nField, BYTE nValue)
{
    switch (nField) {
    case 0:
        type.m_ea = nValue;
        break;
    case 1:
        type.m_general = nValue;
        break;
    case 2:
        type.m_race = nValue;
        break;
    case 3:
        type.m_class = nValue;
        break;
    case 4:
        type.m_specific = nValue;
        break;
    case 5:
        type.m_gender = nValue;
        break;
    default:
        type.m_align = nValue;
        break;
    }
}

} // namespace

CAIObjectType CAIScriptFile::ParseObjectType(const CString& sTextIn)
{
    CString sText = sTextIn;
    if (sText.IsEmpty()) {
        sText = "Myself";
    }
    if (sText[0] == '"') {
        CAIObjectType type = AIScriptObjectEmpty();
        type.m_name = TextBefore(sText.Mid(1), '"');
        return type;
    }
    if (sText[0] == '[') {
        CAIObjectType type = AIScriptObjectEmpty();
        CString sRest = sText.Mid(1);
        BOOL bLast = FALSE;
        for (INT nField = 0; !bLast; nField++) {
            CString sField = TextBefore(sRest, '.');
            if (!sField.IsEmpty() && sField[sField.GetLength() - 1] == ']') {
                sField = sField.Left(sField.GetLength() - 1);
                bLast = TRUE;
            }
            if (nField < AISCRIPTOBJECT_FIELDS) {
                const LONG nValue = ParseNumber(sField, AISCRIPTOBJECT_FIELD_LISTS[nField]);
                AIScriptObjectSetField(type, nField, static_cast<BYTE>(nValue & 0xFF));
            } else if (nField == AISCRIPTOBJECT_FIELDS) {
                // There is no eighth type byte: the rest of the list is ignored.
                AddError("Too many fields in object type: " + sText);
            }
            sRest = TextAfter(sRest, '.');
            if (sRest.IsEmpty()) {
                bLast = TRUE;
            }
        }
        return type;
    }
    if (sText[sText.GetLength() - 1] == ')') {
        return ParseObjectFunction(sText);
    }
    return ParseObjectIdentifier(sText);
}

CAIObjectType CAIScriptFile::ParseObjectFunction(const CString& sText)
{
    if (m_nObjectDepth >= MAX_NESTING) {
        // Deeper text is not followed, nor are the levels above completed: one error line.
        m_bObjectCut = TRUE;
        AddError("Too many nested functions.");
        return AIScriptObjectEmpty();
    }
    const CString sName = TextBefore(sText, '(');
    CString sInner = TextAfter(sText, '(');
    sInner = sInner.Left(sInner.GetLength() - 1);

    m_nObjectDepth++;
    CAIObjectType type = ParseObjectType(sInner);
    m_nObjectDepth--;
    if (m_bObjectCut) {
        if (m_nObjectDepth == 0) {
            m_bObjectCut = FALSE;
        }
        return type;
    }

    const BYTE nCode = GetSpecialCaseID(sName);
    for (INT i = 0; i < 5; i++) {
        if (type.m_specialCase[i] == 0) {
            type.m_specialCase[i] = nCode;
            return type;
        }
    }
    AddError("Too many nested functions.");
    return type;
}

CAIObjectType CAIScriptFile::ParseObjectIdentifier(const CString& sText)
{
    CAIObjectType type = AIScriptObjectEmpty();
    type.m_specialCase[0] = GetSpecialCaseID(sText);
    return type;
}

CPoint CAIScriptFile::ParsePoint(const CString& sText)
{
    static const char* const szError = "Illegal Point.  Proper format: [X.Y]";
    CString sRest = sText.Mid(sText.IsEmpty() ? 0 : 1);
    if (sRest.IsEmpty()) {
        AddError(szError);
        return CPoint(0, 0);
    }
    const CString sX = TextBefore(sRest, '.');
    if (sX.IsEmpty()) {
        AddError(szError);
        return CPoint(0, 0);
    }
    const SHORT nX = static_cast<SHORT>(std::strtol(sX, nullptr, 10));
    sRest = TextAfter(sRest, '.');
    if (sRest.IsEmpty()) {
        AddError(szError);
        return CPoint(0, 0);
    }
    const CString sY = sRest.Left(sRest.GetLength() - 1);
    if (sY.IsEmpty()) {
        AddError(szError);
        return CPoint(0, 0);
    }
    const SHORT nY = static_cast<SHORT>(std::strtol(sY, nullptr, 10));
    return CPoint(nX, nY);
}
