/*
 * Feeds whole scripts to splitStatements and compares the list it returns, one table row per rule.
 * Semicolons inside literals, quoted names, parentheses and comments must not divide, and a rest
 * of white space or comments alone must yield no statement. GoogleTest makes a separate test of
 * each row.
 */
#include "firebird/ScriptSplitter.h"

#include <gtest/gtest.h>

namespace {
struct SplitCase {
    const char* name;
    QString script;
    QStringList statements;
};

class SplitCases : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCases, DividesAtSemicolonsInCodeOnly)
{
    EXPECT_EQ(splitStatements(GetParam().script), GetParam().statements);
}

// Of the breaks after a semicolon one is dropped, CR LF counting as one: "A;\r\n\r\nB;" gives "A"
// and "\r\nB".
INSTANTIATE_TEST_SUITE_P(
    Rules, SplitCases,
    ::testing::Values(
        SplitCase{"two_lines", "A;\r\nB;", {"A", "B"}},
        SplitCase{"doubled_quote_keeps_literal", "X 'it''s; (fine' ;\r\nY;", {"X 'it''s; (fine' ", "Y"}},
        SplitCase{"semicolon_in_parentheses", "P (a;b);Q;", {"P (a;b)", "Q"}},
        SplitCase{"parenthesis_in_literal", "I ('(<'); J;", {"I ('(<')", "J"}},
        SplitCase{"quoted_name", "S \"a;'b\"; T;", {"S \"a;'b\"", "T"}},
        SplitCase{"block_comment_leads", "/* a; 'b */\r\n\r\nD;", {"/* a; 'b */\r\n\r\nD"}},
        SplitCase{"line_comment", "-- a;b\nC;", {"-- a;b\nC"}},
        SplitCase{"missing_last_semicolon", "A;\r\nB", {"A", "B"}},
        SplitCase{"white_space_alone", " \r\n\t ", {}},
        SplitCase{"trailing_white_space", "A; \t\r\n\r\n  ", {"A"}},
        SplitCase{"only_one_line_break_skipped", "A;\r\n\r\nB;", {"A", "\r\nB"}},
        SplitCase{"comment_alone_is_no_statement", "A;\n/* x */", {"A"}},
        SplitCase{"lf_and_cr_breaks", "A;\nB;\rC;", {"A", "B", "C"}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });
} // namespace
