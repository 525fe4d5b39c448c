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
        for (const QString& statement : statements)
            executeStatement(m_finished + 1, statement);
    });
    return m_errors == 0;
}

void FbScript::executeStatement(int number, const QString& statement)
{
    FbTransaction& transaction = m_connection.transaction();
    // A transaction that cannot even start is the run's failure, not the statement's.
    transaction.start();
    const FbTransaction::RollbackUnlessCommitted guard(transaction);
    try {
        m_connection.executeImmediate(transaction, statement);
        transaction.commit();
    } catch (const Failure& failure) {
        // The event first, then the rollback, then the count.
        if (OnError)
            OnError(StatementFailure{failure, number, statement});
        transaction.rollback();
        ++m_errors;
    }
    ++m_finished;
}
