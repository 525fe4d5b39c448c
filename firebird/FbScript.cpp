#include "FbScript.h"

#include "FbConnection.h"
#include "FatalFailures.h"
#include "ScriptSplitter.h"
#include "platform/Failure.h"

QString FbScript::text() const
{
    return SQL.join(QStringLiteral("\r\n"));
}

template <typename Body>
void FbScript::run(Body&& body)
{
    m_errors = 0;
    m_statements = 0;
    m_finished = 0;
    m_stoppedTogether = false;
    if (BeforeExecute)
        BeforeExecute();
    try {
        body();
    } catch (...) {
        if (AfterExecute)
            AfterExecute();
        throw;
    }
    if (AfterExecute)
        AfterExecute();
}

bool FbScript::ValidateAll()
{
    run([&] { m_statements = int(splitStatements(text()).size()); });
    return m_errors == 0;
}

bool FbScript::ExecuteAll(OnFailure onFailure, Sending sending)
{
    run([&] {
        const QStringList statements = splitStatements(text());
        m_statements = int(statements.size());
        // A transaction that cannot even start is the run's failure, not a statement's.
        m_connection.transaction().autoCommitted([&] {
            if (sending == Sending::TogetherFirst && executeTogether(statements))
                return;
            for (const QString& statement : statements) {
                if (!executeStatement(m_finished + 1, statement) && onFailure == OnFailure::Stop)
                    break;
            }
        });
    });
    return m_errors == 0;
}

bool FbScript::executeStatement(int number, const QString& statement)
{
    FbTransaction& transaction = m_connection.transaction();
    try {
        m_connection.executeImmediate(transaction, statement);
        ++m_finished;
        return true;
    } catch (const Failure& failure) {
        // The engine has undone the statement's work; the event first, then the count.
        if (OnError)
            OnError(StatementFailure{failure, number, statement});
        ++m_errors;
        ++m_finished;
        // After some failures no later statement could take effect: the
        // transaction is dead or the connection gone. Going on would only fail
        // the rest one by one, so the run stops with the failure.
        if (endsTheTransaction(failure))
            throw;
        transaction.checkAlive();
        return false;
    }
}

namespace {
// The statements in one block that the engine runs in order.
QString statementBlock(const QStringList& statements)
{
    return QStringLiteral("EXECUTE BLOCK AS\nBEGIN\n") + statements.join(QStringLiteral(";\n"))
           + QStringLiteral(";\nEND");
}
} // namespace

bool FbScript::stillAlive(const Failure& failure)
{
    if (losesTheConnection(failure))
        return false;
    try {
        m_connection.transaction().checkAlive();
        return true;
    } catch (const Failure&) {
        return false;
    }
}

bool FbScript::executeTogether(const QStringList& statements)
{
    const QString block = statementBlock(statements);
    // Longer than the oldest engine reads in one statement: one by one, as any engine takes them.
    if (block.toLocal8Bit().size() > fbLongestStatementEveryEngineReads)
        return false;
    try {
        m_connection.executeImmediate(m_connection.transaction(), block);
        m_finished = m_statements;
        return true;
    } catch (const Failure& failure) {
        // Nothing of the block is left: each statement tells its own failure,
        // where the transaction lives on (after a failed write, it may).
        // Where it does not, none can be run again to tell where the block stopped.
        if (!endsTheTransaction(failure) || stillAlive(failure))
            return false;
        m_stoppedTogether = true;
        throw;
    }
}
