// tkpack: builds a data set from its sources, or lists what a built data set holds.
//
//   tkpack SRC_DIR OUT_DIR     build the set described by SRC_DIR/dataset.json into OUT_DIR
//   tkpack --list DIR          list the key file, archives, override folder, talk tables and
//                              2DA tables of the set in DIR
//   tkpack source FILE.BCS [IDS_DIR]
//                              print a compiled script as source text, named through the IDS
//                              lists (NAME.IDS files) of IDS_DIR, by default FILE.BCS's folder
#include "CDataSetBuilder.h"
#include "CDataSetLister.h"
#include "CScriptPack.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

int PrintScriptSource(const std::string& sFile, const std::string& sIdsFolder)
{
    std::ifstream in(sFile, std::ios::binary);
    if (!in) {
        fprintf(stderr, "tkpack: \"%s\" cannot be opened\n", sFile.c_str());
        return 1;
    }
    const std::vector<BYTE> aCompiled((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CScriptPack scripts;
    std::string sError;
    if (!scripts.AddIdsFolder(sIdsFolder, sError)) {
        fprintf(stderr, "tkpack: %s\n", sError.c_str());
        return 1;
    }
    fputs(scripts.ScriptSource(aCompiled).c_str(), stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--list") {
        std::string sOut;
        std::string sError;
        BOOL bOk = CDataSetLister::List(argv[2], sOut, sError);
        fputs(sOut.c_str(), stdout);
        if (!bOk) {
            fprintf(stderr, "tkpack: %s\n", sError.c_str());
            return 1;
        }
        return 0;
    }
    // "source" is the subcommand unless it names a data-set source folder being built.
    if ((argc == 4
            || (argc == 3 && !std::filesystem::exists(std::filesystem::path(argv[1]) / "dataset.json")))
        && std::string(argv[1]) == "source") {
        std::string sFolder
            = argc == 4 ? std::string(argv[3]) : std::filesystem::path(argv[2]).parent_path().string();
        return PrintScriptSource(argv[2], sFolder.empty() ? std::string(".") : sFolder);
    }
    if (argc == 3 && argv[1][0] != '-') {
        std::string sError;
        if (!BuildDataSet(argv[1], argv[2], sError)) {
            fprintf(stderr, "tkpack: %s\n", sError.c_str());
            return 1;
        }
        printf("tkpack: built %s from %s\n", argv[2], argv[1]);
        return 0;
    }
    fprintf(stderr,
        "usage: tkpack SRC_DIR OUT_DIR    build a data set\n"
        "       tkpack --list DIR         list a built data set\n"
        "       tkpack source FILE.BCS [IDS_DIR]\n"
        "                                 print a compiled script as source\n");
    return 2;
}
