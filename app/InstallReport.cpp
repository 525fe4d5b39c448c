/*
 * Turns the result of an install into at most one message box. reportInstall visits the outcome's
 * kind with a short-lived Report, whose matching call operator picks the box and the text. The
 * private helpers phrase what several texts share: where the log is, why a run stopped, how many
 * differences were found. The log's state and whether a column was added belong to the outcome as
 * a whole, not to its kind, so Report refers to both the outcome and the alternative it is called
 * with.
 */
#include "InstallReport.h"

#include "ErrorBoxText.h"
#include "MessageBoxes.h"
#include "platform/Overloaded.h"
#include "update/install/InstallOutcome.h"
#include "update/texts/ScreenTexts.h"

namespace {
// One box per kind of outcome but a clean install, which shows none.
class Report {
public:
    Report(const InstallOutcome& outcome, const QString& scriptCopyFolder, const QString& errorLogPath,
           MessageBoxes& boxes)
        : m_outcome(outcome), m_scriptCopyFolder(scriptCopyFolder), m_errorLogPath(errorLogPath), m_boxes(boxes)
    {
    }

    // The one kind shown in the error box, and the one text passed through errorBoxText: a reason
    // ending in a letter gains a full stop.
    void operator()(const Outcome::Refused& refused) const { m_boxes.showError(errorBoxText(refused.reason)); }
    void operator()(const Outcome::PasswordNotAccepted&) const
    {
        m_boxes.showMessage(ScreenTexts::passwordNotAccepted);
    }
    void operator()(const Outcome::AlreadyInstalled&) const { m_boxes.showMessage(ScreenTexts::alreadyInstalled()); }
    void operator()(const Outcome::Installed& installed) const;
    void operator()(const Outcome::NotInstalled& notInstalled) const
    {
        m_boxes.showWarning(ScreenTexts::notInstalled(notInstalled.failed, notInstalled.statements,
                                                       m_outcome.columnAdded, logLine()));
    }
    void operator()(const Outcome::Stopped& stopped) const
    {
        // The folder of the script copy is passed on only where the advice says the copy may help.
        // An empty string stands for no folder, which is also what the caller passes when no copy
        // was written.
        m_boxes.showWarning(ScreenTexts::installFailure(stopReason(stopped), m_outcome.columnAdded, logLine(),
                                                         stopped.advice.instead,
                                                         stopped.advice.scriptCopyMayHelp ? m_scriptCopyFolder
                                                                                          : QString()));
    }
    void operator()(const Outcome::InPlaceNotInstalledAgain& inPlace) const
    {
        m_boxes.showWarning(ScreenTexts::installedDiffering(differencesFound(inPlace.differing), inPlace.failedAt,
                                                             inPlace.statements, inPlace.reason,
                                                             m_outcome.columnAdded));
    }
    void operator()(const Outcome::WayBackNotWritten& notWritten) const
    {
        m_boxes.showWarning(ScreenTexts::wayBackNotWritten(notWritten.practiceRowsReplaced,
                                                            notWritten.failure, m_outcome.columnAdded));
    }
    void operator()(const Outcome::Referred& referred) const
    {
        // With nothing in place that differs, only the referring rows' text is needed; otherwise
        // the differences are counted and the log named in the same warning.
        if (referred.inPlace.empty())
            m_boxes.showWarning(ScreenTexts::referredByOthers(referred.referring, m_outcome.columnAdded));
        else
            m_boxes.showWarning(ScreenTexts::installedDifferingReferred(differencesFound(referred.inPlace),
                                                                         referred.referring, m_outcome.columnAdded));
    }
    void operator()(const Outcome::Unknown& unknown) const
    {
        m_boxes.showWarning(ScreenTexts::unknownWhetherInstalled(unknown.reason, m_outcome.columnAdded));
    }

private:
    // The log's path where this install wrote it, else empty.
    QString writtenLog() const
    {
        // Together with logFailure this carries the log's three states as two strings: path set
        // and failure empty when logged, path empty and failure set when writing failed, both
        // empty when nothing was logged.
        return std::holds_alternative<Outcome::Logged>(m_outcome.log) ? m_errorLogPath : QString();
    }
    QString logFailure() const
    {
        const auto* notWritten = std::get_if<Outcome::LogNotWritten>(&m_outcome.log);
        return notWritten ? notWritten->failure : QString();
    }
    // Where the failed statements' reasons are, when any failed.
    QString logLine() const
    {
        // Each state of the log has its own lambda, all returning QString as std::visit requires;
        // a state added to the variant without one does not compile.
        return std::visit(Overloaded{[](const Outcome::NothingLogged&) { return QString(); },
                                  [this](const Outcome::Logged&) { return ScreenTexts::failuresLogged(m_errorLogPath); },
                                  [](const Outcome::LogNotWritten& notWritten) {
                                      return ScreenTexts::failuresNotLogged(notWritten.failure);
                                  }},
                          m_outcome.log);
    }
    static QString stopReason(const Outcome::Stopped& stopped)
    {
        // The bare reason serves when the stop lies outside the statements. Otherwise it is
        // wrapped with the place: a statement's number and the total, or just the total when the
        // statements were sent together and no single one can be named.
        return std::visit(Overloaded{[&](const Outcome::OutsideTheStatements&) { return stopped.reason; },
                                  [&](const Outcome::AtStatement& at) {
                                      return ScreenTexts::runStopped(at.number, at.statements, stopped.reason);
                                  },
                                  [&](const Outcome::AmongThoseSentTogether& together) {
                                      return ScreenTexts::runStoppedTogether(together.statements, stopped.reason);
                                  }},
                          stopped.point);
    }
    QString differencesFound(const ScheduleDifferences& differences) const
    {
        return ScreenTexts::differencesFound(int(differences.size()), writtenLog(), logFailure());
    }

