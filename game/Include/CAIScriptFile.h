// CAIScriptFile: the source-script compiler. It turns script source text (IF, THEN, RESPONSE, END
// blocks of trigger and action lines) into script records: a whole script, one condition (a
// dialog's state or reply condition) or one response (a dialog reply's actions).
//
// The parameters of triggers and actions are not built in: each trigger's and action's
// declaration in the IDS lists TRIGGER and ACTION gives their types, and the object functions
// come from OBJECT; integer parameters may be named through any IDS list.
//
// Ownership: the compiler owns the records it builds (script, condition, response set, response);
// a caller reads them after an entry point and copies what it keeps. The next entry point, or
// the destructor, deletes them. Errors never stop a compilation: they collect, one line each
// (message, " Line Number:", the number), in the error text (GetErrorText).
//
// Threads: one compiler is used by one thread at a time.
#pragma once

#include <atomic>

#include "CAIIdList.h"
#include "PlTypes.h"
#include "afx/CFile.h"
#include "afx/CPoint.h"
#include "afx/CString.h"

class CAIAction;
class CAICondition;
class CAIConditionResponse;
class CAIObjectType;
class CAIResponse;
class CAIResponseSet;
class CAIScript;
class CAITrigger;

// Block modes of the line parser.
constexpr SHORT CAISCRIPTFILE_MODE_SCRIPT = 0; // outside a block: IF expected
constexpr SHORT CAISCRIPTFILE_MODE_CONDITION = 1; // after IF: trigger lines, THEN
constexpr SHORT CAISCRIPTFILE_MODE_RESPONSE = 2; // after THEN: RESPONSE lines, action lines, END
constexpr SHORT CAISCRIPTFILE_MODE_ERROR = -1; // after a misplaced THEN; kept until the next entry point

class CAIScriptFile {
public:
    // Where the compiler's IDS lists come from: fills list with the IDS list of that name (an
    // empty list when there is none). NULL: the resource manager's IDS resource of that name. A
    // tool that compiles outside the game hands in its own sources here.
    using IdListLoader = void (*)(CAIIdList& list, const CString& sName, void* pContext);

    // Nesting that the parsers follow: object functions inside object functions, actions inside
    // actions. Deeper text reports "Too many nested functions." once and is not followed.
    static constexpr INT MAX_NESTING = 16;

    CAIScriptFile();
    // The same with the IDS lists read through pfnLoader (see IdListLoader).
    CAIScriptFile(IdListLoader pfnLoader, void* pContext);
    ~CAIScriptFile();
    CAIScriptFile(const CAIScriptFile&) = delete;
    CAIScriptFile& operator=(const CAIScriptFile&) = delete;

    // Loads TRIGGER, ACTION and OBJECT (the directory text is not used); TRUE.
    BOOL LoadIdLists(const CString& sDirectory);
    // Empties the error text, mode 0, line 0, a new empty script; the other records deleted.
    void Reset();

    // ---- entry points (each starts with Reset) ----
    // A whole script: the result is GetScript.
    void ParseScriptFile(const CString& sFileName);
    void ParseScriptString(const CString& sText);
    // One condition (trigger lines only): the result is GetCondition.
    void ParseConditionalFile(const CString& sFileName);
    void ParseConditionalString(const CString& sText);
    // Response lines and action lines: the results are GetResponseSet and GetResponse.
    void ParseResponseSetFile(const CString& sFileName);
    // Action lines (weight 0 from a file, 100 from a text): the result is GetResponse.
    void ParseResponseFile(const CString& sFileName);
    void ParseResponseString(const CString& sText);

    // The records of the last compilation, owned by the compiler (NULL where none was built).
    CAIScript* GetScript() const { return m_pScript; }
    CAICondition* GetCondition() const { return m_pCondition; }
    CAIResponseSet* GetResponseSet() const { return m_pResponseSet; }
    CAIResponse* GetResponse() const { return m_pResponse; }
    // A copy of the error text: empty when no line reported anything.
    CString GetErrorText() const { return m_sErrors; }
    SHORT GetMode() const { return m_nMode; }
    LONG GetLineNumber() const { return m_nLineNumber; }

    // ---- block state ----
    void NewCondition();
    void NewResponse(SHORT nWeight);
    void EndBlock();
    // Compiles one line and returns the mode after it.
    SHORT ParseLine(CString sLine);

    // ---- helpers of the line parsers ----
    // Appends the message, " Line Number:", the line number and a line feed to the error text.
    void AddError(const CString& sMessage);
    SHORT GetTriggerID(const CString& sName);
    SHORT GetActionID(const CString& sName);
    BYTE GetSpecialCaseID(const CString& sName);
    // The text (declaration) of the entry with that name or id; empty when there is none.
    CString GetIdTextByName(CAIIdList& list, const CString& sName) const;
    CString GetIdText(CAIIdList& list, SHORT nId) const;
    // The id of the text in the IDS list of that name, else the text's decimal value.
    LONG ParseNumber(const CString& sText, const CString& sIdsName);
    static CString TextBefore(const CString& sText, char c);
    static CString TextAfter(const CString& sText, char c);

