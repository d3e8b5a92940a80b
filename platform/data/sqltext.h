#pragma once

#include <QString>
#include <QStringList>

namespace korvo {

// SQL text with its ":name" parameters replaced by "$1", "$2", ... in order of occurrence.
// Casts ("::"), quoted literals (doubled quotes, E'' escapes, dollar quotes, and so the texts
// nested inside dblink calls), quoted identifiers and comments are left untouched.
struct ScannedSql
{
    QString text;        // the text with $n placeholders
    QStringList names;   // the parameter name of each placeholder, as written (names[0] is $1)
};

ScannedSql scanParameters(const QString &sql);

// The first table named in the top-level FROM clause of a query ("supmast" for
// "select s.*, c.cname from supmast s, customer c ..."), descending into a subquery that stands
// first; empty when there is none. Schema-qualified and quoted names come back as written.
QString firstTableOfFrom(const QString &sql);

// Whether the text is the statement "commit" (any case, blanks and a trailing ";" allowed).
bool isCommitStatement(const QString &sql);

}   // namespace korvo
