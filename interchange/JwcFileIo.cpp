#include "interchange/JwcFileIo.h"

#include <sys/stat.h>

#include <vector>

#include "platform/Exceptions.h"
#include "platform/File.h"

bool ReadImportFile(const std::string& path, std::string& bytes) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (static_cast<std::uint64_t>(st.st_size) > kMaxImportFile) return false;
    try {
        const std::vector<BYTE> data = ReadWholeFile(path);
        if (data.size() > kMaxImportFile) return false;
        bytes.assign(reinterpret_cast<const char*>(data.data()), data.size());
        return true;
    } catch (const CFileException&) {
        return false;
    }
}
