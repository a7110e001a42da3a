// Writes a biography (BIO): the text's bytes as they are, no header, optionally followed by a
// zero byte and further bytes (which the reader never shows).
#pragma once

#include "PlTypes.h"

#include <string>

class CWriteStream;

class CBioWriter {
public:
    // Appends the text, then, with bTerminate, a zero byte and sAfter.
    static BOOL Write(const std::string& sText, BOOL bTerminate, const std::string& sAfter, CWriteStream& out,
        std::string& sError);
};
