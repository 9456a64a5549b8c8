#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Checks every #include of a project header in a source tree against a table of layers.
//
// The table has one row per folder: the folder, then the folders it may include directly. What a
// folder may include is closed over the rows: a folder may include the folders it names and all
// that those may include. A row may name only folders of rows above it, so the table is a one-way
// order by construction. A `*` stands for one folder name: in a row whose folder has a `*`, a `*`
// on the right means the same name (a game's views reach its own game only); elsewhere it means
// every folder it matches. A folder whose last part is `ui` is a view; a model row may not reach
// one. '#' starts a comment.
namespace layering {

struct Finding {
    QString file;  // relative to the tree
    int line = 0;  // 0 for a finding about the table or a folder
    QString message;

    QString text() const;
};

struct Rule {
    QString folder;
    QStringList includes;
    int line = 0;
};

struct Table {
    QList<Rule> rules;
    QList<Finding> errors;  // faults of the table itself

    static Table parse(const QString& text, const QString& name);
    // The rows with their words separated by single spaces, comments left out.
    QStringList rows() const;
};

// Checks the tree under root against the table: every folder holding sources has a row, and every
// include that names a file of the tree stays within what its folder may include.
QList<Finding> checkTree(const Table& table, const QString& root);

// The README quotes the table: the rows of its first ```text block after the marker line must be
// the table's rows.
QList<Finding> checkQuote(const Table& table, const QString& readmePath, const QString& marker);

}  // namespace layering
