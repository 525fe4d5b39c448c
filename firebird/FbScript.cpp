#include "FbScript.h"

#include "FbConnection.h"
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

bool FbScript::ExecuteAll()
{
    run([&] {
        const QStringList statements = splitStatements(text());
        m_statements = int(statements.size());
        // A transaction that cannot even start is the run's failure, not a statement's.
        m_connection.transaction().autoCommitted([&] {
            for (const QString& statement : statements)
                executeStatement(m_finished + 1, statement);
        });
    });
    return m_errors == 0;
}

void FbScript::executeStatement(int number, const QString& statement)
{
    FbTransaction& transaction = m_connection.transaction();
    bool failed = false;
    try {
        m_connection.executeImmediate(transaction, statement);
    } catch (const Failure& failure) {
        // The engine has undone the statement's work; the event first, then the count.
        if (OnError)
            OnError(StatementFailure{failure, number, statement});
        ++m_errors;
        failed = true;
    }
    ++m_finished;
    // A failure that took the connection with it stops the run: no later statement could run.
    if (failed)
        transaction.checkAlive();
}
