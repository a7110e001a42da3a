// CAIScriptFile: construction, the entry points, the block state machine, the name look-ups and
// the error report of the source-script compiler. The line parsers live in CAIScriptFile_*.cpp.
#include "CAIScriptFile.h"

#include <cstdlib>
#include <limits>

#include "AIStrings.h"
#include "CAIAction.h"
#include "CAICondition.h"
#include "CAIResponse.h"
#include "CAIResponseSet.h"
#include "CAIScript.h"

namespace {

// The block keywords, compared with the exact text of a cleaned line.
const CString AISCRIPTFILE_IF("IF");
const CString AISCRIPTFILE_THEN("THEN");
const CString AISCRIPTFILE_END("END");
// Compared with only the part of the line before '#', because the weight follows on the same line.
const CString AISCRIPTFILE_RESPONSE("RESPONSE");

// The game's IDS lists: the resource of that name, parsed without the direct array.
void AIScriptFileLoadResource(CAIIdList& list, const CString& sName, void* /*pContext*/)
{
    // An empty name leaves the list as it is.
    if (!sName.IsEmpty()) {
        list.LoadList(CResRef(sName), FALSE);
    }
}

} // namespace

CAIScriptFile::CAIScriptFile()
    : CAIScriptFile(nullptr, nullptr)
{
}

// A null loader selects the resource loader above; another loader gets pContext back unchanged on
// each call. The script exists from the start, so EndBlock can add to it without a test.
CAIScriptFile::CAIScriptFile(IdListLoader pfnLoader, void* pContext)
    : m_nMode(CAISCRIPTFILE_MODE_SCRIPT)
    , m_nLineNumber(0)
    , m_pScript(new CAIScript())
    , m_pResponseSet(nullptr)
    , m_pCondition(nullptr)
    , m_pResponse(nullptr)
    , m_pfnLoader(pfnLoader != nullptr ? pfnLoader : &AIScriptFileLoadResource)
    , m_pLoaderContext(pContext)
    , m_nObjectDepth(0)
    , m_nActionDepth(0)
    , m_bObjectCut(FALSE)
    , m_bActionCut(FALSE)
{
    s_nInstances++;
    // Runs after the loader and its context are stored, since LoadIdLists calls through them. The
    // directory argument is not used.
    LoadIdLists(".\\");
}

CAIScriptFile::~CAIScriptFile()
{
    // The compiler owns the script and the parts under construction. Any of the last three may be
    // null here, which delete accepts.
    delete m_pScript;
    delete m_pResponseSet;
    delete m_pCondition;
    delete m_pResponse;
    s_nInstances--;
}

void CAIScriptFile::LoadIdList(CAIIdList& list, const CString& sName)
{
    m_pfnLoader(list, sName, m_pLoaderContext);
}

// These three lists stay loaded for the life of the object: Reset leaves them alone, so several
// sources can be compiled without loading them again.
BOOL CAIScriptFile::LoadIdLists(const CString& /*sDirectory*/)
{
    LoadIdList(m_triggerList, "TRIGGER");
    LoadIdList(m_actionList, "ACTION");
    LoadIdList(m_objectList, "OBJECT");
    return TRUE;
}

// Each entry point starts here, so the results and errors of the previous parse are gone, and
// pointers to its script or parts are no longer valid. The parts are set to null as well as
// deleted, because NewResponse, EndBlock and the destructor look at them again.
void CAIScriptFile::Reset()
{
    m_sErrors.Empty();
    m_nMode = CAISCRIPTFILE_MODE_SCRIPT;
    m_nLineNumber = 0;
    delete m_pScript;
    m_pScript = new CAIScript();
    delete m_pResponseSet;
    m_pResponseSet = nullptr;
    delete m_pCondition;
    m_pCondition = nullptr;
    delete m_pResponse;
    m_pResponse = nullptr;
    m_nObjectDepth = 0;
    m_nActionDepth = 0;
    m_bObjectCut = FALSE;
    m_bActionCut = FALSE;
}

