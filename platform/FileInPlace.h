// The in-place road of a write (platform/SafeFile.h): the new content is copied over the old file,
// which stays the same file and keeps with it its owner, group, mode, ACL, extended attributes and
// every hard link's name. Before the first byte is overwritten, the old content is kept whole beside
// the file as "<name>.before-save" (InPlaceBackupPathOf), readable and writable by whom the file is
// (ShareLikeOriginal) and on the disk with its folder entry; it goes only once the overwritten file
// is on the disk. A write killed meanwhile leaves it, whole, for the next open to tell of
// (AfxFindUnfinishedSave). A file of that name that the user was not told of is never replaced.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "platform/FileFailure.h"

// Writes the whole of bytes at the offset at, or where the file stands when at is negative; false
// with err set when a write failed.
bool WriteAll(int fd, std::string_view bytes, off_t at, int& err);

// Copies the whole of in over the start of out; size gets the bytes copied. With hooked the step
// hook (kStepOverwrite) may fail each piece after it was written, as a full disk would the next.
bool CopyFileContent(int in, int out, off_t& size, int& err, bool hooked = false);

// A copy of the file open at in (the file at path) under a new temporary name beside the file
// beside names: its content and times, on the disk, readable and writable by whom the original is
// (ShareLikeOriginal); where they cannot all be given, the copy stays private, or with mustShare
// fails. 0 or the errno; staged names the copy, and stays empty when none could be made (the
// folder is to blame); a copy that failed is removed.
int StageCopy(int in, const std::string& path, const std::string& beside, bool mustShare, std::string& staged,
              off_t& size);

// Makes the folder's entries (a rename, a new name) durable; a folder that cannot be opened is left.
void SyncFolder(const std::string& folder);

// Copies the file at from over target as above. false with failure set when it did not: target
// then has its old content again or, where that could not be put back, failure names the backup.
bool OverwriteInPlace(const std::string& target, const std::string& from, CFileFailure& failure);

// After a write of target finished on any road: the backup of an unfinished write that the user was
// told of goes, while it is as it was told (AfxAcknowledgeUnfinishedSave).
void ForgetUnfinishedSave(const std::string& target);
