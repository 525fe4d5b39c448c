#pragma once

#include "update/wayback/KeptRows.h"

#include <QString>
#include <QStringList>

struct ActingReference;
struct InstallFacts;

// What the way back's file says, word for word: its opening comment, and its
// refusals, each of which begins "Nothing was changed:" as the comment says.
namespace WayBackTexts {
// The message of the file's exception as it is created, before a refusal gives its own.
inline const QString changedNothing = QStringLiteral("The way back changed nothing.");
// Who ran the install, where the system does not name them.
inline const QString unnamedUser = QStringLiteral("an unnamed user");

QString otherDatabase(const InstallFacts& facts);
QString undoneAlready(const InstallFacts& facts);
QString laterInstall(const InstallFacts& facts);
QString changedSince(const QString& table, const InstallFacts& facts);
QString otherRowsActive(const QString& table, const InstallFacts& facts);
QString notLeftInactive(const QString& table, const InstallFacts& facts);
QString referredBy(const ActingReference& reference, const InstallFacts& facts);
QString referredTo(const InstallFacts& facts);
QString changedWhilePutBack(const QString& table, const InstallFacts& facts);

// The opening comment's lines, an empty one between paragraphs: which install
// it comes from (facts already safe inside a comment), what it kept, what
// applying the file does and does not do.
QStringList opening(const InstallFacts& facts, const QString& installKey, const KeptRows::Kept& kept,
                    bool practiceTriggers);
} // namespace WayBackTexts
