#include "Bitness.h"

#include "ProductVersion.h"

#include <QFile>
#include <QtEndian>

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

int imageBits(const QString& path)
{
    constexpr qint64 dosHeaderSize = 64;
    constexpr qint64 peOffsetField = 0x3c;
    constexpr quint16 machineX86 = 0x014c; // IMAGE_FILE_MACHINE_I386
    constexpr quint16 machineX64 = 0x8664; // IMAGE_FILE_MACHINE_AMD64
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray dosHeader = file.read(dosHeaderSize);
    if (dosHeader.size() < dosHeaderSize || !dosHeader.startsWith("MZ"))
        return 0;
    if (!file.seek(qFromLittleEndian<quint32>(dosHeader.constData() + peOffsetField)))
        return 0;
    const QByteArray peHeader = file.read(6); // "PE\0\0", then the Machine field
    if (peHeader.size() < 6 || peHeader.left(4) != QByteArray("PE\0\0", 4))
        return 0;
    switch (qFromLittleEndian<quint16>(peHeader.constData() + 4)) {
    case machineX86:
        return 32;
    case machineX64:
        return 64;
    default:
        return 0;
    }
}

QString otherBitnessLibraryIn(const QStringList& folders, const QString& name)
{
    for (const QString& folder : folders) {
        if (folder.isEmpty())
            continue;
        const int bits = imageBits(folder + name);
        if (bits != 0 && bits != programBits)
            return folder + name;
    }
    return QString();
}
