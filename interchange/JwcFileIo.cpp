/*
 * Reads an import file whole into a string and reports read failures, telling a file that is too
 * large apart from every other failure.
 */
#include "interchange/JwcFileIo.h"

#include <cerrno>
#include <vector>

#include "document/TessarayDoc.h"
#include "platform/Exceptions.h"
#include "platform/File.h"
#include "platform/Strings.h"
#include "resources/ResourceIds.h"

// Any CFileException is reported here, so callers only check the result; other exceptions pass
// through.
bool ReadImportFile(const std::string& path, std::string& bytes) {
    try {
        const std::vector<BYTE> data = ReadWholeFile(path, kMaxImportFile);
        bytes.assign(reinterpret_cast<const char*>(data.data()), data.size());
        return true;
    } catch (const CFileException& e) {
        ReportImportFailure(e);
        return false;
    }
}

void ReportImportFailure(const CFileException& e) {
    if (e.m_lOsError == EFBIG)
        MTessarayDoc::ReportFileError(EFBIG);
    else
        AfxMessageBox(IDS_CANNOT_OPEN_FILE, MB_OK | MB_ICONEXCLAMATION);
}
