/*
 * Parses a table of folder rows, then walks a source tree and reports includes that the table does
 * not permit. Table::parse faults rows that name something not above them, and afterwards model
 * rows that reach a view. TreeCheck gathers the files and folders first, because patterns are
 * expanded over the folders found, and then resolves the includes of each file against the tree.
 * Both stages find the row of a folder through rowOf, so an exact name beats a `*` row throughout.
 * checkQuote puts a quoted table through the same parser and compares the normalised rows.
 */
#include "LayeringCheck.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <optional>

namespace layering {
namespace {

const QString kWildcard = QStringLiteral("*");
// The composition root puts the views on the screen: it stands on the view side.
const QString kRoot = QStringLiteral("main");

// An empty folder still splits into one empty part, so the list has a last element for isView to
// read.
QStringList parts(const QString& folder) {
    return folder.split(QLatin1Char('/'));
}

// The last part alone decides: `games/wheel/ui` is a view, a folder `ui/icons` is not.
bool isView(const QString& folder) {
    return folder == kRoot || parts(folder).constLast() == QLatin1String("ui");
}

// Whether a concrete folder (or a pattern's substituted form) fits a row's folder; on a fit,
// *bound receives the name the row's `*` stands for.
bool fits(const QString& rowFolder, const QString& folder, QString* bound = nullptr) {
    const QStringList rowParts = parts(rowFolder);
    const QStringList folderParts = parts(folder);
    if (rowParts.size() != folderParts.size())
        return false;
    for (qsizetype i = 0; i < rowParts.size(); ++i) {
        // The wildcard is looked for on the row's side and takes whatever part stands opposite,
        // even another `*`. With several wildcards *bound ends up with the name for the last one.
        if (rowParts[i] == kWildcard) {
            if (bound)
                *bound = folderParts[i];
        } else if (rowParts[i] != folderParts[i]) {
            return false;
        }
    }
    return true;
}

// The row a folder or a pattern belongs to: the row of that exact name, else a row with a `*`
// that fits it. Only rows before `end` count.
std::optional<qsizetype> rowOf(const QList<Rule>& rules, const QString& folder,
                               qsizetype end = -1) {
    if (end < 0)
        end = rules.size();
    for (qsizetype i = 0; i < rules.size(); ++i) {
        if (rules[i].folder == folder)
            return i < end ? std::optional<qsizetype>(i) : std::nullopt;
    }
    // Among wildcard rows the first that fits wins, so their order in the table matters.
    for (qsizetype i = 0; i < end; ++i) {
        if (rules[i].folder.contains(kWildcard) && fits(rules[i].folder, folder))
            return i;
    }
    return std::nullopt;
}

// Collapsing tabs and runs of spaces to single spaces is what lets parse() split a row on one
// space without getting empty words.
QString stripComment(const QString& line) {
    const qsizetype hash = line.indexOf(QLatin1Char('#'));
    return (hash < 0 ? line : line.left(hash)).simplified();
}

bool isSource(const QString& fileName) {
    return fileName.endsWith(QLatin1String(".h")) || fileName.endsWith(QLatin1String(".cpp")) ||
           fileName.endsWith(QLatin1String(".hpp"));
}

// The folder of a path relative to the tree: "" for a file at the top.
QString folderOf(const QString& relativePath) {
    const qsizetype slash = relativePath.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : relativePath.left(slash);
}

// The kind of delimiter is kept because a quoted path is looked up beside the including file
// first, an angle-bracket path is not.
struct Include {
    int line;
    QString path;
    bool quoted;
};

// The #include lines of a file, without those inside comments.
QList<Include> includesOf(const QString& filePath) {
    // Group 1 is the opening delimiter and group 2 the path. The anchor at the line start allows
    // only blanks before the `#`, which is how a directive behind `//` is left out.
    static const QRegularExpression directive(
        QStringLiteral(R"(^\s*#\s*include\s*(["<])([^">]+)[">])"));
    QList<Include> found;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return found;
    QTextStream in(&file);
    bool inBlockComment = false;
    int lineNumber = 0;
    while (!in.atEnd()) {
        QString line = in.readLine();
        ++lineNumber;
        if (inBlockComment) {
            const qsizetype end = line.indexOf(QLatin1String("*/"));
            if (end < 0)
                continue;
            inBlockComment = false;
            // What follows the end of the comment goes on through the tests below, so a directive
            // or a new comment there still counts.
            line = line.mid(end + 2);
        }
        const QRegularExpressionMatch match = directive.match(line);
        if (match.hasMatch()) {
            found.append({lineNumber, match.captured(2), match.captured(1) == QLatin1String("\"")});
            continue;
        }
        const qsizetype open = line.lastIndexOf(QLatin1String("/*"));
        if (open >= 0 && line.indexOf(QLatin1String("*/"), open) < 0 &&
            !line.left(open).contains(QLatin1String("//")))
            inBlockComment = true;
    }
    return found;
}

// Serves one run over one tree: files and findings pile up in the members, so a second run on the
// same object would add them again.
class TreeCheck {
public:
    TreeCheck(const Table& table, const QString& root) : m_table(table), m_root(root) {}

