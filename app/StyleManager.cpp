/*
 * Finds a style sheet by the name written inside it and applies it to the application. applyStyle
 * asks findStyleSheet, which reads every compiled-in sheet afresh through registeredStyles; an
 * empty string means not found and leads to the error dialog.
 */
#include "StyleManager.h"

#include "Resources.h"
#include "update/texts/ScreenTexts.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

QMap<QString, QString> StyleManager::registeredStyles()
{
    // The anchor matches only at the sheet's very start, and the lazy capture drops blanks before
    // the closing mark.
    static const QRegularExpression nameLine(QStringLiteral("^/\\*\\s*Style:\\s*(.+?)\\s*\\*/"));
    // Must precede the directory walk, which would otherwise find no styles.
    loadResources();
    QMap<QString, QString> styles;
    QDirIterator it(QStringLiteral(":/styles"));
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString sheet = QString::fromUtf8(file.readAll());
        const QRegularExpressionMatch match = nameLine.match(sheet);
        // Sheets without a name line are left out; of two with the same name, the later one read
        // replaces the earlier.
        if (match.hasMatch())
            styles.insert(match.captured(1), sheet);
    }
    return styles;
}

QString StyleManager::findStyleSheet(const QString& name)
{
    const QMap<QString, QString> styles = registeredStyles();
    // The map's own lookup is case-sensitive, hence the walk.
    for (auto it = styles.cbegin(); it != styles.cend(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return QString();
}

void StyleManager::applyStyle(QApplication& application, const QString& name)
{
    const QString sheet = findStyleSheet(name);
    if (!sheet.isEmpty()) {
        application.setStyleSheet(sheet);
        return;
    }
    // Blocks until closed, then returns normally, so the caller carries on unstyled.
    QMessageBox box(QMessageBox::Critical, ScreenTexts::styleErrorCaption, ScreenTexts::styleNotFound(name));
    box.setTextFormat(Qt::PlainText);
    box.addButton(ScreenTexts::styleErrorClose, QMessageBox::RejectRole);
    box.exec();
}
