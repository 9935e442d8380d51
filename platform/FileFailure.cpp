/*
 * Turns a CFileFailure into message text. CauseOf picks a string resource from the errno and from
 * the folder and create flags, and FileFailureText joins it with the quoted path and the system's
 * errno text.
 */
#include "platform/FileFailure.h"

#include <cerrno>
#include <cstring>

#include "platform/Cp932.h"
#include "platform/Strings.h"
#include "resources/ResourceIds.h"

namespace {

UINT CauseOf(const CFileFailure& failure) {
    // create wins over any errno: a folder that would take no new file always gets this message.
    if (failure.create) return IDS_FOLDER_CANNOT_CREATE;
    switch (failure.error) {
        case EACCES:
        case EPERM:
            return failure.folder ? IDS_FOLDER_NO_PERMISSION : IDS_FILE_NO_PERMISSION;
        case ENOSPC:
        case EDQUOT:
            return IDS_FILE_NO_SPACE;
        case ENOENT:
        case ENOTDIR:
            return IDS_FILE_NOT_FOUND;
        case EROFS:
            return IDS_FILE_READ_ONLY;
        case EFBIG:
            return IDS_FILE_TOO_LARGE;
        case ENAMETOOLONG:
            return IDS_FILE_NAME_TOO_LONG;
        case EEXIST:
            return IDS_FILE_NAME_TAKEN;
        case ENOMEM:
            return IDS_EXCEPTION_MEMORY;
        case ENOTSUP:
            return IDS_EXCEPTION_NOT_SUPPORTED;
        default:
            return IDS_FILE_FAILED;
    }
}

}  // namespace

std::string FileFailureText(const CFileFailure& failure) {
    // Without an errno there is no cause or detail to give, only the general message.
    if (failure.error == 0) return AfxLoadString(IDS_CANNOT_OPEN_FILE);
    std::string text = AfxLoadString(CauseOf(failure)) + "\n\n";
    if (!failure.path.empty()) text += "\"" + failure.path + "\"\n";
    // The system text is cut to 128 bytes of its code page 932 form, never mid-character.
    return text + Cp932Cut(std::strerror(failure.error), 128);
}
