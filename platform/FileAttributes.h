// What a file carries besides its content, mode, owner and group: its access control list (who else
// may read or write it) and its extended attributes. A write that puts a new file in place of an old
// one gives it both (platform/SafeFile.h), as coreutils' copy, vim and Emacs do; where it cannot, the
// old file is written in place and keeps them.
#pragma once

#include <string>

struct stat;

// Gives the file at fd the access control list and the extended attributes of the file at path.
// false with errno set when one of them could not be given. A file system that keeps no ACLs or no
// extended attributes has none to give; an attribute that the new file has already with the same
// value (a security label the system gave it) is left as it is.
bool CopyFileAttributes(const std::string& path, int fd);

// Gives the file at fd, a copy of the file at path whose state is st, the readers and writers of
// the original: its owner and group where the saver may give them, its mode (without set-id bits)
// and its ACL. Where the owner or the group cannot be given, the original's owner and group get
// entries of their own in the copy's ACL with the rights they have on the original, and the copy's
// own group loses the group's rights: nobody may read the copy who could not read the original.
// Without ACLs on the file system the original's owner may then not read the copy; the group's
// rights are still taken away. false with errno set when the rights could not all be set: the copy
// then gives nobody more than the original does.
bool ShareLikeOriginal(const std::string& path, const struct stat& st, int fd);
