// Who may read and write a test's files beyond their mode: access control lists, set and read back
// as text.
#pragma once

#include <string>

// Sets the access ACL given in the short text form ("u::rw-,u:1600:r--,g::r--,m::rw-,o::---"), or
// a folder's default ACL that its new files take (removed when text is empty); false when the file
// system keeps no ACLs or the text is wrong.
bool SetAcl(const std::string& path, const std::string& text, bool folderDefault = false);
// The access ACL in that form with numeric ids, entries in the system's order; empty when none
// can be read.
std::string AclOf(const std::string& path);
