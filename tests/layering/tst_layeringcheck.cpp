// The layering check on small trees of its own: what it lets through, what it catches, and that it
// names the file, the line and the pair.
#include "LayeringCheck.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using layering::Finding;
using layering::Table;

namespace {

const char* const kTable = R"(# a small tree's layers
base
net           base
engine        net
games         engine
games/*       games
app           games/*
ui            base
games/ui      games ui
games/*/ui    games/* games/ui
main          app games/*/ui
)";

// Files as "path=contents" pairs; every folder of a base tree holds one clean header.
using Files = QList<QPair<QString, QString>>;

// The tree has to be populated because an include counts only if its target exists, and a pattern
// reaches only folders that hold sources. `<QObject>` and `zint.h` name nothing in the tree and
// must be passed over, while `Wheel.h` is found beside its source.
Files baseTree() {
    return {
        {QStringLiteral("base/Points.h"), QStringLiteral("#pragma once\n")},
        {QStringLiteral("net/Client.h"), QStringLiteral("#include \"base/Points.h\"\n")},
        {QStringLiteral("engine/Round.h"),
         QStringLiteral("#include \"net/Client.h\"\n#include <QObject>\n#include \"zint.h\"\n")},
        {QStringLiteral("games/Shared.h"), QStringLiteral("#include \"engine/Round.h\"\n")},
        {QStringLiteral("games/wheel/Wheel.h"), QStringLiteral("#include \"games/Shared.h\"\n")},
        {QStringLiteral("games/wheel/Wheel.cpp"),
         QStringLiteral("#include \"Wheel.h\"\n#include \"base/Points.h\"\n")},
        {QStringLiteral("games/reel/Reel.h"), QStringLiteral("#include \"games/Shared.h\"\n")},
        {QStringLiteral("app/Shell.h"),
         QStringLiteral("#include \"games/wheel/Wheel.h\"\n#include \"games/reel/Reel.h\"\n")},
        {QStringLiteral("ui/Button.h"), QStringLiteral("#include \"base/Points.h\"\n")},
        {QStringLiteral("games/ui/Board.h"),
         QStringLiteral("#include \"ui/Button.h\"\n#include \"games/Shared.h\"\n")},
        {QStringLiteral("games/wheel/ui/WheelView.h"),
         QStringLiteral("#include \"games/wheel/Wheel.h\"\n#include \"games/ui/Board.h\"\n")},
        {QStringLiteral("games/reel/ui/ReelView.h"),
         QStringLiteral("#include \"games/reel/Reel.h\"\n")},
        {QStringLiteral("main/main.cpp"), QStringLiteral("#include \"app/Shell.h\"\n#include "
                                                         "\"games/wheel/ui/WheelView.h\"\n")},
    };
}

// A failed QVERIFY leaves only this helper, not the test that called it, so a caller that must not
// go on has to ask QTest whether the test has failed.
void write(const QString& root, const Files& files) {
    for (const auto& [path, contents] : files) {
        const QString full = root + u'/' + path;
        QVERIFY(QDir().mkpath(QFileInfo(full).path()));
        // The file is closed at the end of each pass, which puts the contents on disk before the
        // check reads them. Truncating lets a test write the same path again.
        QFile file(full);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents.toUtf8());
    }
}

// Comparing the printed form covers file, line and message in one go.
QStringList texts(const QList<Finding>& findings) {
    QStringList out;
    for (const Finding& finding : findings)
        out.append(finding.text());
    return out;
}

}  // namespace

// QTest calls each slot as a test, and runs one that has a `_data` partner once for every row the
// partner adds.
class TestLayeringCheck : public QObject {
    Q_OBJECT

private slots:
    void tableOfThisTreeIsOneWay() {
        const Table table = Table::parse(QString::fromUtf8(kTable), QStringLiteral("t"));
        QVERIFY2(table.errors.isEmpty(), qPrintable(texts(table.errors).join(u'\n')));
        // The first row being `base` shows that the comment line was dropped, and the next that
        // the padding between words was collapsed.
        QCOMPARE(table.rows().first(), QStringLiteral("base"));
        QCOMPARE(table.rows().at(1), QStringLiteral("net base"));
    }

