#pragma once
// GetDriveTypeW over the drive map: what kind of drive a root such as "c:" or "c:\" is.

#include <QString>

#include <cstdint>

using UINT = std::uint32_t;

inline constexpr UINT DRIVE_UNKNOWN = 0;
inline constexpr UINT DRIVE_NO_ROOT_DIR = 1;
inline constexpr UINT DRIVE_REMOVABLE = 2;
inline constexpr UINT DRIVE_FIXED = 3;
inline constexpr UINT DRIVE_REMOTE = 4;
inline constexpr UINT DRIVE_CDROM = 5;
inline constexpr UINT DRIVE_RAMDISK = 6;

// DRIVE_NO_ROOT_DIR for anything but the root of a mapped drive whose directory exists;
// otherwise the type of the mount that holds the drive's directory.
UINT GetDriveTypeW(const QString& rootPath);
