/*
 * Words the advice for a library of the wrong bitness, naming the package folder that matches the
 * library.
 */
#include "Bitness.h"

#include "ProductVersion.h"

QString otherBitnessReason(int libraryBits)
{
    const QString product = QStringLiteral(TALLOWMARK_PRODUCT);
    // One arg() call fills all places together, so a percent sign in an inserted text stays as it
    // is.
    return QStringLiteral("it is a %1-bit library, which the %2-bit %3 cannot load. "
                          "Use the %1-bit %3 from the folder \"%4\" of %5 instead.")
        .arg(QString::number(libraryBits), QString::number(programBits), product,
             libraryBits == 32 ? QStringLiteral(TALLOWMARK_PACKAGE_FOLDER_32BIT)
                               : QStringLiteral(TALLOWMARK_PACKAGE_FOLDER_64BIT),
             QStringLiteral(TALLOWMARK_PACKAGE));
}