// ---- entry points ----

BOOL CAIScriptFile::OpenSource(const CString& sFileName)
{
    // The entry points have just reset the line counter, so a failure to open is reported with
    // line number 0.
    if (!m_file.Open(sFileName, CFile::modeRead | CFile::typeBinary)) {
        // Nothing is read from a file that did not open.
        AddError("Can't open file " + sFileName);
        return FALSE;
    }
    return TRUE;
}

void CAIScriptFile::ParseOpenFile()
{
    // The text after the last line feed is compiled as a last (possibly empty) line.
    BOOL bMore = TRUE;
    while (bMore) {
        CString sLine;
        bMore = ReadLine(&m_file, sLine);
        // Counted before parsing, so the first line is reported as 1.
        m_nLineNumber++;
        ParseLine(sLine);
    }
    m_file.Close();
}

// The text is taken by value because the loop eats it from the front. For "IF\n\nTHEN" it yields
// "IF", an empty line and "THEN", so blank lines keep the line numbers right. A carriage return
// before the line feed stays in the line passed on.
void CAIScriptFile::ParseText(CString sText)
{
    // A text ending in a line feed yields no empty last line.
    while (!sText.IsEmpty()) {
        const int nFeed = sText.Find('\n');
        CString sLine;
        if (nFeed < 0) {
            sLine = sText;
            sText.Empty();
        } else {
            sLine = sText.Left(nFeed);
            sText = sText.Mid(nFeed + 1);
        }
        m_nLineNumber++;
        ParseLine(sLine);
    }
}

void CAIScriptFile::ParseScriptFile(const CString& sFileName)
{
    Reset();
    if (OpenSource(sFileName)) {
        ParseOpenFile();
    }
}

void CAIScriptFile::ParseScriptString(const CString& sText)
{
    Reset();
    ParseText(sText);
}

void CAIScriptFile::ParseConditionalFile(const CString& sFileName)
{
    Reset();
    // The condition is created and the mode set by hand, so the source consists of bare trigger
    // lines; an IF line would be reported as nested.
    NewCondition();
    m_nMode = CAISCRIPTFILE_MODE_CONDITION;
    if (OpenSource(sFileName)) {
        ParseOpenFile();
    }
}

void CAIScriptFile::ParseConditionalString(const CString& sText)
{
    Reset();
    NewCondition();
    m_nMode = CAISCRIPTFILE_MODE_CONDITION;
    ParseText(sText);
}

void CAIScriptFile::ParseResponseSetFile(const CString& sFileName)
{
    Reset();
    // There is a set but no response yet, so an action line ahead of the first RESPONSE line is
    // reported and dropped.
    m_pResponseSet = new CAIResponseSet();
    m_nMode = CAISCRIPTFILE_MODE_RESPONSE;
    if (OpenSource(sFileName)) {
        ParseOpenFile();
    }
}

void CAIScriptFile::ParseResponseFile(const CString& sFileName)
{
    Reset();
    // With a response already in place, action lines are accepted from the first line on, without
    // a RESPONSE line.
    NewResponse(0);
    m_nMode = CAISCRIPTFILE_MODE_RESPONSE;
    if (OpenSource(sFileName)) {
        ParseOpenFile();
    }
}

void CAIScriptFile::ParseResponseString(const CString& sText)
{
    Reset();
    NewResponse(100);
    m_nMode = CAISCRIPTFILE_MODE_RESPONSE;
    ParseText(sText);
}

// ---- block state ----

void CAIScriptFile::NewCondition()
{
    delete m_pCondition;
    m_pCondition = new CAICondition();
}

// A RESPONSE line also finishes the response before it: that one is copied into the set and then
// deleted. Without a set it is simply discarded.
void CAIScriptFile::NewResponse(SHORT nWeight)
{
    if (m_pResponse != nullptr) {
        if (m_pResponseSet != nullptr) {
            m_pResponseSet->Add(*m_pResponse);
        }
        delete m_pResponse;
    }
    m_pResponse = new CAIResponse();
    m_pResponse->m_weight = nWeight;
}