    // References, not copies: Report is a temporary that lives for the one visit in reportInstall,
    // whose arguments outlast it. A Report kept longer would dangle.
    const InstallOutcome& m_outcome;
    const QString& m_scriptCopyFolder;
    const QString& m_errorLogPath;
    MessageBoxes& m_boxes;
};

// A clean install says nothing; one that replaced a differing schedule says
// so, and one the database holds otherwise warns.
void Report::operator()(const Outcome::Installed& installed) const
{
    // An empty warning means the read-back succeeded and found no differences; the tests below
    // rely on that, so both lambdas must return text whenever there is something to warn of.
    const QString warning = std::visit(
        Overloaded{[](const Outcome::ReadBackFailed& failed) { return ScreenTexts::installedUnchecked(failed.reason); },
                [this](const ScheduleDifferences& differences) {
                    return differences.empty() ? QString()
                                               : ScreenTexts::installedWithDifferences(differencesFound(differences));
                }},
        installed.readBack);
    // Collects what is worth telling though the install succeeded. With 3 entries replaced and 2
    // practice rows kept it holds two texts; with neither it stays empty.
    QStringList told;
    if (!installed.replaced.empty())
        told << ScreenTexts::installedAgain(int(installed.replaced.size()), writtenLog(), logFailure());
    // A way back that was written without replacing practice rows is not mentioned, so a count of
    // 0 adds no text.
    if (const auto* written = std::get_if<Outcome::WayBackWritten>(&installed.wayBack);
        written && written->practiceRowsReplaced > 0)
        told << ScreenTexts::practiceRowsKept(written->practiceRowsReplaced, written->path);
    // With nothing to tell, the warning alone decides: shown if there is one, else no box at all,
    // which is the clean install.
    if (told.isEmpty()) {
        if (!warning.isEmpty())
            m_boxes.showWarning(warning);
        return;
    }
    // All parts share one box, and a warning among them decides its kind: two told texts and a
    // warning make three parts, warning last, in the warning box. The parts are joined with CR,
    // which showBox turns into line breaks.
    if (warning.isEmpty())
        m_boxes.showMessage(told.join(u'\r'));
    else
        m_boxes.showWarning(told.join(u'\r') + u'\r' + warning);
}
} // namespace

// Adding a kind of outcome needs a call operator in Report that accepts it, or this visit does not
// compile.
void reportInstall(const InstallOutcome& outcome, const QString& scriptCopyFolder, const QString& errorLogPath,
                   MessageBoxes& boxes)
{
    std::visit(Report(outcome, scriptCopyFolder, errorLogPath, boxes), outcome.kind);
}
