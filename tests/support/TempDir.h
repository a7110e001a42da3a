// A temporary folder for one test, removed with everything in it when the object goes away.
#pragma once

#include <string>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder's absolute path, without a trailing slash.
    const std::string& Path() const { return m_sPath; }

    // The absolute path of `relative` (slash-separated) inside the folder.
    std::string operator/(const std::string& relative) const { return m_sPath + "/" + relative; }

    // Writes `bytes` to `relative`, creating the folders on the way.
    void WriteFile(const std::string& relative, const std::string& bytes) const;

    // The whole content of `relative`, or an empty string when it cannot be read.
    std::string ReadFile(const std::string& relative) const;

    // TRUE when `relative` exists.
    bool Exists(const std::string& relative) const;

private:
    std::string m_sPath;
};
