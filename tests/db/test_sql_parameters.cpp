/*
 * Checks traduzParametros, which rewrites named :name markers in SQL as numbered $N placeholders.
 * Each table case gives one SQL string. The test compares the rewritten text with the expected
 * text, and the names, upper-cased and in order of first appearance, with the expected list.
 * Markers are expected to stay as they are when they sit inside string literals, escape strings,
 * quoted identifiers, line or nested block comments or dollar-quoted bodies, or after a double
 * colon. A separate test checks that escritos keeps each name as it was first written.
 */
#include "db/sql_parameters.h"

#include <gtest/gtest.h>

using kavro::db::traduzParametros;

namespace {

// One table row; nome becomes the generated test name, so it must be unique and made of letters,
// digits and underscores only.
struct Caso {
    const char *nome;
    const char *sql;
    const char *esperado;
    // Distinct names, upper-cased, in order of first appearance; a name's index plus one is the $N
    // it becomes.
    QStringList nomes;
};

class SqlParametersTest : public ::testing::TestWithParam<Caso> {};

TEST_P(SqlParametersTest, TranslatesNamesOutsideLiteralsAndComments)
{
    const Caso &c = GetParam();
    const auto r = traduzParametros(QString::fromUtf8(c.sql));
    EXPECT_EQ(r.sql.toStdString(), c.esperado);
    EXPECT_EQ(r.nomes, c.nomes);
    // escritos and nomes run in parallel, so each written spelling, upper-cased, must equal the
    // name at the same index.
    ASSERT_EQ(r.escritos.size(), r.nomes.size());
    for (int i = 0; i < r.nomes.size(); ++i)
        EXPECT_EQ(r.escritos[i].toUpper(), r.nomes[i]);
}

TEST(SqlParameters, KeepsTheFirstSpellingOfEachName)
{
    // Numero_Caixa and NUMERO_CAIXA are one parameter, so only the first spelling is kept and two
    // entries result.
    const auto r = traduzParametros(QStringLiteral("WHERE a = :Numero_Caixa OR b = :NUMERO_CAIXA OR c = :peso"));
    EXPECT_EQ(r.escritos, QStringList({QStringLiteral("Numero_Caixa"), QStringLiteral("peso")}));
}

// In positional_kept the existing $1 stays as written and :a is numbered $1 as well, so both refer
// to the same value; in cast, ::integer after a marker is read as a cast and not as a name.
INSTANTIATE_TEST_SUITE_P(
    Casos, SqlParametersTest,
    ::testing::Values(
        Caso{"plain", "SELECT * FROM t WHERE a = :a AND b = :B", "SELECT * FROM t WHERE a = $1 AND b = $2", {"A", "B"}},
        Caso{"repeated_any_case", "WHERE a = :Id OR b = :ID", "WHERE a = $1 OR b = $1", {"ID"}},
        Caso{"numeric_name", "WHERE chave = :1", "WHERE chave = $1", {"1"}},
        Caso{"cast", "SELECT :x::integer, a::text", "SELECT $1::integer, a::text", {"X"}},
        Caso{"string", "SELECT ':a', 'it''s :b', :c", "SELECT ':a', 'it''s :b', $1", {"C"}},
        Caso{"escape_string", "SELECT E'\\' :a', :b", "SELECT E'\\' :a', $1", {"B"}},
        Caso{"quoted_identifier", "SELECT \":a\" FROM t WHERE x = :x", "SELECT \":a\" FROM t WHERE x = $1", {"X"}},
        Caso{"line_comment", "SELECT 1 -- :a\nWHERE x = :x", "SELECT 1 -- :a\nWHERE x = $1", {"X"}},
        Caso{"block_comment", "/*PRG# 7174*/ SELECT /* :a /* :b */ */ :c", "/*PRG# 7174*/ SELECT /* :a /* :b */ */ $1", {"C"}},
        Caso{"switched_off_block", "SELECT 1 /*X(R) AND a = ::a X(R)*/", "SELECT 1 /*X(R) AND a = ::a X(R)*/", {}},
        Caso{"dollar_body", "DO $$ BEGIN x := :a; END $$; SELECT :b", "DO $$ BEGIN x := :a; END $$; SELECT $1", {"B"}},
        Caso{"assignment", "x := 1", "x := 1", {}},
        Caso{"positional_kept", "SELECT $1, :a", "SELECT $1, $1", {"A"}},
        Caso{"unterminated_string", "SELECT 'abc :a", "SELECT 'abc :a", {}},
        Caso{"accented_name", "WHERE x = :descrição", "WHERE x = $1", {"DESCRIÇÃO"}}),
    [](const auto &info) { return std::string(info.param.nome); });

} // namespace
