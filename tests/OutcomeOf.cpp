/*
 * Turns an InstallOutcome into text and single values that tests can compare. shape gives the
 * whole outcome as one line, built from facts for the kind and log for the log state, while kindOf
 * takes just the first word of facts. The remaining functions pull out one value and return an
 * empty string, false or nullopt where the outcome has none. Most of the work is std::visit over
 * variants, so an alternative without a matching lambda does not compile, except in reasonOf,
 * which has a catch-all.
 */
#include "OutcomeOf.h"

#include "platform/Overloaded.h"
#include "update/texts/LogTexts.h"

#include <QStringList>

namespace {
// The brackets stay even without differences: none gives "[]", two give "[a | b]".
QString texts(const ScheduleDifferences& differences)
{
    QStringList lines;
    for (const ScheduleDifference& d : differences)
        lines << LogTexts::difference(d);
    return u'[' + lines.join(QStringLiteral(" | ")) + u']';
}

// Keeps a count that is not known apart from a count of zero, which reads "0".
QString rows(const std::optional<int>& rows)
{
    return rows ? QString::number(*rows) : QStringLiteral("unknown");
}

// The path of a written way back is left out of this text; wayBackPathOf returns it.
QString wayBack(const Outcome::WayBack& wayBack)
{
    return std::visit(Overloaded{[](const Outcome::WayBackWritten& written) {
                                     return QStringLiteral("way back written, %1 practice rows replaced")
                                         .arg(written.practiceRowsReplaced);
                                 },
                                 [](const Outcome::WayBackMissing& missing) {
                                     // Both values go into one arg call, which fills the places in
                                     // a single pass. With chained calls, a failure text that
                                     // holds "%2" would itself be filled by the next value.
                                     return QStringLiteral("way back missing [%1], %2 practice rows replaced")
                                         .arg(missing.failure, rows(missing.practiceRowsReplaced));
                                 }},
                      wayBack);
}

QString point(const Outcome::StopPoint& point)
{
    return std::visit(Overloaded{[](const Outcome::OutsideTheStatements&) { return QStringLiteral("outside the statements"); },
                                 [](const Outcome::AtStatement& at) {
                                     // Chaining is harmless here, since the inserted numbers
                                     // cannot contain a place marker.
                                     return QStringLiteral("at statement %1 of %2, %3 failed before")
                                         .arg(at.number)
                                         .arg(at.statements)
                                         .arg(at.failed);
                                 },
                                 [](const Outcome::AmongThoseSentTogether& together) {
                                     return QStringLiteral("among the %1 sent together").arg(together.statements);
                                 }},
                      point);
}

// Every text must begin with the kind's name, followed by a space or the end of the text, because
// kindOf cuts at the first space.
QString facts(const Outcome::Kind& kind)
{
    return std::visit(
        Overloaded{
            [](const Outcome::Refused& o) { return QStringLiteral("Refused [%1]").arg(o.reason); },
            [](const Outcome::PasswordNotAccepted&) { return QStringLiteral("PasswordNotAccepted"); },
            [](const Outcome::AlreadyInstalled&) { return QStringLiteral("AlreadyInstalled"); },
            [](const Outcome::Referred& o) {
                return QStringLiteral("Referred by [%1], in place %2").arg(o.referring.join(u'|'), texts(o.inPlace));
            },
            [](const Outcome::Installed& o) {
                // The read back holds either the differences found or the reason it failed. An
                // empty list of differences reads "differs []", so a read back that found none
                // still shows up as one that took place.
                const QString readBack = std::visit(
                    Overloaded{[](const ScheduleDifferences& d) { return QStringLiteral("differs %1").arg(texts(d)); },
                               [](const Outcome::ReadBackFailed& f) { return QStringLiteral("failed [%1]").arg(f.reason); }},
                    o.readBack);
                // The numbers are converted first because the arg overload that fills several
                // places at once takes strings.
                return QStringLiteral("Installed %1 statements, replaced %2, read back %3, %4")
                    .arg(QString::number(o.statements), texts(o.replaced), readBack, wayBack(o.wayBack));
            },
            [](const Outcome::NotInstalled& o) {
                return QStringLiteral("NotInstalled %1 of %2 failed").arg(o.failed).arg(o.statements);
            },
            [](const Outcome::InPlaceNotInstalledAgain& o) {
                return QStringLiteral("InPlaceNotInstalledAgain %1, statement %2 of %3 failed [%4]")
                    .arg(texts(o.differing), QString::number(o.failedAt), QString::number(o.statements), o.reason);
            },
            [](const Outcome::WayBackNotWritten& o) {
                return QStringLiteral("WayBackNotWritten [%1], %2 practice rows replaced")
                    .arg(o.failure, rows(o.practiceRowsReplaced));
            },
            [](const Outcome::Stopped& o) {
                return QStringLiteral("Stopped [%1] %2, advice: script copy %3 [%4]")
                    .arg(o.reason, point(o.point), o.advice.scriptCopyMayHelp ? QStringLiteral("may help")
                                                                              : QStringLiteral("cannot help"),
                         o.advice.instead);
            },
            [](const Outcome::Unknown& o) { return QStringLiteral("Unknown [%1], %2").arg(o.reason, wayBack(o.wayBack)); },
        },
        kind);
}

QString log(const Outcome::Log& log)
{
    return std::visit(Overloaded{[](const Outcome::NothingLogged&) { return QStringLiteral("nothing logged"); },
                                 [](const Outcome::Logged&) { return QStringLiteral("logged"); },
                                 [](const Outcome::LogNotWritten& n) {
                                     return QStringLiteral("log not written [%1]").arg(n.failure);
                                 }},
                      log);
}
} // namespace

