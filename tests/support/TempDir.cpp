/*
 * Makes a uniquely named folder when constructed, resolves every file name against it, and deletes
 * the whole tree when destroyed.
 */
#include "TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

TempDir::TempDir()
{
    // The call writes the final name over the six X's, so it needs a string it may change.
    std::string pattern = (fs::temp_directory_path() / "tavrel-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    m_sPath = pattern;
}

TempDir::~TempDir()
{
    // With an error code the removal reports failure without throwing, which a destructor must not
    // do.
    std::error_code ec;
    fs::remove_all(m_sPath, ec);
}

void TempDir::WriteFile(const std::string& relative, const std::string& bytes) const
{
    fs::path p = fs::path(m_sPath) / relative;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDir::ReadFile(const std::string& relative) const
{
    std::ifstream in(fs::path(m_sPath) / relative, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool TempDir::Exists(const std::string& relative) const
{
    return fs::exists(fs::path(m_sPath) / relative);
}
