// Between the program's single-byte texts (Windows-1252) and the system's UTF-8 (internal to
// the user area).
#pragma once

#include <string>

class CPlTextCodec {
public:
    // A program text for the system: kept as it is when it is already valid UTF-8 (plain
    // ASCII included), otherwise read as Windows-1252.
    static std::string ToSystem(const char* pszText);
    // The characters of a UTF-8 text as Windows-1252 bytes; characters that the code page
    // lacks, and malformed bytes, are dropped.
    static std::string FromSystem(const char* pszUtf8);
};
