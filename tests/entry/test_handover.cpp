/*
 * Tests the hand-over of session parameters. handoverToParams turns key/value rows into CRLF
 * lines. ParamList returns the first value for a key, and toIntOr falls back when a value is not a
 * number. DBSync on TDataModule_Library reads this session's hand-over rows in order, consumes
 * them, sets the language and binds the module. The database tests use BancoTeste, which provides
 * db(), admin() and extra connections through conecta().
 */
#include "db/query.h"
#include "entry/datamodule_library.h"
#include "entry/handover.h"
#include "support/banco_teste.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace kavro;
using kavro::db::Query;

namespace {

TEST(Handover, RowsBecomeCrlfLinesWithEveryPrefixRemoved)
{
    // Every "*BDE*" is removed, not only the leading one, so "*BDE*USER*BDE* NAME" becomes "USER
    // NAME".
    EXPECT_EQ(handoverToParams({}), QString());
    EXPECT_EQ(handoverToParams({{QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("2")},
                                {QStringLiteral("*BDE*USER*BDE* NAME"), QStringLiteral("joao")}}),
              QStringLiteral("LANGUAGE=2\r\nUSER NAME=joao\r\n"));
}

TEST(Handover, FirstMatchingKeyWinsAndNumbersFallBack)
{
    const ParamList params(QStringLiteral("LANGUAGE=3\r\nLANGUAGE=2\r\nDEFAULT COMPANY=x\r\nA=b=c\r\n"));
    // The first LANGUAGE line wins, and a line is split at its first '=' only, so "A=b=c" gives
    // "b=c".
    EXPECT_EQ(params.value(QStringLiteral("LANGUAGE")), QStringLiteral("3"));
    EXPECT_EQ(params.value(QStringLiteral("A")), QStringLiteral("b=c"));
    EXPECT_EQ(params.value(QStringLiteral("PASSWORD")), QString());
    EXPECT_EQ(toIntOr(params.value(QStringLiteral("DEFAULT COMPANY")), 1), 1);
    EXPECT_EQ(toIntOr(QString(), 1), 1);
    // Surrounding blanks are ignored, while non-numeric and empty text give the fallback.
    EXPECT_EQ(toIntOr(QStringLiteral(" 7 "), 1), 7);
}

class HandoverBanco : public test::BancoTeste {
protected:
    static void escreve(db::Database &d, const QString &name, const QString &valor, int ordem)
    {
        // n_value sets the order in which DBSync reads the rows.
        Query q(d, QStringLiteral("INSERT INTO kavro.kavro_session (name, c_value, n_value) VALUES (:n, :c, :o)"));
        q.bind(QStringLiteral("n"), name).bind(QStringLiteral("c"), valor).bind(QStringLiteral("o"), ordem).exec();
    }
    static int linhas(db::Database &d)
    {
        return Query(d, QStringLiteral("SELECT count(*) FROM kavro.kavro_session")).exec().scalar().toInt();
    }
};

TEST_F(HandoverBanco, ReadsInOrderConsumesOnceAndLeavesOtherPrefixes)
{
    escreve(db(), QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3"), 2);
    escreve(db(), QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("2"), 1);
    escreve(db(), QStringLiteral("*BDE*USER*BDE* NAME"), QStringLiteral("operador"), 3);
    escreve(db(), QStringLiteral("OUTRO"), QStringLiteral("x"), 4);
    // Rows written through another connection belong to that session, as the checks below expect.
    auto outra = conecta();
    escreve(*outra, QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("1"), 0);

    TDataModule_Library dm;
    dm.DBSync(db().handle());
    // Rows come in n_value order, so LANGUAGE=2 is listed first and decides the language. "OUTRO"
    // has no prefix, so it is neither listed nor consumed.
    EXPECT_EQ(dm.Params().text(), QStringLiteral("LANGUAGE=2\r\nLANGUAGE=3\r\nUSER NAME=operador\r\n"));
    EXPECT_EQ(dm.idioma(), Idioma::Espanhol) << "the lower n_value wins";
    EXPECT_EQ(linhas(db()), 1) << "only the hand-over rows are consumed";
    EXPECT_EQ(linhas(*outra), 1) << "another session's hand-over is its own";

    dm.DBSync(db().handle());
    EXPECT_TRUE(dm.Params().lines().isEmpty()) << "a second DBSync finds the hand-over consumed";
    EXPECT_EQ(dm.idioma(), Idioma::Portugues);
    EXPECT_TRUE(dm.vinculado());
}

TEST_F(HandoverBanco, LanguageOutOfRangeOrNotANumberIsPortuguese)
{
    for (const char *valor : {"9", "x", "", "3"}) {
        // Each DBSync consumes its row, so each pass starts with only the newly written one. Only
        // "3" gives English; "9", "x" and empty give Portuguese.
        escreve(db(), QStringLiteral("*BDE*LANGUAGE"), QString::fromUtf8(valor), 1);
        TDataModule_Library dm;
        dm.DBSync(db().handle());
        EXPECT_EQ(dm.idioma(), qstrcmp(valor, "3") == 0 ? Idioma::Ingles : Idioma::Portugues) << valor;
    }
}

TEST_F(HandoverBanco, MissingHandoverTableLeavesTheModuleUnbound)
{
    // Renaming the view makes DBSync's query fail. The checks in between are EXPECTs, which do not
    // end the test, so the rename back always runs.
    Query(admin(), QStringLiteral("ALTER VIEW kavro.kavro_session RENAME TO kavro_session_fora")).exec();
    TDataModule_Library dm;
    EXPECT_THROW(dm.DBSync(db().handle()), db::DbError);
    EXPECT_FALSE(dm.vinculado());
    EXPECT_THROW(dm.Database1(), std::exception);
    Query(admin(), QStringLiteral("ALTER VIEW kavro.kavro_session_fora RENAME TO kavro_session")).exec();
}

TEST_F(HandoverBanco, SessionSetUpSetsCompanyWithFallback)
{
    // DEFAULT COMPANY falls back to 1 when it is not a number or is missing. Each session also
    // gets DateStyle "ISO, DMY".
    for (const auto &[texto, empresa] : {std::pair{"DEFAULT COMPANY=7\r\n", 7}, std::pair{"DEFAULT COMPANY=abc\r\n", 1},
                                         std::pair{"", 1}}) {
        auto sessao = conecta();
        Database1AfterConnect(*sessao, ParamList(QString::fromUtf8(texto)));
        EXPECT_EQ(Query(*sessao, QStringLiteral("SELECT kavro.pkg_kavro__get_empresa()")).exec().scalar().toInt(), empresa);
        EXPECT_EQ(Query(*sessao, QStringLiteral("SHOW DateStyle")).exec().scalar().toString(), QStringLiteral("ISO, DMY"));
    }
}

} // namespace

namespace {

TEST(Idioma, LanguageSwitchesTheTranslatedTexts)
{
    const auto texto = [] { return QCoreApplication::translate("TF_DetailGrid5", "Deseja excluir registro?"); };
    TDataModule_Library dm;
    // QCoreApplication::translate is application-wide, so setIdioma changes the texts for every
    // caller. Here 2 is Spanish, 3 English and 1 Portuguese.
    dm.setIdioma(2);
    EXPECT_EQ(texto(), QStringLiteral("Desea borrar el registro?"));
    dm.setIdioma(3);
    EXPECT_EQ(texto(), QStringLiteral("Do you delete record?"));
    dm.setIdioma(1);
    EXPECT_EQ(texto(), QStringLiteral("Deseja excluir registro?"));
}

} // namespace