    QList<Finding> run() {
        collectFiles();
        // The folders come from a hash set, so these findings have no fixed order; those of the
        // files follow the sorted paths.
        for (const QString& folder : std::as_const(m_folders)) {
            if (!rowOf(m_table.rules, folder)) {
                m_findings.append({folder.isEmpty() ? QStringLiteral(".") : folder, 0,
                                   QStringLiteral("holds sources but has no row in the table")});
            }
        }
        for (const QString& file : std::as_const(m_files))
            checkFile(file);
        return m_findings;
    }

private:
    void collectFiles() {
        QDirIterator it(m_root, QDir::Files, QDirIterator::Subdirectories);
        const QDir root(m_root);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!isSource(path))
                continue;
            const QString relative = root.relativeFilePath(path);
            m_files.append(relative);
            // Only folders that hold a source directly are noted, so a folder with nothing but
            // subfolders needs no row.
            m_folders.insert(folderOf(relative));
        }
        // The directory iterator promises no order; sorting keeps the reports comparable from run
        // to run.
        std::sort(m_files.begin(), m_files.end());
    }

    // Everything the folder may include, itself among it.
    const QSet<QString>& allowed(const QString& folder) {
        // Results are kept per folder, as many files share one. The reference returned points into
        // m_allowed and a later insert may move its entries, so callers use it at once and the set
        // being built is a local.
        if (const auto it = m_allowed.constFind(folder); it != m_allowed.constEnd())
            return *it;
        QSet<QString> reach{folder};
        m_allowed.insert(folder, reach);  // the table is one-way, so no row comes back here
        if (const auto row = rowOf(m_table.rules, folder)) {
            const Rule& rule = m_table.rules[*row];
            QString bound;
            fits(rule.folder, folder, &bound);
            for (QString pattern : rule.includes) {
                if (rule.folder.contains(kWildcard))
                    pattern.replace(kWildcard, bound);
                const auto target = rowOf(m_table.rules, pattern, *row);
                if (!target)
                    continue;
                for (const QString& other : std::as_const(m_folders)) {
                    if (rowOf(m_table.rules, other) == target && fits(pattern, other))
                        reach.unite(allowed(other));
                }
            }
        }
        // Replaces the entry made on the way in, which held the folder alone.
        m_allowed.insert(folder, reach);
        return m_allowed[folder];
    }

    void checkFile(const QString& file) {
        const QString folder = folderOf(file);
        if (!rowOf(m_table.rules, folder))
            return;  // told once for the folder
        const QDir root(m_root);
        for (const Include& include : includesOf(root.filePath(file))) {
            QString target;
            // Cleaning resolves the dots, so `../app/Shell.h` included from `engine` becomes
            // `app/Shell.h` and is judged by the folder it really lands in.
            const QString beside =
                QDir::cleanPath(folder.isEmpty() ? include.path : folder + u'/' + include.path);
            // A quoted path is tried beside the file before it is tried from the root. A cleaned
            // path that still starts with `../` has left the tree and does not count as beside.
            if (include.quoted && QFileInfo::exists(root.filePath(beside)) &&
                !beside.startsWith(QLatin1String("../")))
                target = beside;
            else if (QFileInfo::exists(root.filePath(include.path)))
                target = QDir::cleanPath(include.path);
            else
                continue;  // not a header of this tree
            const QString targetFolder = folderOf(target);
            if (allowed(folder).contains(targetFolder))
                continue;
            // The row exists, since a folder without one has returned above. The message lists the
            // row's patterns as written, not the folders they expand to.
            const Rule& rule = m_table.rules[*rowOf(m_table.rules, folder)];
            const QString mayInclude = rule.includes.isEmpty()
                                           ? QStringLiteral("nothing else")
                                           : rule.includes.join(QStringLiteral(", ")) +
                                                 QStringLiteral(" and what they may include");
            m_findings.append(
                {file, include.line,
                 QStringLiteral("%1 -> %2 is not in the table (\"%3\"; %4 may include %5)")
                     .arg(show(folder), show(targetFolder), include.path, show(folder),
                          mayInclude)});
        }
    }

    static QString show(const QString& folder) {
        return folder.isEmpty() ? QStringLiteral(".") : folder;
    }

