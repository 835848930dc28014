#pragma once

namespace ResourceManager {

// The host's admission of files that modules write to disk.
class CResourceManager
{
public:
    enum ResourceKind {
        Resource_Picture = 0,
        Resource_Video = 1,
    };

    // Asks whether a file may be written at pszPathUtf8 (UTF-8). With
    // bCheckSpace the disk holding the path must keep nReserveMB megabytes
    // free. Returns 0 when the file is admitted; 1 when the disk is full;
    // 2 for an empty path or an unknown kind. Safe from any thread.
    static int InsertResource(const char *pszPathUtf8, bool bCheckSpace, int nReserveMB, int nKind);
};

} // namespace ResourceManager