    // Each row adds one file to the base tree and gives the start of the single finding it must
    // cause. As only the start is compared, most rows stop before the list of permitted folders.
    void includes_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("contents");
        QTest::addColumn<QString>("expected");  // empty: nothing found

        const auto row = [](const char* name, const char* file, const char* contents,
                            const char* expected) {
            QTest::newRow(name) << QString::fromUtf8(file) << QString::fromUtf8(contents)
                                << QString::fromUtf8(expected);
        };
        // `Points.h` has no folder and resolves beside the file, to `base` itself, which a folder
        // may include even when its row names nothing.
        row("the clean tree", "base/More.h", "#include \"Points.h\"\n", "");
        row("downward through two rows", "games/wheel/Spin.h", "#include \"net/Client.h\"\n", "");
        row("upward", "engine/Purchase.cpp",
            "#include \"engine/Round.h\"\n\n#include \"app/Shell.h\"\n",
            "engine/Purchase.cpp:3: engine -> app is not in the table (\"app/Shell.h\"; engine may "
            "include net and what they may include)");
        row("the bottom includes anything", "base/Bad.h", "#include \"net/Client.h\"\n",
            "base/Bad.h:1: base -> net is not in the table (\"net/Client.h\"; base may include "
            "nothing else)");
        row("a model includes a view", "games/Shared2.h", "#include \"games/ui/Board.h\"\n",
            "games/Shared2.h:1: games -> games/ui is not in the table");
        row("a game includes another", "games/wheel/Cross.h", "#include \"games/reel/Reel.h\"\n",
            "games/wheel/Cross.h:1: games/wheel -> games/reel is not in the table");
        row("a game's view includes another game", "games/wheel/ui/Cross.h",
            "#include \"games/reel/Reel.h\"\n",
            "games/wheel/ui/Cross.h:1: games/wheel/ui -> games/reel is not in the table");
        row("a game's view includes another's view", "games/wheel/ui/Cross.h",
            "#include \"games/reel/ui/ReelView.h\"\n",
            "games/wheel/ui/Cross.h:1: games/wheel/ui -> games/reel/ui is not in the table");
        row("the shared games include one game", "games/Knows.h",
            "#include \"games/wheel/Wheel.h\"\n",
            "games/Knows.h:1: games -> games/wheel is not in the table");
        // The path is judged as `app/Shell.h` after cleaning, while the message quotes it as
        // written.
        row("a relative path out of the folder", "engine/Sneak.h", "#include \"../app/Shell.h\"\n",
            "engine/Sneak.h:1: engine -> app is not in the table (\"../app/Shell.h\"");
        // Angle brackets do not exempt a header: if the path exists from the root of the tree, it
        // is checked.
        row("angle brackets", "net/Angle.h", "#include <engine/Round.h>\n",
            "net/Angle.h:1: net -> engine is not in the table");
        row("spaces in the directive", "net/Spaced.h", "  #  include   \"engine/Round.h\"\n",
            "net/Spaced.h:1: net -> engine is not in the table");
        // Three ways of being commented out: behind `//`, on the line that opens a block, and on a
        // line of its own inside the block.
        row("commented out", "net/Comments.h",
            "// #include \"engine/Round.h\"\n/* #include \"engine/Round.h\"\n"
            "#include \"engine/Round.h\"\n*/\n",
            "");
        // Files in a folder without a row are not checked further, so the finding about the folder
        // is the only one.
        row("a folder the table does not know", "tools/Tool.h", "#include \"base/Points.h\"\n",
            "tools: holds sources but has no row in the table");
        row("a file at the top", "Loose.h", "#pragma once\n",
            ".: holds sources but has no row in the table");
    }

    void includes() {
        QFETCH(QString, file);
        QFETCH(QString, contents);
        QFETCH(QString, expected);
        QTemporaryDir tree;
        QVERIFY(tree.isValid());
        Files files = baseTree();
        files.append({file, contents});
        write(tree.path(), files);
        // write() may have failed in its own frame; going on would check an incomplete tree and
        // report a misleading result.
        if (QTest::currentTestFailed())
            return;

        const Table table = Table::parse(QString::fromUtf8(kTable), QStringLiteral("t"));
        const QStringList found = texts(layering::checkTree(table, tree.path()));
        if (expected.isEmpty()) {
            QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
        } else {
            // Exactly one finding also proves that the files of the base tree raise none of their
            // own.
            QCOMPARE(found.size(), 1);
            QVERIFY2(found.first().startsWith(expected), qPrintable(found.first()));
        }
    }

    void faultyTables_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("expected");
        // Only the first row is at fault: when `base` is read `net` has no row yet, whereas `net`
        // may name `base` above it.
        QTest::newRow("a cycle") << QStringLiteral("base net\nnet base\n")
                                 << QStringLiteral(
                                        "t:1: base names net, which is not a row above "
                                        "it: the order must be one-way");
        QTest::newRow("itself") << QStringLiteral("base base\n")
                                << QStringLiteral("t:1: base names base");
        QTest::newRow("twice") << QStringLiteral("base\nnet base\nnet\n")
                               << QStringLiteral("t:3: net has a row already");
        // `engine/ui` may reach `ui`, being a view itself. `engine` is faulted for both views, and
        // the expected text picks out the nearer one.
        QTest::newRow("a model reaches a view")
            << QStringLiteral("base\nui base\nengine/ui ui\nengine engine/ui\n")
            << QStringLiteral("t:4: model engine reaches the view engine/ui");
        QTest::newRow("through a model below")
            << QStringLiteral("base\nui base\nnet ui\nengine net\n")
            << QStringLiteral("t:3: model net reaches the view ui");
    }

    void faultyTables() {
        QFETCH(QString, table);
        QFETCH(QString, expected);
        const QStringList errors = texts(Table::parse(table, QStringLiteral("t")).errors);
        QVERIFY2(!errors.isEmpty(), "the faulty table passed");
        // Searched in the joined text because a table may yield more faults than the one expected.
        QVERIFY2(errors.join(u'\n').contains(expected), qPrintable(errors.join(u'\n')));
    }

    void readmeQuotesTheTable() {
        QTemporaryDir dir;
        const QString readme = dir.filePath(QStringLiteral("README.md"));
        const Table table = Table::parse(QString::fromUtf8(kTable), QStringLiteral("t"));
        const QString marker = QStringLiteral("<!-- layering table -->");
        // Writes the README anew around the given block and returns what the check finds in it.
        const auto readmeWith = [&](const QString& block) {
            write(dir.path(),
                  {{QStringLiteral("README.md"), QStringLiteral("# Layout\n\n") + marker +
                                                     QStringLiteral("\n```text\n") + block +
                                                     QStringLiteral("```\n\nMore.\n")}});
            return texts(layering::checkQuote(table, readme, marker));
        };
        QCOMPARE(readmeWith(QString::fromUtf8(kTable)), QStringList());
        // The same rows, aligned otherwise and without the comment, still quote it.
        QString realigned = QString::fromUtf8(kTable).section(u'\n', 1);
        // Tabs replace the runs of spaces; they count as whitespace to the parser, so the rows
        // come out equal.
        realigned.replace(QRegularExpression(QStringLiteral(" +")), QStringLiteral("\t"));
        QCOMPARE(readmeWith(realigned), QStringList());
        // The changed row names `app`, which stands below it, yet one finding is expected: the
        // quote is compared row by row and its own table faults are not reported.
        const QStringList stale = readmeWith(QString::fromUtf8(kTable).replace(
            QStringLiteral("engine        net"), QStringLiteral("engine        net app")));
        QCOMPARE(stale.size(), 1);
        QVERIFY2(stale.first().contains(QStringLiteral("quotes another table")),
                 qPrintable(stale.first()));
    }
};

// The tests need files and text but no window, so the main without a GUI is enough.
QTEST_GUILESS_MAIN(TestLayeringCheck)
#include "tst_layeringcheck.moc"