void CAIScriptFile::EndBlock()
{
    // A block needs both parts. When only a response set is being parsed there is no condition,
    // and nothing goes into the script.
    if (m_pResponseSet == nullptr || m_pCondition == nullptr) {
        return;
    }
    // No RESPONSE line follows the last response, so it is stored here. With RESPONSE#30 and
    // RESPONSE#70, the second line stores the first response and END stores the second. This has
    // to precede the Add below, which copies the set, and the pointer is cleared so that the next
    // block does not store the response again.
    if (m_pResponse != nullptr) {
        m_pResponseSet->Add(*m_pResponse);
        delete m_pResponse;
        m_pResponse = nullptr;
    }
    m_pScript->Add(*m_pCondition, *m_pResponseSet);
}

// A well-formed block moves the mode from SCRIPT through IF to CONDITION, through THEN to
// RESPONSE, and through END back to SCRIPT. The mode after the line is returned. Errors are
// collected and parsing goes on with the next line.
SHORT CAIScriptFile::ParseLine(CString sLine)
{
    const CString sClean = CleanScriptLine(sLine);
    const CString sHead = TextBefore(sClean, '#');

    if (sClean == AISCRIPTFILE_IF) {
        if (m_nMode == CAISCRIPTFILE_MODE_SCRIPT) {
            NewCondition();
            m_nMode = CAISCRIPTFILE_MODE_CONDITION;
        } else {
            AddError("Can not nest IF statements. Check for missing END.");
        }
    } else if (sClean == AISCRIPTFILE_THEN) {
        if (m_nMode == CAISCRIPTFILE_MODE_CONDITION) {
            // The set of the previous block is still held, since EndBlock only copied it; the new
            // block needs an empty one.
            delete m_pResponseSet;
            m_pResponseSet = new CAIResponseSet();
            m_nMode = CAISCRIPTFILE_MODE_RESPONSE;
        } else {
            // A misplaced THEN is the one keyword that changes the mode on failure. No line leads
            // out of the ERROR mode, so the rest of the source only adds errors until Reset.
            m_nMode = CAISCRIPTFILE_MODE_ERROR;
            AddError("Misplaced THEN.");
        }
    } else if (sHead == AISCRIPTFILE_RESPONSE) {
        if (m_nMode == CAISCRIPTFILE_MODE_RESPONSE) {
            // The empty list name makes ParseNumber read a plain decimal: RESPONSE#50 starts a
            // response of weight 50.
            NewResponse(static_cast<SHORT>(ParseNumber(TextAfter(sClean, '#'), CString())));
        } else {
            AddError("Misplaced RESPONSE.");
        }
    } else if (sClean == AISCRIPTFILE_END) {
        if (m_nMode == CAISCRIPTFILE_MODE_RESPONSE) {
            EndBlock();
            m_nMode = CAISCRIPTFILE_MODE_SCRIPT;
        } else {
            AddError("Misplaced END.");
        }
    } else if (sClean.IsEmpty()) {
        // Blank and comment lines.
    } else {
        switch (m_nMode) {
        case CAISCRIPTFILE_MODE_SCRIPT:
            AddError("Statement out side of IF END.");
            break;
        case CAISCRIPTFILE_MODE_CONDITION:
            ParseTrigger(sClean);
            break;
        case CAISCRIPTFILE_MODE_RESPONSE: {
            // Parsed before the test for a response, so errors within the action are reported even
            // if it is then dropped.
            const CAIAction action = ParseAction(sClean);
            if (m_pResponse != nullptr) {
                m_pResponse->AddAction(action);
            } else {
                // After THEN but before any RESPONSE line there is no response to hold it.
                AddError("Action before RESPONSE dropped.");
            }
            break;
        }
        default:
            m_nMode = CAISCRIPTFILE_MODE_ERROR;
            AddError("Unknown Mode");
            break;
        }
    }
    return m_nMode;
}

