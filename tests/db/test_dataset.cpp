/*
 * Exercises Dataset, which runs a parameterized SELECT, holds posted edits and later writes them
 * through given insert, update and delete statements, and DatasetModel, which shows a dataset to
 * Qt views with display formats and batched loading. Edits follow edit or insert, setValor and
 * post; applyUpdates runs the statements inside the caller's transaction, commitUpdates clears the
 * pending list after the commit, and cancelUpdates restores the rows as read. Before each test the
 * fixture resets its own table to three products.
 */
#include "db/dataset.h"
#include "db/dataset_model.h"
#include "db/query.h"
#include "db/transaction.h"
#include "support/banco_teste.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace kavro;
using namespace kavro::db;

namespace {

// A table of the tests' own, with the update statements a screen would write for it.
class DatasetBanco : public test::BancoTeste {
protected:
    static void SetUpTestSuite()
    {
        BancoTeste::SetUpTestSuite();
        admin().executa(QStringLiteral(
            "CREATE TABLE kavro.teste_produto (codigo integer PRIMARY KEY, descricao varchar(40) NOT NULL,"
            " peso numeric(12,3), validade timestamp(0), foto bytea)"));
        admin().executa(QStringLiteral("GRANT ALL ON kavro.teste_produto TO kavro_user"));
    }
    void SetUp() override
    {
        admin().executa(QStringLiteral("TRUNCATE kavro.teste_produto"));
        admin().executa(QStringLiteral(
            "INSERT INTO kavro.teste_produto VALUES (1, 'PICANHA', 1.5, '2024-02-01', NULL),"
            " (2, 'ALCATRA', 2.25, NULL, NULL), (3, 'MAMINHA', NULL, NULL, NULL)"));
    }
    // Update parameters named in uppercase take the posted field values and :OLD_ ones the values
    // as read; the default filter '%' keeps every row.
    static std::unique_ptr<Dataset> abre(const QString &filtro = QStringLiteral("%"))
    {
        auto ds = std::make_unique<Dataset>(db());
        ds->setSql(QStringLiteral("SELECT codigo, descricao, peso, validade, foto FROM kavro.teste_produto\n"
                                  "WHERE descricao LIKE :filtro\nORDER BY codigo"));
        ds->bind(QStringLiteral("filtro"), filtro);
        ds->setSqlAtualizacao({QStringLiteral("INSERT INTO kavro.teste_produto (codigo, descricao, peso, validade)"
                                              " VALUES (:CODIGO, :DESCRICAO, :PESO, :VALIDADE)"),
                               QStringLiteral("UPDATE kavro.teste_produto SET codigo = :CODIGO, descricao = :DESCRICAO,"
                                              " peso = :PESO, validade = :VALIDADE WHERE codigo = :OLD_CODIGO"),
                               QStringLiteral("DELETE FROM kavro.teste_produto WHERE codigo = :OLD_CODIGO")});
        ds->open();
        return ds;
    }
    static QStringList tabela()
    {
        // Each row reads code:description:weight with '-' for a null weight, so the first fixture
        // row is 1:PICANHA:1.500.
        Result r = Query(admin(), QStringLiteral("SELECT codigo || ':' || descricao || ':' || coalesce(peso::text, '-')"
                                                 " FROM kavro.teste_produto ORDER BY codigo"))
                       .exec();
        QStringList linhas;
        for (int i = 0; i < r.rowCount(); ++i)
            linhas << r.value(i, 0).toString();
        return linhas;
    }
};

TEST_F(DatasetBanco, OpensWithParametersAndTypedFields)
{
    // All three descriptions contain A; the field types follow the integer, varchar, numeric,
    // timestamp and bytea columns.
    auto ds = abre(QStringLiteral("%A%"));
    ASSERT_EQ(ds->rowCount(), 3);
    EXPECT_EQ(ds->linhaAtual(), 0);
    const QVector<TipoCampo> tipos{TipoCampo::Inteiro, TipoCampo::Texto, TipoCampo::Numero, TipoCampo::DataHora,
                                   TipoCampo::Bytes};
    ASSERT_EQ(ds->campos().size(), tipos.size());
    for (int c = 0; c < tipos.size(); ++c)
        EXPECT_EQ(ds->campos()[c].tipo, tipos[c]) << ds->campos()[c].nome.toStdString();
    EXPECT_EQ(ds->valor(QStringLiteral("Descricao")).toString(), QStringLiteral("PICANHA"));
    EXPECT_EQ(ds->indiceCampo(QStringLiteral("PESO")), 2);

    // The binding, matched in any case, takes effect on reopening; only MAMINHA starts with M.
    ds->bind(QStringLiteral("FILTRO"), QStringLiteral("M%"));
    ds->open();
    EXPECT_EQ(ds->rowCount(), 1);
    EXPECT_THROW(ds->setValor(QStringLiteral("descricao"), QStringLiteral("X")), DbError) << "not editing";
}

TEST_F(DatasetBanco, AppliesInsertUpdateAndDeleteInOneTransaction)
{
    auto ds = abre();
    // Worked case: ALCATRA at row 1 gets key 20, PICANHA at row 0 is removed and code 4 is
    // inserted, so the count stays 3 (3 - 1 + 1).
    ds->setLinhaAtual(1);
    ds->edit();
    ds->setValor(QStringLiteral("codigo"), 20); // the key itself changes: OLD_CODIGO finds the row
    ds->setValor(QStringLiteral("peso"), 3.0);
    ds->post();
    ds->first();
    ds->remove();
    ds->insert();
    ds->setValor(QStringLiteral("codigo"), 4);
    ds->setValor(QStringLiteral("descricao"), QStringLiteral("CUPIM 'ESPECIAL'; DROP TABLE x"));
    ds->post();
    EXPECT_TRUE(ds->temAtualizacoesPendentes());
    EXPECT_EQ(ds->rowCount(), 3);

    // commitUpdates comes after the commit, so the pending list is cleared only once the rows are
    // stored.
    Transaction t(db());
    ds->applyUpdates();
    t.commit();
    ds->commitUpdates();
    EXPECT_FALSE(ds->temAtualizacoesPendentes());
    EXPECT_EQ(tabela(), (QStringList{QStringLiteral("3:MAMINHA:-"), QStringLiteral("4:CUPIM 'ESPECIAL'; DROP TABLE x:-"),
                                     QStringLiteral("20:ALCATRA:3.000")}));
    // After the commit the posted values are the old ones of the next change.
    ds->setLinhaAtual(0);
    EXPECT_EQ(ds->valorAntigo(QStringLiteral("codigo")).toDouble(), 20);
}

TEST_F(DatasetBanco, FailedApplyKeepsThePendingRowsAndCancelRestoresThem)
{
    auto ds = abre();
    ds->edit();
    ds->setValor(QStringLiteral("descricao"), QStringLiteral("NOVA"));
    ds->post();
    // Row 2 is MAMINHA; a null description breaks NOT NULL, so the apply fails.
    ds->setLinhaAtual(2);
    ds->edit();
    ds->setValor(QStringLiteral("descricao"), QVariant()); // NOT NULL: the apply fails here
    ds->post();
    {
        // t leaves scope uncommitted and rolls back, so no change from the batch stays in the
        // table.
        Transaction t(db());
        EXPECT_THROW(ds->applyUpdates(), DbError);
    }
    EXPECT_FALSE(db().emTransacao());
    EXPECT_EQ(tabela().first(), QStringLiteral("1:PICANHA:1.500")) << "nothing half-written";
    EXPECT_TRUE(ds->temAtualizacoesPendentes());
    EXPECT_EQ(ds->valor(0, 1).toString(), QStringLiteral("NOVA")) << "the user's values stay";

    // cancelUpdates also undoes the remove made after the failure.
    ds->remove();
    ds->cancelUpdates();
    EXPECT_EQ(ds->rowCount(), 3);
    EXPECT_EQ(ds->valor(0, 1).toString(), QStringLiteral("PICANHA"));
    EXPECT_EQ(ds->valor(2, 1).toString(), QStringLiteral("MAMINHA"));
    EXPECT_FALSE(ds->temAtualizacoesPendentes());
}

TEST_F(DatasetBanco, AnUpdateThatFindsNoRowFails)
{
    auto ds = abre();
    // The row is deleted behind the dataset, so the update matches no row, which applyUpdates
    // treats as a failure.
    admin().executa(QStringLiteral("DELETE FROM kavro.teste_produto WHERE codigo = 1"));
    ds->edit();
    ds->setValor(QStringLiteral("peso"), 9.0);
    ds->post();
    Transaction t(db());
    EXPECT_THROW(ds->applyUpdates(), DbError);
}

TEST_F(DatasetBanco, InsertCancelledBeforePostLeavesNothing)
{
    auto ds = abre();
    ds->setLinhaAtual(1);
    // The new row goes after the current one and becomes current.
    ds->insert();
    EXPECT_EQ(ds->linhaAtual(), 2);
    EXPECT_EQ(ds->rowCount(), 4);
    EXPECT_FALSE(ds->temAtualizacoesPendentes()) << "not posted yet";
    ds->cancel();
    EXPECT_EQ(ds->rowCount(), 3);
    EXPECT_EQ(ds->estado(), Dataset::Estado::Navegacao);
    EXPECT_FALSE(ds->temAtualizacoesPendentes());
}

TEST_F(DatasetBanco, RegistroAlteradoFollowsTheStateAndTheTextOfTheValues)
{
    // A null pointer, a closed dataset and an empty result all count as unchanged.
    EXPECT_FALSE(RegistroAlterado(nullptr));
    Dataset fechado(db());
    EXPECT_FALSE(RegistroAlterado(&fechado));
    auto vazio = abre(QStringLiteral("nada"));
    EXPECT_FALSE(RegistroAlterado(vazio.get()));

    auto ds = abre();
    EXPECT_FALSE(RegistroAlterado(ds.get())) << "browse";
    ds->edit();
    EXPECT_FALSE(RegistroAlterado(ds.get()));
    // Values compare as text, so the string 1.5 equals the number read, while 1.25 differs.
    ds->setValor(QStringLiteral("peso"), QStringLiteral("1.5")); // same text as the number read
    EXPECT_FALSE(RegistroAlterado(ds.get()));
    ds->setValor(QStringLiteral("peso"), 1.25);
    EXPECT_TRUE(RegistroAlterado(ds.get()));
    ds->cancel();
    ds->edit();
    ds->setValor(QStringLiteral("foto"), QByteArray()); // a large object counts once written
    EXPECT_TRUE(RegistroAlterado(ds.get()));
    ds->cancel();
    ds->insert();
    // An insert with nothing set yet counts as unchanged.
    EXPECT_FALSE(RegistroAlterado(ds.get()));
    ds->setValor(QStringLiteral("descricao"), QStringLiteral(""));
    EXPECT_TRUE(RegistroAlterado(ds.get())) << "an empty text is not null";
}

TEST_F(DatasetBanco, ModelFormatsAndFollowsTheDataset)
{
    auto ds = abre();
    DatasetModel model(*ds);
    // ',0.000' groups thousands and uses a comma as the decimal sign, so 1.5 shows as 1,500.
    model.setFormato(QStringLiteral("peso"), QStringLiteral(",0.000"));
    model.setFormato(QStringLiteral("validade"), QStringLiteral("dd/mm/yyyy"));
    model.setTitulo(QStringLiteral("descricao"), QStringLiteral("Descrição"));
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), QStringLiteral("1,500"));
    EXPECT_EQ(model.data(model.index(0, 3)).toString(), QStringLiteral("01/02/2024"));
    // A null weight shows as empty text, an untitled column shows its field name, and numbers
    // align right.
    EXPECT_EQ(model.data(model.index(2, 2)).toString(), QString());
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Descrição"));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("codigo"));
    EXPECT_EQ(model.data(model.index(0, 2), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));

    // The model's row count follows inserts and cancels; once editable, setData puts the dataset
    // into Edicao.
    ds->insert();
    EXPECT_EQ(model.rowCount(), 4);
    ds->cancel();
    EXPECT_EQ(model.rowCount(), 3);
    model.setEditavel(true);
    EXPECT_TRUE(model.setData(model.index(1, 1), QStringLiteral("FRALDINHA")));
    EXPECT_EQ(ds->estado(), Dataset::Estado::Edicao);
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("FRALDINHA"));
}

