/*
 * Cuts a script into statements in one pass over its characters. run() hands them to step(), where
 * the state tells code from comments, literals and quoted names; a semicolon can end a statement
 * in code() alone. Each statement is copied unchanged from m_start up to its semicolon, which is
 * dropped.
 */
#include "ScriptSplitter.h"
#include "platform/TextIndex.h"

namespace {
bool beginsStatement(QChar c)
{
    return c != u' ' && c != u'\t' && c != u'\r' && c != u'\n' && c != u'-' && c != u'/';
}

class Splitter {
public:
    explicit Splitter(const QString& text) : m_text(text) {}

    QStringList run()
    {
        for (m_pos = 0; m_pos < m_text.size(); ++m_pos)
            step(m_text[m_pos]);
        // Text after the last semicolon counts once something began a statement; white space and
        // comments leave m_begun false.
        if (m_begun)
            m_statements << m_text.mid(m_start);
        return m_statements;
    }

private:
    // False past the end, so looking ahead from the last character needs no check of its own.
    bool at(TextIndex pos, char16_t c) const { return pos < m_text.size() && m_text[pos] == c; }

    void step(QChar c)
    {
        switch (m_state) {
        case State::LineComment:
            if (c == u'\r' || c == u'\n')
                m_state = State::Code;
            return;
        case State::BlockComment:
            if (c == u'*' && at(m_pos + 1, u'/')) {
                m_state = State::Code;
                ++m_pos;
            }
            return;
        case State::Literal:
            // A doubled quote closes the literal and at once reopens it.
            if (c == u'\'')
                m_state = State::Code;
            return;
        case State::QuotedName:
            if (c == u'"')
                m_state = State::Code;
            return;
        case State::Code:
            code(c);
            return;
        }
    }

    void code(QChar c)
    {
        if (c == u'/' && at(m_pos + 1, u'*')) {
            m_state = State::BlockComment;
            ++m_pos;
            return;
        }
        if (c == u'-' && at(m_pos + 1, u'-')) {
            m_state = State::LineComment;
            ++m_pos;
            return;
        }
        if (c == u';' && m_begun && m_depth == 0) {
            endStatement();
            return;
        }
        if (c == u'\'')
            m_state = State::Literal;
        else if (c == u'"')
            m_state = State::QuotedName;
        else if (c == u'(')
            ++m_depth;
        else if (c == u')')
            --m_depth;
        m_begun = m_begun || beginsStatement(c);
    }

    void endStatement()
    {
        m_statements << m_text.mid(m_start, m_pos - m_start);
        TextIndex next = m_pos + 1;
        while (at(next, u' ') || at(next, u'\t'))
            ++next;
        // One line break: CR LF, CR or LF.
        if (at(next, u'\r')) {
            ++next;
            if (at(next, u'\n'))
                ++next;
        } else if (at(next, u'\n')) {
            ++next;
        }
        m_start = next;
        // run() adds one before its next step. In "A;\r\nB" the semicolon is at 1 and next becomes
        // 4, so m_pos is set to 3 and B is read next.
        m_pos = next - 1;
        m_begun = false;
    }

    enum class State { Code, Literal, QuotedName, BlockComment, LineComment };

    // A reference: the text must outlive the Splitter, as the argument of splitStatements() does.
    const QString& m_text;
    QStringList m_statements;
    State m_state = State::Code;
    TextIndex m_pos = 0;
    TextIndex m_start = 0;
    // Needs no reset between statements, since one ends only at depth 0.
    int m_depth = 0;
    bool m_begun = false;
};
} // namespace

QStringList splitStatements(const QString& script)
{
    return Splitter(script).run();
}
