#pragma once

#include <QString>

#ifdef _WIN32
#include "platform/WindowsError.h"
#else
#include <cerrno>
#include <cstring>
#endif

// The system's own words, as failures quote them, for a file whose folder is missing...
inline QString missingFolderReason()
{
#ifdef _WIN32
    return windowsErrorText(ERROR_PATH_NOT_FOUND);
#else
    return QString::fromLocal8Bit(std::strerror(ENOENT));
#endif
}

// ... and for a file whose name a folder has taken.
inline QString folderAtNameReason()
{
#ifdef _WIN32
    return windowsErrorText(ERROR_ACCESS_DENIED);
#else
    return QString::fromLocal8Bit(std::strerror(EISDIR));
#endif
}
