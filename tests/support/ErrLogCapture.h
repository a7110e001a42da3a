// ErrLogCapture: turns logging on into a temporary folder for the life of the object, so that a
// test can count the lines the code under test wrote to the error log.
//
//     ErrLogCapture log;
//     ... code that refuses something ...
//     EXPECT_EQ(log.NewLines(), 1);
//     EXPECT_NE(log.NewText().find("DMEFF"), std::string::npos);
//
// The destructor closes the logs and turns logging off again.
#pragma once

#include <string>

#include "TempDir.h"

class ErrLogCapture {
public:
    ErrLogCapture();
    ~ErrLogCapture();
    ErrLogCapture(const ErrLogCapture&) = delete;
    ErrLogCapture& operator=(const ErrLogCapture&) = delete;

    // The error log's text written since the object was made, or since the last Mark.
    std::string NewText() const;
    // Its number of lines.
    int NewLines() const;
    // Forgets what was written so far.
    void Mark();
    // The whole text of the general log (Tavrel.log's lines) written while the object lives.
    std::string LogText() const;

private:
    TempDir m_dir;
    size_t m_nMark;
};
