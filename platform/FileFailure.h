// What went wrong with a file, and where: the words every read and write failure is told in.
#pragma once

#include <string>

struct CFileFailure {
    int error = 0;        // errno; 0 when the cause is not known
    std::string path;     // the file or folder to blame; empty: none is named
    bool folder = false;  // path is the folder: the file itself is not to blame
    bool create = false;  // the folder is there, but no file could be made in it
};

// The program's words for the cause first, then the place, then the system's own words (English on
// most systems) as the detail. Without an error: the text that the file could not be opened.
std::string FileFailureText(const CFileFailure& failure);
