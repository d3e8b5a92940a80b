/*
 * Checks two kinds of registration number, writes amounts in Korean words and converts dates to
 * and from text. Input that does not fit is answered with false or an empty value. Both number
 * checks test length and characters before digit() reads a position, since digit() itself tests
 * nothing.
 */
#include "app/core/numcheck.h"

#include "app/core/commproc.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

int digit(const QString &text, int position)   // 1-based
{
    return text.at(position - 1).unicode() - u'0';
}

}   // namespace

bool fBizNoCheck(const QString &text)
{
    if (text.size() != 10 || !fIsNumber(text))
        return false;
    static const int weights[9] = {1, 3, 7, 1, 3, 7, 1, 3, 5};
    int sum = 0;
    for (int i = 1; i <= 9; ++i)
        sum += weights[i - 1] * digit(text, i);
    // Integer division keeps the tens digit of five times the ninth digit. For "1234567891" the
    // weighted sum is 165, plus 45 / 10 = 4 makes 169, and 10 - 9 = 1 matches the last digit.
    sum += 5 * digit(text, 9) / 10;
    // The outer % 10 turns a 10 into 0 when the sum ends in 0.
    return digit(text, 10) == (10 - sum % 10) % 10;
}

bool fJuminNoCheck(const QString &text)
{
    if (text.size() != 14)
        return false;
    for (int i = 1; i <= 14; ++i) {
        if (i != 7 && !(text.at(i - 1) >= u'0' && text.at(i - 1) <= u'9'))
            return false;
    }
    static const int weights[12] = {2, 3, 4, 5, 6, 7, 8, 9, 2, 3, 4, 5};
    static const int positions[12] = {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13};
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += weights[i] * digit(text, positions[i]);
    // "000000-1000003" sums to 8, so 11 - 8 = 3 matches; remainders 0 and 1 give 11 and 10, which
    // become 1 and 0.
    const int check = (11 - sum % 11) % 10;
    if (check != digit(text, 14))
        return false;
    const int century = digit(text, 8);
    return century >= 1 && century <= 4;
}

QString fNumToHangul(const Decimal &amount)
{
    if (amount.isNull() || amount.truncate(0) != amount)
        return {};
    const QString text = amount.truncate(0).toText();
    // Twelve is the length of places, so this bound keeps places.at() in range; a minus sign
    // counts towards it.
    if (text.size() > 12 || text.contains(u'.'))
        return {};
    static const QString places = u"원십백천만십백천억십백천"_s;   // read from the units up
    static const QString syllables = u"일이삼사오육칠팔구"_s;
    const int n = int(text.size());
    const bool negative = text.startsWith(u'-');
    const int digits = negative ? n - 1 : n;
    // The group of 만 (positions 5 to 8 from the right) is all zero in a number beyond 억.
    bool manGroupZero = true;
    for (int pos = 5; pos <= 8 && pos <= digits; ++pos) {
        if (text.at(n - pos) != u'0')
            manGroupZero = false;
    }
    QString words;
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        const int pos = n - i;   // 1 for the units
        if (c == u'-') {
            words += c;
            continue;
        }
        const QChar place = places.at(pos - 1);
        // A zero is silent except where its place closes a group: 100000 gives "일십만원", while
        // 100000000 gives "일억원" without 만.
        if (c != u'0') {
            words += syllables.at(c.unicode() - u'1');
            words += place;
        } else if (pos == 1 || pos == 9 || (pos == 5 && !(digits > 8 && manGroupZero))) {
            words += place;
        }
    }
    return words;
}

QDate fDate8Check(const QString &text)
{
    if (text.size() < 8 || !fIsNumber(text))
        return {};
    const int year = text.left(4).toInt();
    const int month = text.mid(4, 2).toInt();
    const int day = text.mid(6, 2).toInt();
    // The month is tested before fDaysInMonth is called with it. Digits after the eighth have no
    // effect on the date.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > fDaysInMonth(year, month))
        return {};
    return QDate(year, month, day);
}

QString fDateToStr8(const QDate &date)
{
    if (!date.isValid())
        return {};
    return u"%1%2%3"_s.arg(date.year(), 4, 10, QChar(u'0'))
        .arg(date.month(), 2, 10, QChar(u'0'))
        .arg(date.day(), 2, 10, QChar(u'0'));
}

QString fReplaceChar(const QString &text, QChar ch, const QString &replacement)
{
    // QString::replace changes the string it is called on, so it works on a copy.
    QString result = text;
    return result.replace(ch, replacement);
}

}   // namespace korvo
