#pragma once

#include <QString>

// The system's own words, as failures quote them, for a file whose folder is
// missing and for a file whose name a folder has taken.
#ifdef _WIN32
#include "platform/WindowsError.h"

inline QString missingFolderReason() { return windowsErrorText(ERROR_PATH_NOT_FOUND); }
inline QString folderAtNameReason() { return windowsErrorText(ERROR_ACCESS_DENIED); }
#else
#include "platform/LocaleText.h"

#include <cerrno>

inline QString missingFolderReason() { return errnoText(ENOENT); }
inline QString folderAtNameReason() { return errnoText(EISDIR); }
#endif
