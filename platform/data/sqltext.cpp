/*
 * Scans SQL text by hand, without a full parser, to number its parameters, to find the table a
 * query reads first and to recognise a commit. skipLength() is the shared base: at a given
 * position it tells how much text belongs to a literal, quoted name or comment, so that colons,
 * brackets and keywords inside one are not taken for syntax. scanParameters() copies such
 * stretches through, while firstTableOfFrom() works on tokens and calls itself for the text of a
 * bracketed group.
 */
#include "platform/data/sqltext.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

bool isIdentStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Length of the quoted part, comment or dollar-quoted text that starts at i, or 0 when none
// starts there. An unterminated one runs to the end of the text.
qsizetype skipLength(const QString &s, qsizetype i)
{
    const qsizetype n = s.size();
    const QChar c = s[i];
    const QChar next = i + 1 < n ? s[i + 1] : QChar();
    if (c == u'\'' || c == u'"') {
        // E'...' allows backslash escapes; plain literals and identifiers double the quote.
        const bool escapes = c == u'\'' && i > 0 && (s[i - 1] == u'e' || s[i - 1] == u'E')
                             && (i < 2 || !isIdentChar(s[i - 2]));
        qsizetype j = i + 1;
        while (j < n) {
            // The escaped character is stepped over with its backslash, so in E'it\'s' the middle
            // quote does not end the literal. A backslash at the very end takes j past n, hence n
            // - i and not j - i after the loop.
            if (escapes && s[j] == u'\\') {
                j += 2;
                continue;
            }
            if (s[j] == c) {
                if (j + 1 < n && s[j + 1] == c) {
                    j += 2;
                    continue;
                }
                return j + 1 - i;
            }
            ++j;
        }
        return n - i;
    }
    if (c == u'-' && next == u'-') {
        const qsizetype end = s.indexOf(u'\n', i);
        return (end < 0 ? n : end) - i;
    }
    if (c == u'/' && next == u'*') {
        // Block comments nest in PostgreSQL.
        int depth = 0;
        qsizetype j = i;
        // The opening mark at i is counted by the loop itself, so depth is 1 after the first pass;
        // a comment holding one inner comment goes 1, 2, 1, 0 and ends at the last mark.
        while (j < n) {
            if (s[j] == u'/' && j + 1 < n && s[j + 1] == u'*') {
                ++depth;
                j += 2;
            } else if (s[j] == u'*' && j + 1 < n && s[j + 1] == u'/') {
                j += 2;
                if (--depth == 0)
                    return j - i;
            } else {
                ++j;
            }
        }
        return n - i;
    }
    if (c == u'$' && (i == 0 || !isIdentChar(s[i - 1]))) {
        // $tag$ ... $tag$
        qsizetype j = i + 1;
        while (j < n && (isIdentChar(s[j]) && s[j] != u'$'))
            ++j;
        // The tag may be empty ($$) but may not begin with a digit, so a placeholder such as $1 is
        // not taken for a quote. The tag keeps both its $ signs, so only the same full tag closes
        // the text.
        if (j < n && s[j] == u'$' && (j == i + 1 || isIdentStart(s[i + 1]))) {
            const QString tag = s.mid(i, j - i + 1);
            const qsizetype end = s.indexOf(tag, j + 1);
            return (end < 0 ? n : end + tag.size()) - i;
        }
    }
    return 0;
}

}   // namespace