std::string kindOf(const InstallOutcome& outcome)
{
    // "Refused [no file]" gives "Refused", and "AlreadyInstalled", which has no space, comes back
    // whole.
    return facts(outcome.kind).section(u' ', 0, 0).toStdString();
}

// Joins the three parts with semicolons, for example "AlreadyInstalled; column added 0; nothing
// logged". Changing any wording in the helpers above changes the strings that callers compare
// with.
std::string shape(const InstallOutcome& outcome)
{
    return QStringLiteral("%1; column added %2; %3")
        .arg(facts(outcome.kind), QString::number(outcome.columnAdded), log(outcome.log))
        .toStdString();
}

QString reasonOf(const InstallOutcome& outcome)
{
    // The generic lambda takes the kinds not named before it, as overload resolution prefers the
    // exact non-template ones. A new kind with a reason needs its own lambda here, or its reason
    // is silently dropped. The reason of a failed read back is not returned either: Installed
    // gives an empty string.
    return std::visit(Overloaded{[](const Outcome::Refused& o) { return o.reason; },
                                 [](const Outcome::Stopped& o) { return o.reason; },
                                 [](const Outcome::Unknown& o) { return o.reason; },
                                 [](const Outcome::InPlaceNotInstalledAgain& o) { return o.reason; },
                                 [](const auto&) { return QString(); }},
                      outcome.kind);
}

bool logged(const InstallOutcome& outcome)
{
    return std::holds_alternative<Outcome::Logged>(outcome.log);
}

namespace {
// Only Installed and Unknown carry a way back; other kinds give null. The pointer leads into the
// outcome passed in, so it must not outlive it.
const Outcome::WayBack* wayBackOf(const InstallOutcome& outcome)
{
    if (const auto* installed = std::get_if<Outcome::Installed>(&outcome.kind))
        return &installed->wayBack;
    if (const auto* unknown = std::get_if<Outcome::Unknown>(&outcome.kind))
        return &unknown->wayBack;
    return nullptr;
}
} // namespace

QString wayBackPathOf(const InstallOutcome& outcome)
{
    const Outcome::WayBack* wayBack = wayBackOf(outcome);
    const auto* written = wayBack ? std::get_if<Outcome::WayBackWritten>(wayBack) : nullptr;
    // Empty stands both for a kind without a way back and for a way back that is missing.
    return written ? written->path : QString();
}

QString wayBackFailureOf(const InstallOutcome& outcome)
{
    // This kind holds the failure directly instead of in a WayBack, so wayBackOf would return null
    // for it and the text would be lost.
    if (const auto* notWritten = std::get_if<Outcome::WayBackNotWritten>(&outcome.kind))
        return notWritten->failure;
    const Outcome::WayBack* wayBack = wayBackOf(outcome);
    const auto* missing = wayBack ? std::get_if<Outcome::WayBackMissing>(wayBack) : nullptr;
    return missing ? missing->failure : QString();
}

// nullopt has two meanings: the outcome has no place for a count, or it has one and the count is
// not known.
std::optional<int> practiceRowsOf(const InstallOutcome& outcome)
{
    if (const auto* notWritten = std::get_if<Outcome::WayBackNotWritten>(&outcome.kind))
        return notWritten->practiceRowsReplaced;
    const Outcome::WayBack* wayBack = wayBackOf(outcome);
    if (!wayBack)
        return std::nullopt;
    // std::visit needs the same return type from both lambdas, so the written count is wrapped in
    // an optional to match the missing one.
    return std::visit(Overloaded{[](const Outcome::WayBackWritten& w) { return std::optional<int>(w.practiceRowsReplaced); },
                                 [](const Outcome::WayBackMissing& m) { return m.practiceRowsReplaced; }},
                      *wayBack);
}
