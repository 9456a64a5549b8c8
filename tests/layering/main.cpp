// layering_check TABLE TREE [README]: fails on any #include of a header of TREE that its folder's
// row of TABLE does not allow, and on a README whose quoted table differs from TABLE.
#include "LayeringCheck.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (args.size() < 3 || args.size() > 4) {
        err << "usage: layering_check TABLE TREE [README]\n";
        return 2;
    }
    QFile tableFile(args[1]);
    if (!tableFile.open(QIODevice::ReadOnly | QIODevice::Text)) {
        err << args[1] << ": cannot be read\n";
        return 2;
    }
    const layering::Table table =
        layering::Table::parse(QString::fromUtf8(tableFile.readAll()), args[1]);
    QList<layering::Finding> findings = table.errors;
    if (findings.isEmpty())
        findings += layering::checkTree(table, args[2]);
    if (args.size() == 4)
        findings += layering::checkQuote(table, args[3], QStringLiteral("<!-- layering table -->"));
    for (const layering::Finding& finding : std::as_const(findings))
        err << finding.text() << '\n';
    if (!findings.isEmpty()) {
        err << findings.size() << " layering fault(s)\n";
        return 1;
    }
    out << "layering holds: " << table.rules.size() << " rows\n";
    return 0;
}
