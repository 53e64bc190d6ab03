#pragma once

#include "db/database.h"
#include "support/impressao_qt.h"

#include <gtest/gtest.h>
#include <QString>
#include <memory>

namespace kavro::test {

// Connection keywords for a database of the tests' private cluster.
db::Palavras palavras(const QString &dbname, const QString &user = QStringLiteral("postgres"),
                      const QString &password = {});

// A test suite with a database of its own, cloned from the template built from db/ (schema,
// stand-in packages and demo data) and dropped at the end of the suite.
class BancoTeste : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    static const QString &nomeBanco();
    // The superuser, for arranging fixtures.
    static db::Database &admin();
    // The demo operator "operador": the rights a station's session has.
    static db::Database &db();
    // A new connection to the suite's database.
    static std::unique_ptr<db::Database> conecta(const QString &user = QStringLiteral("operador"),
                                                 const QString &password = QStringLiteral("operador"));
};

} // namespace kavro::test
