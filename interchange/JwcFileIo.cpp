#include "interchange/JwcFileIo.h"

#include <sys/stat.h>

#include <vector>

#include "platform/Exceptions.h"
#include "platform/File.h"

bool ReadImportFile(const std::string& path, std::string& bytes) {
    try {
        const std::vector<BYTE> data = ReadWholeFile(path, kMaxImportFile);
        bytes.assign(reinterpret_cast<const char*>(data.data()), data.size());
        return true;
    } catch (const CFileException&) {
        return false;
    }
}
