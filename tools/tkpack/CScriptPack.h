// Compiles a data set's script sources with the game's own script compiler: source scripts into
// compiled scripts (BCS), and every condition and action text of a dialog file, so that a text
// the game would not compile stops the build.
//
// The compiler's IDS lists (TRIGGER, ACTION, OBJECT and the value lists that parameters name)
// come from the set's own IDS sources, added with AddIdsSource before anything is compiled.
#pragma once

#include "PlTypes.h"

#include <map>
#include <string>
#include <vector>

class CAIIdList;
class CString;

class CScriptPack {
public:
    // The file name extension of script sources (NAME.EXT compiles into NAME.BCS).
    static constexpr const char* SOURCE_EXTENSION = ".ais";

    // Adds the text of the IDS list of that name (the resource name, any case); a later text of
    // the same name replaces an earlier one.
    void AddIdsSource(const std::string& sName, const std::vector<BYTE>& aText);

    // Compiles a script source into the compiled script's bytes. FALSE, with sError holding the
    // compiler's error lines after sWhere, when any line reported something.
    BOOL CompileScript(const std::string& sWhere, const std::vector<BYTE>& aSource,
        std::vector<BYTE>& aCompiled, std::string& sError) const;

    // Compiles every state condition, reply condition and action text of a dialog file. FALSE,
    // with sError, when the file's tables do not fit its bytes or a text reports an error.
    BOOL CheckDialog(const std::string& sWhere, const std::vector<BYTE>& aDialog, std::string& sError) const;

    // Adds every IDS list of a folder (each NAME.IDS file, any case, directly in it). FALSE, with
    // sError, when the folder cannot be read.
    BOOL AddIdsFolder(const std::string& sFolder, std::string& sError);

    // A compiled script's bytes written back as source text that compiles to the same bytes.
    std::string ScriptSource(const std::vector<BYTE>& aCompiled) const;

private:
    // The compiler's IDS seam: fills list with the source of that name (empty when none).
    static void LoadIdList(CAIIdList& list, const CString& sName, void* pContext);

    std::map<std::string, std::string> m_mapIds; // upper-case name -> text
};