    // Held by reference, so the table has to outlive the check.
    const Table& m_table;
    QString m_root;
    QStringList m_files;
    QSet<QString> m_folders;
    QHash<QString, QSet<QString>> m_allowed;
    QList<Finding> m_findings;
};

// Follows the includes from row to row without needing a tree, so parse() can use it. Each step
// looks only above the current row, hence the start row is never part of its own reach.
QSet<qsizetype> reachOfRow(const QList<Rule>& rules, qsizetype row) {
    QSet<qsizetype> reach;
    QList<qsizetype> todo{row};
    while (!todo.isEmpty()) {
        const qsizetype current = todo.takeLast();
        for (const QString& pattern : rules[current].includes) {
            const auto target = rowOf(rules, pattern, current);
            if (target && !reach.contains(*target)) {
                reach.insert(*target);
                todo.append(*target);
            }
        }
    }
    return reach;
}

}  // namespace

QString Finding::text() const {
    return line > 0 ? QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(message)
                    : QStringLiteral("%1: %2").arg(file, message);
}

Table Table::parse(const QString& text, const QString& name) {
    Table table;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString row = stripComment(lines[i]);
        if (row.isEmpty())
            continue;
        const int lineNumber = int(i + 1);
        QStringList words = row.split(QLatin1Char(' '));
        // Braces evaluate left to right, so the folder is taken off `words` before the rest is
        // copied as the includes.
        Rule rule{words.takeFirst(), words, lineNumber};
        auto fault = [&](const QString& message) {
            table.errors.append({name, lineNumber, message});
        };
        const bool listed = std::any_of(table.rules.cbegin(), table.rules.cend(),
                                        [&](const Rule& r) { return r.folder == rule.folder; });
        if (listed)
            fault(QStringLiteral("%1 has a row already").arg(rule.folder));
        for (const QString& pattern : std::as_const(rule.includes)) {
            if (pattern == rule.folder || !rowOf(table.rules, pattern))
                fault(QStringLiteral("%1 names %2, which is not a row above it: the order must "
                                     "be one-way")
                          .arg(rule.folder, pattern));
        }
        // A faulty row is added all the same, so that later rows naming it do not raise faults of
        // their own.
        table.rules.append(rule);
    }
    // Views may reach views, so only model rows are followed, and a model gets one fault for each
    // view row it reaches, directly or through others.
    for (qsizetype i = 0; i < table.rules.size(); ++i) {
        const Rule& rule = table.rules[i];
        if (isView(rule.folder))
            continue;
        for (const qsizetype reached : reachOfRow(table.rules, i)) {
            if (isView(table.rules[reached].folder))
                table.errors.append({name, rule.line,
                                     QStringLiteral("model %1 reaches the view %2")
                                         .arg(rule.folder, table.rules[reached].folder)});
        }
    }
    return table;
}

QStringList Table::rows() const {
    QStringList rows;
    for (const Rule& rule : rules)
        rows.append((QStringList{rule.folder} + rule.includes).join(QLatin1Char(' ')));
    return rows;
}

QList<Finding> checkTree(const Table& table, const QString& root) {
    return TreeCheck(table, root).run();
}

QList<Finding> checkQuote(const Table& table, const QString& readmePath, const QString& marker) {
    QFile file(readmePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {{readmePath, 0, QStringLiteral("cannot be read")}};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // The marker has to be the whole line; text or blanks around it keep it from being found.
    const qsizetype markerLine = lines.indexOf(marker);
    if (markerLine < 0)
        return {{readmePath, 0, QStringLiteral("has no line \"%1\" before the table").arg(marker)}};
    qsizetype open = markerLine + 1;
    while (open < lines.size() && !lines[open].startsWith(QLatin1String("```")))
        ++open;
    QStringList quoted;
    qsizetype line = open + 1;
    for (; line < lines.size() && !lines[line].startsWith(QLatin1String("```")); ++line)
        quoted.append(lines[line]);
    // Catches a missing block as well as an unclosed one: without an opening fence `open` stops at
    // the end, and `line` starts beyond it.
    if (line >= lines.size())
        return {{readmePath, int(markerLine + 1),
                 QStringLiteral("has no ``` block of the table after \"%1\"").arg(marker)}};
    // Going through the parser drops comments and alignment, so only the words and the order of
    // the rows are compared.
    const QStringList quotedRows = Table::parse(quoted.join(QLatin1Char('\n')), readmePath).rows();
    if (quotedRows == table.rows())
        return {};
    return {
        {readmePath, int(open + 1),
         QStringLiteral("quotes another table than the one checked:\n  README: %1\n  table:  %2")
             .arg(quotedRows.join(QStringLiteral(" | ")),
                  table.rows().join(QStringLiteral(" | ")))}};
}

}  // namespace layering
