#pragma once

#include <QString>

#ifdef _WIN32
#include "platform/WindowsError.h"
#else
#include <cerrno>
#include <cstring>
#endif

// The system's own words for a file whose folder is missing, as failures quote them.
inline QString missingFolderReason()
{
#ifdef _WIN32
    return windowsErrorText(ERROR_PATH_NOT_FOUND);
#else
    return QString::fromLocal8Bit(std::strerror(ENOENT));
#endif
}
