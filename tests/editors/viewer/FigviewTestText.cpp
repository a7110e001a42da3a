// FigviewTestText: the shared text helpers of the viewer's tests.
#include "FigviewTestText.h"

#include <cstdio>
#include <fstream>
#include <sstream>

std::string ReadFile(const std::string& sPath)
{
    std::ifstream in(sPath, std::ios::binary);
    std::stringstream s;
    // A missing or empty file inserts nothing, which only sets the stream's fail bit; str() then
    // returns "".
    s << in.rdbuf();
    return s.str();
}

std::string Lines(const std::vector<std::string>& aLines)
{
    std::string s;
    for (const std::string& sLine : aLines)
        s += sLine + "\r\n";
    return s;
}

std::string CommandOutput(const std::string& sCommand)
{
    std::string sOut;
    FILE* pPipe = popen(sCommand.c_str(), "r");
    if (pPipe == nullptr)
        return sOut;
    char aBuffer[4096];
    size_t n = 0;
    // Appending by fread's count keeps zero bytes in the output; a count of 0 ends the loop.
    while ((n = fread(aBuffer, 1, sizeof aBuffer, pPipe)) > 0)
        sOut.append(aBuffer, n);
    pclose(pPipe);
    return sOut;
}