    // ---- triggers ----
    // Compiles one cleaned trigger line into the condition being built: 1 when a trigger was
    // appended, -1 when the line was rejected.
    SHORT ParseTrigger(CString sLine);

    // ---- object specifiers and points ----
    CAIObjectType ParseObjectType(const CString& sText);
    CAIObjectType ParseObjectFunction(const CString& sText);
    CAIObjectType ParseObjectIdentifier(const CString& sText);
    CPoint ParsePoint(const CString& sText);

    // ---- declarations ----
    // The n-th (1-based) parameter of a declaration, trimmed; empty when there is none.
    static CString GetDeclarationParameter(const CString& sDeclaration, SHORT n);
    // The type letter of a parameter (the text before ':').
    static CString GetParameterType(const CString& sParameter);
    // The IDS list that names a parameter's values (the text after '*'); empty when none.
    static CString GetParameterIdsName(const CString& sParameter);
    static CString GetDeclarationName(const CString& sDeclaration);
    // The layout number of a declaration's parameter types (-1: none that the parsers take) and
    // the parameter count the parsers check lines against (-1: no check).
    static SHORT GetDeclarationLayout(const CString& sDeclaration, LONG& nCount);
    static SHORT GetLayoutOf(CString sDeclaration, LONG& nCount);

    // ---- actions ----
    // Compiles one cleaned action line; an action is always returned.
    CAIAction ParseAction(CString sLine);

    // ---- source writer ----
    // The reverse of the compiler: records back into source text the compiler reads, ids named
    // through the same IDS lists. Everything is appended to the output text, which only
    // ClearSource empties. An action carried out by another object (a set actor, which the
    // compiler takes from the first ACTION declaration of parameters O and A) is written inside
    // that declaration, so the text compiles back to the same record.
    BOOL AppendSource(const CString& sText);
    CString GetSourceText() const { return m_sOutput; }
    void ClearSource() { m_sOutput.Empty(); }
    void ScriptToSource(const CAIScript& script);
    void ConditionResponseToSource(const CAIConditionResponse& block);
    void ConditionToSource(const CAICondition& condition);
    void TriggerToSource(const CAITrigger& trigger);
    void ResponseSetToSource(const CAIResponseSet& responseSet);
    void ResponseToSource(const CAIResponse& response);
    void ActionToSource(CAIAction action);
    void ObjectTypeToSource(CAIObjectType type);
    void ValueToSource(LONG nValue, const CString& sIdsName);
    // Compiled script text (the block form of the compiled script) read into records and written
    // as source.
    void CompiledTextToSource(const CString& sCompiled);

    // Compilers alive in the process.
    static LONG GetInstanceCount() { return s_nInstances.load(); }

private:
    // Opens the file of a file entry point; FALSE (with one error line) when it does not open.
    BOOL OpenSource(const CString& sFileName);
    // Feeds every line of the open file, then closes it.
    void ParseOpenFile();
    // Feeds every line of a text.
    void ParseText(CString sText);
    // Fills list with the IDS list of that name through the loader.
    void LoadIdList(CAIIdList& list, const CString& sName);
    // A name's entry in a list (trimmed, compared in upper case, first in file order).
    static const CAIId* FindByName(CAIIdList& list, const CString& sName);
    // ParseAction below the nesting check.
    CAIAction ParseActionAt(CString sLine);
    // An action's name and bracketed parameters, without the leading tabs and the line end.
    CString ActionText(const CAIAction& action);
    // The text ValueToSource or ObjectTypeToSource would append.
    CString ValueText(LONG nValue, const CString& sIdsName);
    CString ObjectTypeText(const CAIObjectType& type);

    SHORT m_nMode;
    LONG m_nLineNumber;
    CAIScript* m_pScript;
    CAIResponseSet* m_pResponseSet;
    CAICondition* m_pCondition;
    CAIResponse* m_pResponse;
    CString m_sErrors;
    CFile m_file;
    CString m_sOutput;
    CAIIdList m_actionList;
    CAIIdList m_triggerList;
    CAIIdList m_objectList;

    IdListLoader m_pfnLoader;
    void* m_pLoaderContext;
    // Depth of the object functions and of the nested actions being parsed, and whether text
    // deeper than MAX_NESTING was met in the specifier or action being parsed (the levels above
    // then add nothing more).
    INT m_nObjectDepth;
    INT m_nActionDepth;
    BOOL m_bObjectCut;
    BOOL m_bActionCut;

    static inline std::atomic<LONG> s_nInstances { 0 };
};
