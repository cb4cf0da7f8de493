#pragma once
// Renaming native paths without ever replacing the target. renameat2's RENAME_NOREPLACE does
// it in one step. File systems without it get, for a file, a hard link and an unlink, and a
// check before the rename where even links are missing (a small window remains there); for a
// directory, which has no links, the new name is claimed by making an empty directory there,
// which nothing else can be, and rename() then replaces only that claim.

namespace tarvelo::sys {

// 0, or the errno of the failure (EEXIST when the new path exists). An entry renamed to its
// own path stays as it is, as rename() leaves it.
int renameNoReplace(const char* oldPath, const char* newPath);

// The fallbacks on their own, for file systems that lack RENAME_NOREPLACE.
int renameByLink(const char* oldPath, const char* newPath);
int renameAfterCheck(const char* oldPath, const char* newPath);
int renameOverClaim(const char* oldDirectory, const char* newPath);

}  // namespace tarvelo::sys
