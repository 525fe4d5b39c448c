#pragma once

#include "ProductVersion.h"

#include <QString>

// A library of the other bitness than the tests (tests/CMakeLists.txt builds
// it), and the words that name the program and the folder of the download
// that can load it.
inline const QString otherBitnessLibrary = QStringLiteral(TALLOWMARK_OTHER_BITNESS_DLL);
inline const QString otherBitnessLibraryReason =
    sizeof(void*) == 8 ? QStringLiteral("it is a 32-bit library, which the 64-bit " TALLOWMARK_PRODUCT " cannot load. "
                                        "Use the 32-bit " TALLOWMARK_PRODUCT " from the folder \"32-bit\" of " TALLOWMARK_PACKAGE
                                        " instead.")
                       : QStringLiteral("it is a 64-bit library, which the 32-bit " TALLOWMARK_PRODUCT " cannot load. "
                                        "Use the 64-bit " TALLOWMARK_PRODUCT " from the folder \"64-bit\" of " TALLOWMARK_PACKAGE
                                        " instead.");