ScannedSql scanParameters(const QString &sql)
{
    ScannedSql out;
    out.text.reserve(sql.size() + 8);
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        if (const qsizetype skip = skipLength(sql, i)) {
            out.text += QStringView(sql).mid(i, skip);
            i += skip;
            continue;
        }
        const QChar c = sql[i];
        if (c == u':') {
            // Both colons are consumed together; otherwise the second one in x::int would start a
            // parameter named int.
            if (i + 1 < n && sql[i + 1] == u':') {   // a cast
                out.text += u"::"_s;
                i += 2;
                continue;
            }
            if (i + 1 < n && isIdentStart(sql[i + 1])) {
                qsizetype j = i + 1;
                while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_'))
                    ++j;
                // Each occurrence gets its own number, repeated names included: ":a + :b + :a"
                // becomes "$1 + $2 + $3" with the names a, b, a.
                out.names.append(sql.mid(i + 1, j - i - 1));
                out.text += u'$' + QString::number(out.names.size());
                i = j;
                continue;
            }
        }
        out.text += c;
        ++i;
    }
    return out;
}

namespace {

// Splits the text into top-level tokens: words, quoted names, "(" ... ")" groups and single
// characters; literals and comments are dropped.
struct Token
{
    QString text;
    bool group = false;   // a parenthesised part; text holds what is inside
};

QList<Token> topLevelTokens(const QString &s)
{
    QList<Token> tokens;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // Must come before the general skip, which matches a double quote too and would lose the
        // name.
        if (c == u'"') {
            const qsizetype len = skipLength(s, i);
            tokens.append({s.mid(i, len)});
            i += len;
            continue;
        }
        if (const qsizetype skip = skipLength(s, i)) {
            i += skip;
            tokens.append({u"''"_s});   // stands for a literal
            continue;
        }
        if (c == u'(') {
            int depth = 0;
            qsizetype j = i;
            while (j < n) {
                // Brackets inside literals and comments do not count, so in (')') the group ends
                // at the last bracket. An unclosed group takes the rest of the text.
                if (const qsizetype skip = skipLength(s, j)) {
                    j += skip;
                    continue;
                }
                if (s[j] == u'(')
                    ++depth;
                else if (s[j] == u')' && --depth == 0)
                    break;
                ++j;
            }
            tokens.append({s.mid(i + 1, j - i - 1), true});
            i = j + 1;
            continue;
        }
        if (isIdentChar(c)) {
            qsizetype j = i;
            while (j < n && isIdentChar(s[j]))
                ++j;
            tokens.append({s.mid(i, j - i)});
            i = j;
            continue;
        }
        tokens.append({QString(c)});
        ++i;
    }
    return tokens;
}

}   // namespace

QString firstTableOfFrom(const QString &sql)
{
    const QList<Token> tokens = topLevelTokens(sql);
    for (qsizetype k = 0; k < tokens.size(); ++k) {
        // A from inside brackets is hidden in its group token, so "select extract(year from d)
        // from t" matches at the second from and gives t.
        if (tokens[k].group || tokens[k].text.compare(u"from"_s, Qt::CaseInsensitive) != 0)
            continue;
        qsizetype t = k + 1;
        while (t < tokens.size() && !tokens[t].group
               && (tokens[t].text.compare(u"only"_s, Qt::CaseInsensitive) == 0
                   || tokens[t].text.compare(u"lateral"_s, Qt::CaseInsensitive) == 0))
            ++t;
        if (t >= tokens.size())
            return {};
        if (tokens[t].group)
            return firstTableOfFrom(tokens[t].text);
        QString name = tokens[t].text;
        // schema.table
        while (t + 2 < tokens.size() && tokens[t + 1].text == u"."_s && !tokens[t + 2].group) {
            name += u'.' + tokens[t + 2].text;
            t += 2;
        }
        return name;
    }
    // "with x as (...) select ..." or a bracketed query: look inside the first group.
    for (const Token &tok : tokens) {
        // Reached only when no from stands at this level, as in "(select * from a) union (select *
        // from b)", which gives a.
        if (tok.group)
            return firstTableOfFrom(tok.text);
    }
    return {};
}

bool isCommitStatement(const QString &sql)
{
    QString s = sql.trimmed();
    while (s.endsWith(u';'))
        s.chop(1);
    return s.trimmed().compare(u"commit"_s, Qt::CaseInsensitive) == 0;
}

}   // namespace korvo
