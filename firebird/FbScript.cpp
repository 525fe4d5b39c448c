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
    m_stopped = false;
    if (BeforeExecute)
        BeforeExecute();
    try {
        body();
    } catch (...) {
        m_stopped = true;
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

bool FbScript::ExecuteAll(OnFailure onFailure)
{
    run([&] {
        const QStringList statements = splitStatements(text());
        m_statements = int(statements.size());
        // A transaction that cannot even start is the run's failure, not a statement's.
        m_connection.transaction().autoCommitted([&] {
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