// ---- helpers ----

void CAIScriptFile::AddError(const CString& sMessage)
{
    CString sNumber;
    // The line feed after the number ends the entry, giving texts such as "Misplaced END. Line
    // Number:12", one to a line.
    sNumber.Format("%d\n", m_nLineNumber);
    m_sErrors += sMessage;
    m_sErrors += " Line Number:";
    m_sErrors += sNumber;
}

const CAIId* CAIScriptFile::FindByName(CAIIdList& list, const CString& sName)
{
    return list.Find(sName, FALSE);
}

// An unknown name is reported and gives -1, and compilation continues; the error text shows that
// the result is incomplete.
SHORT CAIScriptFile::GetTriggerID(const CString& sName)
{
    const CAIId* pId = FindByName(m_triggerList, sName);
    if (pId == nullptr) {
        AddError("Trigger:" + sName + " Not found.  Check for proper brackets.");
        return -1;
    }
    return static_cast<SHORT>(pId->m_id);
}

SHORT CAIScriptFile::GetActionID(const CString& sName)
{
    const CAIId* pId = FindByName(m_actionList, sName);
    if (pId == nullptr) {
        AddError("Action:" + sName + " Not found.  Check for proper brackets.");
        return -1;
    }
    return static_cast<SHORT>(pId->m_id);
}

BYTE CAIScriptFile::GetSpecialCaseID(const CString& sName)
{
    const CAIId* pId = FindByName(m_objectList, sName);
    if (pId == nullptr) {
        AddError("Special Case:" + sName + " Not found.  Check for proper brackets.");
        return 255;
    }
    // Only the low byte is kept, so an ID of 300 becomes 44. An entry whose low byte is 255 looks
    // the same as the not-found value, and only the error text tells them apart.
    return static_cast<BYTE>(pId->m_id & 0xFF);
}

// Unlike the ID look-ups, a miss here adds no error and gives an empty string.
CString CAIScriptFile::GetIdTextByName(CAIIdList& list, const CString& sName) const
{
    const CAIId* pId = FindByName(list, sName);
    return pId != nullptr ? pId->m_line : CString();
}

CString CAIScriptFile::GetIdText(CAIIdList& list, SHORT nId) const
{
    const CAIId* pId = list.Find(static_cast<LONG>(nId));
    return pId != nullptr ? pId->m_line : CString();
}

// A name from the given list takes precedence, and a text not found there is read as a decimal
// without an error: "12" gives 12, and a word with no leading digits gives 0. The list is local
// and loaded anew on each call, so the ID is returned by value before the list goes away.
LONG CAIScriptFile::ParseNumber(const CString& sText, const CString& sIdsName)
{
    if (!sIdsName.IsEmpty()) {
        CAIIdList list;
        LoadIdList(list, sIdsName);
        const CAIId* pId = FindByName(list, sText);
        if (pId != nullptr) {
            return pId->m_id;
        }
    }
    // The decimal reading, held within LONG as a 32-bit library would.
    const long long nValue = std::strtoll(sText, nullptr, 10);
    // Without these limits the cast could change the sign: 3000000000 would become -1294967296 in
    // a 32-bit LONG instead of stopping at 2147483647.
    if (nValue > std::numeric_limits<LONG>::max()) {
        return std::numeric_limits<LONG>::max();
    }
    if (nValue < std::numeric_limits<LONG>::min()) {
        return std::numeric_limits<LONG>::min();
    }
    return static_cast<LONG>(nValue);
}

CString CAIScriptFile::TextBefore(const CString& sText, char c)
{
    return StringLeftOfChar(sText, c);
}

CString CAIScriptFile::TextAfter(const CString& sText, char c)
{
    return StringRightOfChar(sText, c);
}
