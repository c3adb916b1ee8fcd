// The module library exports its interface and nothing else: a name that appears here by accident
// (a class of the screen, a helper of the runtime compiled into it) fails this test.

#include <gtest/gtest.h>

#include <QProcess>

#include <set>
#include <string>

namespace {

std::set<std::string> ExportedNames(const QString& library) {
    QProcess nm;
    nm.start("nm", {"--dynamic", "--defined-only", "--format=posix", library});
    if (!nm.waitForFinished(30000) || nm.exitCode() != 0) return {};
    // "name type value size": a global symbol has an upper-case type, or 'u' (unique); local
    // ones (lower case), which some builds keep in the table, are not exported.
    std::set<std::string> names;
    for (const QByteArray& line : nm.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> columns = line.split(' ');
        if (columns.size() < 2 || columns[1].isEmpty()) continue;
        const char type = columns[1].front();
        if ((type >= 'A' && type <= 'Z') || type == 'u') names.insert(columns.front().toStdString());
    }
    return names;
}

TEST(ModuleExports, areTheEntryItsVariablesTheHousekeepingAndTheCInterface) {
    const std::set<std::string> expected{
        // ProdCombinado and what the module exports beside it
        "ProdCombinado", "ProdCombinadoXml", "ProdCombinadoXmlFree", "Condicao", "frmProdCombinado", "rdmProdCombinado",
        "inQtdeItens", "ReleaseCallState",
        // the loader's housekeeping
        "Initialize", "Finalize", "GetPackageInfoTable",
        // the C interface (client/tav52817.h)
        "tav52817_version", "tav52817_prod_combinado", "tav52817_free", "tav52817_last_error",
        "tav52817_last_error_code", "tav52817_error_name", "tav52817_reply_packet", "tav52817_reply_text",
        "tav52817_set_search", "tav52817_set_price_function", "tav52817_set_message_box", "tav52817_set_fiscal_reports",
        "tav52817_set_connection_string", "tav52817_set_session_preparation", "tav52817_session_execute",
        "tav52817_session_provider", "tav52817_set_translation_catalogue", "tav52817_set_parameters_file",
        "tav52817_set_log"};
    EXPECT_EQ(ExportedNames(TAV_MODULE_FILE), expected);
}

}  // namespace
