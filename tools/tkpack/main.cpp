// tkpack: builds a data set from its sources, or lists what a built data set holds.
//
//   tkpack SRC_DIR OUT_DIR     build the set described by SRC_DIR/dataset.json into OUT_DIR
//   tkpack --list DIR          list the key file, archives, override folder, talk tables and
//                              2DA tables of the set in DIR
#include "CDataSetBuilder.h"
#include "CDataSetLister.h"

#include <cstdio>
#include <string>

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
        "       tkpack --list DIR         list a built data set\n");
    return 2;
}
