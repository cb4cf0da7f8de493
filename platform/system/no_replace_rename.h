#pragma once
// Renaming native paths without ever replacing the target. renameat2's RENAME_NOREPLACE does
// it in one step; file systems without it get a hard link and an unlink for files, and a
// check before the rename where even links are missing (a small window remains there).

namespace tarvelo::sys {

// 0, or the errno of the failure (EEXIST when the new path exists).
int renameNoReplace(const char* oldPath, const char* newPath);

// The two fallbacks on their own, for file systems that lack RENAME_NOREPLACE.
int renameByLink(const char* oldPath, const char* newPath);
int renameAfterCheck(const char* oldPath, const char* newPath);

}  // namespace tarvelo::sys