TEST(FormataValor, DisplayFormats)
{
    struct Caso {
        QVariant valor;
        QString formato;
        QString esperado;
    };
    // Worked cases: 1234567.8916 rounds to three decimals grouped by dots; -0.0001 rounds to 0,000
    // with no sign; text before the pattern stays; 2.5 with no format gives 2,5; after hh both nn
    // and mm give minutes; a midnight value with no format shows only the date; null gives empty
    // text.
    const Caso casos[] = {
        {1234567.8916, QStringLiteral(",0.000"), QStringLiteral("1.234.567,892")},
        {-0.0001, QStringLiteral(",0.000"), QStringLiteral("0,000")},
        {-12.5, QStringLiteral("0.00"), QStringLiteral("-12,50")},
        {1500.0, QStringLiteral(",0"), QStringLiteral("1.500")},
        {7, QStringLiteral("Total:,0"), QStringLiteral("Total:7")},
        {2.5, QString(), QStringLiteral("2,5")},
        {QDateTime(QDate(2024, 2, 1), QTime(13, 5)), QStringLiteral("dd/mm/yyyy hh:nn"), QStringLiteral("01/02/2024 13:05")},
        {QDateTime(QDate(2024, 2, 1), QTime(13, 5)), QStringLiteral("dd/mm/yyyy hh:mm"), QStringLiteral("01/02/2024 13:05")},
        {QDateTime(QDate(2024, 2, 1), QTime(0, 0)), QString(), QStringLiteral("01/02/2024")},
        {QVariant(), QStringLiteral(",0.000"), QString()},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(formataValor(c.valor, c.formato), c.esperado) << c.formato.toStdString();
}

TEST_F(DatasetBanco, AHundredThousandRowsOpenAtOnce)
{
    Dataset ds(db());
    // Rows come from generate_series on the server, so no table is needed.
    ds.setSql(QStringLiteral("SELECT g codigo, 'PRODUTO ' || g descricao, g * 1.5 peso, localtimestamp(0) data"
                             " FROM generate_series(1, 100000) g"));
    QElapsedTimer relogio;
    relogio.start();
    ds.open();
    DatasetModel model(ds);
    // What a view reads for its first screen.
    for (int r = 0; r < 40; ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            model.data(model.index(r, c));
    const qint64 ms = relogio.elapsed();
    std::printf("100000 rows: open and first screen in %lld ms\n", static_cast<long long>(ms));
    EXPECT_EQ(ds.rowCount(), 100000);
    // The model exposes Lote rows per batch while the dataset holds them all, as row 99999 shows.
    EXPECT_EQ(model.rowCount(), DatasetModel::Lote);
    EXPECT_TRUE(model.canFetchMore({}));
    model.fetchMore({});
    // fetchMore adds exactly one batch.
    EXPECT_EQ(model.rowCount(), 2 * DatasetModel::Lote);
    ds.setLinhaAtual(99999);
    EXPECT_EQ(ds.valor(QStringLiteral("codigo")).toInt(), 100000);
    // Opening plus the first screen must stay under two seconds.
    EXPECT_LT(ms, 2000);
}

} // namespace
