/*
 * Wraps libacl. SetAcl parses the short text into an ACL and applies it as the access or default
 * ACL, freeing it either way. AclOf reads the access ACL back as comma-separated, abbreviated text
 * with numeric ids.
 */
#include "tests/support/FileAccess.h"

#include <acl/libacl.h>
#include <sys/acl.h>

bool SetAcl(const std::string& path, const std::string& text, bool folderDefault) {
    // An empty default ACL is deleted rather than parsed.
    if (folderDefault && text.empty()) return ::acl_delete_def_file(path.c_str()) == 0;
    const acl_t acl = ::acl_from_text(text.c_str());
    if (!acl) return false;
    const bool set =
        ::acl_set_file(path.c_str(), folderDefault ? ACL_TYPE_DEFAULT : ACL_TYPE_ACCESS, acl) == 0;
    ::acl_free(acl);
    return set;
}

std::string AclOf(const std::string& path) {
    const acl_t acl = ::acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
    if (!acl) return std::string();
    char* text = ::acl_to_any_text(acl, nullptr, ',', TEXT_ABBREVIATE | TEXT_NUMERIC_IDS);
    std::string result = text ? text : "";
    ::acl_free(text);
    ::acl_free(acl);
    return result;
}
