#include "platform/FileAttributes.h"

#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string_view>
#include <vector>

namespace {

// What a file system says when it keeps no ACLs or no extended attributes.
bool NotKeptHere(int error) {
    return error == ENOTSUP || error == ENOSYS;
}

// The bytes a list or value call gives, asked again while it grows between the size and the call.
bool ReadSized(const std::function<ssize_t(char*, std::size_t)>& get, std::vector<char>& bytes) {
    for (int tries = 0; tries < 8; ++tries) {
        const ssize_t size = get(nullptr, 0);
        if (size < 0) return false;
        bytes.resize(static_cast<std::size_t>(size));
        const ssize_t n = get(bytes.data(), bytes.size());
        if (n >= 0) {
            bytes.resize(static_cast<std::size_t>(n));
            return true;
        }
        if (errno != ERANGE) return false;
    }
    errno = ERANGE;
    return false;
}

bool CopyAcl(const std::string& path, int fd) {
    const acl_t acl = ::acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
    if (!acl) return NotKeptHere(errno);
    // The minimal list also takes away what the folder's default list gave the new file.
    const bool minimal = ::acl_equiv_mode(acl, nullptr) == 0;
    const bool set = ::acl_set_fd(fd, acl) == 0;
    const int error = errno;
    ::acl_free(acl);
    errno = error;
    return set || (minimal && NotKeptHere(error));
}

bool CopyExtendedAttributes(const std::string& path, int fd) {
    std::vector<char> names;
    const char* file = path.c_str();
    if (!ReadSized([file](char* b, std::size_t n) { return ::listxattr(file, b, n); }, names))
        return NotKeptHere(errno);
    std::vector<char> value, present;
    for (std::size_t at = 0; at < names.size();) {
        const char* name = names.data() + at;
        at += std::string_view(name).size() + 1;
        // The ACL is a list of its own, given above.
        if (std::string_view(name).starts_with("system.posix_acl_")) continue;
        if (!ReadSized([&](char* b, std::size_t n) { return ::getxattr(file, name, b, n); }, value)) {
            if (errno == ENODATA) continue;  // removed meanwhile
            return false;
        }
        if (ReadSized([&](char* b, std::size_t n) { return ::fgetxattr(fd, name, b, n); }, present) &&
            present == value)
            continue;
        if (::fsetxattr(fd, name, value.data(), value.size(), 0) != 0) return false;
    }
    return true;
}

// Permissions as the mode writes them: read 4, write 2, execute 1.
unsigned PermsOf(acl_entry_t entry) {
    acl_permset_t set = nullptr;
    if (::acl_get_permset(entry, &set) != 0) return 0;
    return (::acl_get_perm(set, ACL_READ) == 1 ? 4u : 0u) | (::acl_get_perm(set, ACL_WRITE) == 1 ? 2u : 0u) |
           (::acl_get_perm(set, ACL_EXECUTE) == 1 ? 1u : 0u);
}

void SetPerms(acl_entry_t entry, unsigned perms) {
    acl_permset_t set = nullptr;
    if (::acl_get_permset(entry, &set) != 0) return;
    ::acl_clear_perms(set);
    if (perms & 4) ::acl_add_perm(set, ACL_READ);
    if (perms & 2) ::acl_add_perm(set, ACL_WRITE);
    if (perms & 1) ::acl_add_perm(set, ACL_EXECUTE);
    ::acl_set_permset(entry, set);
}

// The named entry of tag and id, made when there is none, gets perms besides its own.
bool GrantNamed(acl_t& acl, acl_tag_t tag, id_t id, unsigned perms) {
    acl_entry_t entry = nullptr;
    for (int which = ACL_FIRST_ENTRY; ::acl_get_entry(acl, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t t{};
        if (::acl_get_tag_type(entry, &t) != 0 || t != tag) continue;
        const auto* q = static_cast<const id_t*>(::acl_get_qualifier(entry));
        const bool same = q && *q == id;
        if (q) ::acl_free(const_cast<id_t*>(q));
        if (!same) continue;
        SetPerms(entry, PermsOf(entry) | perms);
        return true;
    }
    if (::acl_create_entry(&acl, &entry) != 0 || ::acl_set_tag_type(entry, tag) != 0 ||
        ::acl_set_qualifier(entry, &id) != 0)
        return false;
    SetPerms(entry, perms);
    return true;
}

// The rights each entry of acl gives in effect, the mask applied and taken out; the owning group
// keeps none when groupShared is false. Sets the owner's, the group's and the others' rights.
void ApplyMask(acl_t acl, bool groupShared, unsigned& owner, unsigned& group, unsigned& other) {
    unsigned mask = 7;
    acl_entry_t entry = nullptr;
    for (int which = ACL_FIRST_ENTRY; ::acl_get_entry(acl, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag{};
        if (::acl_get_tag_type(entry, &tag) == 0 && tag == ACL_MASK) {
            mask = PermsOf(entry);
            ::acl_delete_entry(acl, entry);
            break;
        }
    }
    owner = group = other = 0;
    for (int which = ACL_FIRST_ENTRY; ::acl_get_entry(acl, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag{};
        if (::acl_get_tag_type(entry, &tag) != 0) continue;
        if (tag == ACL_USER_OBJ) owner = PermsOf(entry);
        if (tag == ACL_OTHER) other = PermsOf(entry);
        if (tag == ACL_GROUP_OBJ) group = PermsOf(entry) & mask;
        if (tag == ACL_GROUP_OBJ || tag == ACL_USER || tag == ACL_GROUP)
            SetPerms(entry, tag == ACL_GROUP_OBJ && !groupShared ? 0 : PermsOf(entry) & mask);
    }
}

}  // namespace

bool CopyFileAttributes(const std::string& path, int fd) {
    return CopyAcl(path, fd) && CopyExtendedAttributes(path, fd);
}

bool ShareLikeOriginal(const std::string& path, const struct stat& st, int fd) {
    // The group alone where the owner cannot be given: a member may give its own groups.
    if (::fchown(fd, st.st_uid, st.st_gid) != 0) ::fchown(fd, static_cast<uid_t>(-1), st.st_gid);
    struct stat own {};
    if (::fstat(fd, &own) != 0) return false;
    const bool sameOwner = own.st_uid == st.st_uid, sameGroup = own.st_gid == st.st_gid;
    acl_t acl = ::acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
    if (!acl) {
        if (!NotKeptHere(errno)) return false;
        return ::fchmod(fd, st.st_mode & (sameGroup ? 0777 : 0707)) == 0;
    }
    unsigned owner = 0, group = 0, other = 0;
    ApplyMask(acl, sameGroup, owner, group, other);
    bool ok = (sameOwner || GrantNamed(acl, ACL_USER, st.st_uid, owner)) &&
              (sameGroup || GrantNamed(acl, ACL_GROUP, st.st_gid, group));
    // The mode first: should the list not be taken, nobody has more than the original gives.
    ok = ok && ::fchmod(fd, (owner << 6) | ((sameGroup ? group : 0) << 3) | other) == 0;
    // Set also when minimal: it takes away what the folder's default list gave the copy.
    if (ok) {
        const bool minimal = ::acl_equiv_mode(acl, nullptr) == 0;
        ok = (minimal || ::acl_calc_mask(&acl) == 0) &&
             (::acl_set_fd(fd, acl) == 0 || (minimal && NotKeptHere(errno)));
    }
    const int error = errno;
    ::acl_free(acl);
    errno = error;
    return ok;
}
