#pragma once

#include <QStringList>
#include <functional>

class FbConnection;
class Failure;

// What the error event tells of a failing statement.
struct StatementFailure {
    const Failure& failure;
    int number;        // counted from 1, in text order
    QString statement; // as sent
};

// Runs a script of SQL statements in the connection's running transaction,
// which decides what is committed (without one, in an auto-commit transaction
// of its own): one at a time, or all together first (see Sending). A failing statement is undone by the engine, fires
// OnError and is counted, and the run goes on unless the failure left the
// transaction unable to go on. Every run is framed by BeforeExecute and
// AfterExecute, the latter also when the run ends by a failure. Used on its
// connection's thread only.
class FbScript {
public:
    FbScript(FbConnection& connection, QStringList sql) : SQL(std::move(sql)), m_connection(connection) {}

    const QStringList SQL;    // the script's lines
    QString text() const;     // the lines joined by CR LF, none after the last

    std::function<void()> BeforeExecute;
    std::function<void(const StatementFailure&)> OnError;
    std::function<void()> AfterExecute;

    // Divides the script into statements without sending anything.
    bool ValidateAll();
    // What the run does after a failing statement: goes on with the next one,
    // or stops there, where no later statement's work could be kept anyway.
    enum class OnFailure { GoOn, Stop };
    // How the statements reach the engine: one by one, a round trip each; or
    // first all in one block that the engine runs in order, in one round trip,
    // and one by one only where the block fails (the engine has undone all of
    // its work then), so that each failure is still told with its own
    // statement. Together is for scripts of inserts, updates and deletes only,
    // which a block can hold.
    enum class Sending { OneByOne, TogetherFirst };
    // Executes every statement; true when none failed. Raises only for failures
    // outside the statements (such as AfterExecute's), and for those that end
    // the transaction: where such a failure ends the block, no statement is
    // told (finishedCount() is then 0, and stoppedTogether() true).
    bool ExecuteAll(OnFailure onFailure = OnFailure::GoOn, Sending sending = Sending::OneByOne);

    int TotalErrors() const { return m_errors; }
    int statementCount() const { return m_statements; }
    // Statements that ran to their end, succeeding or failing: fewer than
    // statementCount() when a failure outside the statements stopped the run,
    // or a failing statement one that stops at it.
    int finishedCount() const { return m_finished; }
    // Whether it stopped inside the block of all statements sent together:
    // any of them may have been running.
    bool stoppedTogether() const { return m_stoppedTogether; }

private:
    template <typename Body>
    void run(Body&& body);
    bool executeStatement(int number, const QString& statement); // true when it succeeded
    bool executeTogether(const QStringList& statements);          // true when the block succeeded
    bool stillAlive(const Failure& failure); // whether the transaction lives on after it

    FbConnection& m_connection;
    int m_errors = 0;
    int m_statements = 0;
    int m_finished = 0;
    bool m_stoppedTogether = false;
};
