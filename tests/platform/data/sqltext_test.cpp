/*
 * Checks three helpers that read SQL as text, without a database. Each test runs literal
 * statements through one helper and compares the result with a literal answer. scanParameters()
 * turns :name into $1, $2 and so on and lists the names in the same order, firstTableOfFrom()
 * picks a table name, and isCommitStatement() recognises a lone commit.
 */
#include "platform/data/sqltext.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// A name used twice gets two placeholders and is listed twice, so position n in names belongs to
// $n. Colons in casts, array slices, quoted text, dollar quotes and comments stay as they are;
// block comments may nest.
TEST(SqlText, ParametersBecomePlaceholdersInOrder)
{
    const struct
    {
        QString in, out;
        QStringList names;
    } cases[] = {
        {u"select * from t where a = :p_mid and b = :p_day"_s,
         u"select * from t where a = $1 and b = $2"_s,
         {u"p_mid"_s, u"p_day"_s}},
        {u"select 0::numeric odqty, :x::int"_s, u"select 0::numeric odqty, $1::int"_s, {u"x"_s}},
        {u"select ':no' , 'it''s :no', :yes"_s, u"select ':no' , 'it''s :no', $1"_s, {u"yes"_s}},
        {u"select \":quoted\" from t where a=:a"_s,
         u"select \":quoted\" from t where a=$1"_s,
         {u"a"_s}},
        {u"select 1 -- :c\n, :d /* :e /* :f */ */"_s,
         u"select 1 -- :c\n, $1 /* :e /* :f */ */"_s,
         {u"d"_s}},
        {u"select E'\\' :g', :h"_s, u"select E'\\' :g', $1"_s, {u"h"_s}},
        {u"select $$ :i $$, $q$ :j $q$, :k"_s, u"select $$ :i $$, $q$ :j $q$, $1"_s, {u"k"_s}},
        {u"select a[1:2], :m"_s, u"select a[1:2], $1"_s, {u"m"_s}},
        {u"select :a, :a"_s, u"select $1, $2"_s, {u"a"_s, u"a"_s}},
        // dblink text with a text nested in it: nothing inside is a parameter
        {u"select * from dblink(korvo_link(:addr), 'select x from t where k = ''a:b'' and y = :z') as r(x text)"_s,
         u"select * from dblink(korvo_link($1), 'select x from t where k = ''a:b'' and y = :z') as r(x text)"_s,
         {u"addr"_s}},
        {u"select '주소:이름', :한글"_s, u"select '주소:이름', $1"_s, {u"한글"_s}},
    };
    for (const auto &c : cases) {
        const korvo::ScannedSql s = korvo::scanParameters(c.in);
        EXPECT_EQ(s.text, c.out) << qPrintable(c.in);
        EXPECT_EQ(s.names, c.names) << qPrintable(c.in);
    }
}

// A from inside brackets ahead of the main clause is passed over, as in extract(year from d). When
// the clause itself opens with a subquery, the search goes into it and finds meitem. No from gives
// an empty name.
TEST(SqlText, FirstTableOfTheFromClause)
{
    const struct
    {
        QString sql, table;
    } cases[] = {
        {u"select s.*, c.ccode from  supmast s, customer c where c.x = s.y"_s, u"supmast"_s},
        {u"select d.*, s.stname from supdetail d join meitem s on s.a = d.a"_s, u"supdetail"_s},
        {u"SELECT * FROM public.item WHERE a = 1"_s, u"public.item"_s},
        {u"select * from ( select member_mid from meitem where x = 'from y') a order by 1"_s,
         u"meitem"_s},
        {u"select (select max(a) from other) m, b from main_t"_s, u"main_t"_s},
        {u"select extract(year from d) from dated"_s, u"dated"_s},
        {u"select 1"_s, QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(korvo::firstTableOfFrom(c.sql), c.table) << qPrintable(c.sql);
}

TEST(SqlText, CommitStatement)
{
    EXPECT_TRUE(korvo::isCommitStatement(u"commit"_s));
    EXPECT_TRUE(korvo::isCommitStatement(u"  COMMIT ; "_s));
    EXPECT_FALSE(korvo::isCommitStatement(u"commit; select 1"_s));
    EXPECT_FALSE(korvo::isCommitStatement(u"select 'commit'"_s));
}
