/*
 * Turns values read from a Firebird database into SQL text. literal() picks the form by the
 * column's SQL type, and typedLiteral() adds a CAST where that form has none yet. Long texts and
 * blobs are cut into parts, each part is quoted or hex-encoded by itself, and || joins them again.
 * A value that has no literal form ends in a Failure, so no half-written statement comes of it.
 */
#include "SqlLiterals.h"

#include "firebird/FbQuery.h"
#include "platform/Failure.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>
#include <ibase.h>

namespace SqlLiterals {
namespace {
// Long texts and blobs go in parts: an engine reads no literal longer than 32,767 bytes.
constexpr qsizetype partLength = 4000;

// Returns a QString in name only, so that callers can write it as their return; it throws whatever
// type it is given.
QString unwritable(const FbFieldType& type)
{
    throw Failure(QStringLiteral("A value of the SQL type %1 cannot be written as a literal.").arg(type.sqlType));
}

// A blob from its parts, each a literal of its own, joined as the blob they make.
QString blobOf(const QStringList& parts, const FbFieldType& type)
{
    // Only the first part is cast: a blob joined to a text by || stays a blob, so the whole may
    // outgrow a VARCHAR. An empty value has no parts and becomes a cast ''.
    QString blob = QStringLiteral("CAST(%1 AS %2)").arg(parts.isEmpty() ? QStringLiteral("''") : parts.first(),
                                                          type.sqlName());
    for (qsizetype part = 1; part < parts.size(); ++part)
        blob += QStringLiteral(" || ") + parts[part];
    return blob;
}

QString textBlob(const QString& text, const FbFieldType& type)
{
    QStringList parts;
    // The text is cut before it is quoted, so a doubled apostrophe never falls across two
    // literals.
    for (qsizetype at = 0; at < text.size(); at += partLength)
        parts << quoted(text.mid(at, partLength));
    return blobOf(parts, type);
}

QString byteBlob(const QByteArray& bytes, const FbFieldType& type)
{
    QStringList parts;
    // A byte takes two hex digits, so a part holds 2,000 bytes: 4,500 bytes give parts of 2,000,
    // 2,000 and 500.
    for (qsizetype at = 0; at < bytes.size(); at += partLength / 2)
        parts << QStringLiteral("x'%1'").arg(QString::fromLatin1(bytes.mid(at, partLength / 2).toHex().toUpper()));
    return blobOf(parts, type);
}

QString text(const QString& value)
{
    if (value.size() <= partLength)
        return quoted(value);
    QStringList parts;
    for (qsizetype at = 0; at < value.size(); at += partLength)
        parts << quoted(value.mid(at, partLength));
    return parts.join(QStringLiteral(" || "));
}

QString real(const QVariant& value, const FbFieldType& type)
{
    if (value.userType() == QMetaType::QString) // dialect 1's number, exact at its scale
        return value.toString();
    const double number = value.toDouble();
    // Infinity and NaN would print as words, which SQL does not read as numbers.
    if (!std::isfinite(number))
        return unwritable(type);
    return QString::number(number, 'e', 16); // as many digits as give the same double again
}
} // namespace

QString quoted(const QString& text)
{
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

QString literal(const QVariant& value, const FbFieldType& type)
{
    // Tested before the type, so a null is written even for a column whose values would throw
    // below, such as an array.
    if (value.isNull())
        return QStringLiteral("NULL");
    switch (type.sqlType) {
    case SQL_TEXT:
    case SQL_VARYING:
        return text(value.toString());
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        return value.toString(); // a whole number, or one exact at its scale
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return real(value, type);
    case SQL_TYPE_DATE:
        return QStringLiteral("DATE '%1'").arg(value.toDate().toString(Qt::ISODate));
    case SQL_TYPE_TIME:
        return QStringLiteral("TIME '%1'").arg(value.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
    case SQL_TIMESTAMP:
        return QStringLiteral("TIMESTAMP '%1'")
            .arg(value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")));
    case SQL_BOOLEAN:
        return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case SQL_BLOB:
        return value.userType() == QMetaType::QByteArray ? byteBlob(value.toByteArray(), type)
                                                         : textBlob(value.toString(), type);
    default:
        return unwritable(type);
    }
}

QString typedLiteral(const QVariant& value, const FbFieldType& type)
{
    // A null blob goes on to the CAST below, because literal() gives a bare NULL for it.
    if (type.sqlType == SQL_BLOB && !value.isNull())
        return literal(value, type); // cast already
    return QStringLiteral("CAST(%1 AS %2)").arg(literal(value, type), type.sqlName());
}

QString name(const QString& stored)
{
    // The engine folds a bare name to upper case, so a column stored as Fee is found only in
    // double quotes.
    static const QRegularExpression plain(QStringLiteral("^[A-Z][A-Z0-9_$]*$"));
    if (plain.match(stored).hasMatch())
        return stored;
    return u'"' + QString(stored).replace(u'"', QStringLiteral("\"\"")) + u'"';
}
} // namespace SqlLiterals
