#include "app/core/commproc.h"

#include "platform/os/cp949.h"

using namespace Qt::StringLiterals;

namespace korvo {

bool fIsBlank(const QString &text)
{
    for (QChar c : text) {
        if (c != u' ')
            return false;
    }
    return true;
}

bool fIsNumber(const QString &text)
{
    if (fIsBlank(text))
        return false;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

QString fRightAlign(const QString &text, int width)
{
    return text.size() >= width ? text : QString(width - text.size(), u' ') + text;
}

namespace {

QString padded(const QString &text, int length, const QString &pad, bool left)
{
    QString result = text.trimmed();
    while (!pad.isEmpty() && result.size() < length)
        left ? result.prepend(pad) : result.append(pad);
    return result;
}

}   // namespace

QString fLPad(const QString &text, int length, const QString &pad)
{
    return padded(text, length, pad, true);
}

QString fRPad(const QString &text, int length, const QString &pad)
{
    return padded(text, length, pad, false);
}

QString fDelChar(const QString &text, QChar ch)
{
    if (text.isEmpty())
        return u"0"_s;
    QString result = text;
    result.remove(ch);
    return result.trimmed();
}

QString fRemoveChars(const QString &text, const QString &chars)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        if (!chars.contains(c))
            result.append(c);
    }
    return result;
}

QString fRightStr(const QString &text, int n)
{
    if (n <= 0)
        return {};
    return text.right(n);
}

QString fCopyB(const QString &text, int index, int count)
{
    const QByteArray bytes = cp949::encode(text);
    if (count <= 0 || index > bytes.size())
        return {};
    int start = std::max(index, 1);
    int leads = 0;
    for (int i = 0; i < start - 1; ++i) {
        if (cp949::isLeadByte(bytes.at(i)))
            ++leads;
    }
    // An odd number of lead-range bytes before the start: the start lies on a second byte.
    if (leads % 2 == 1)
        --start;
    QByteArray copy = bytes.mid(start - 1, count);
    int copiedLeads = 0;
    for (char b : std::as_const(copy)) {
        if (cp949::isLeadByte(b))
            ++copiedLeads;
    }
    if (copiedLeads % 2 == 1)
        copy[copy.size() - 1] = ' ';
    return cp949::decode(copy).trimmed();
}

QStringList fSplit(const QString &text, const QString &delimiter)
{
    if (delimiter.isEmpty() || !text.contains(delimiter))
        return {text};
    // Items end at each delimiter; a text that ends with the delimiter ends with an empty item.
    return text.split(delimiter);
}

namespace {

bool readYearMonth(const QString &yyyymm, int *year, int *month)
{
    if (yyyymm.size() != 6 || !fIsNumber(yyyymm))
        return false;
    *year = yyyymm.left(4).toInt();
    *month = yyyymm.mid(4, 2).toInt();
    return *month >= 1 && *month <= 12;
}

QString yearMonth(int year, int month)
{
    return u"%1%2"_s.arg(year, 4, 10, QChar(u'0')).arg(month, 2, 10, QChar(u'0'));
}

// Reads digits only; -1 for an empty text or one with any other character.
int digitsValue(const QString &text)
{
    if (!fIsNumber(text))
        return -1;
    return text.toInt();
}

}   // namespace

QString fPrevMonth(const QString &yyyymm)
{
    int year = 0, month = 0;
    if (!readYearMonth(yyyymm, &year, &month))
        return {};
    return month == 1 ? yearMonth(year - 1, 12) : yearMonth(year, month - 1);
}

QString fNextMonth(const QString &yyyymm)
{
    int year = 0, month = 0;
    if (!readYearMonth(yyyymm, &year, &month))
        return {};
    return month == 12 ? yearMonth(year + 1, 1) : yearMonth(year, month + 1);
}

bool fIsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int fDaysInMonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && fIsLeapYear(year) ? 29 : days[month - 1];
}

int fDayClamp(int year, int month, int day)
{
    int nominal = 31;
    if (month == 4 || month == 6 || month == 9 || month == 11 || month < 1 || month > 12)
        nominal = 30;
    else if (month == 2)
        nominal = 28;
    if (day <= nominal)
        return day;
    const int real = fDaysInMonth(year, month);
    return real > 0 ? real : nominal;
}

QString fTodayYMD()
{
    return QDate::currentDate().toString(u"yyyyMMdd"_s);
}

bool fIsDate(const QString &text)
{
    QString s = text;
    s.replace(u'/', u'.').replace(u'-', u'.');
    QString y, m, d;
    if (s.contains(u'.')) {
        const QStringList parts = s.trimmed().split(u'.');
        if (parts.size() != 3)
            return false;
        y = parts.at(0), m = parts.at(1), d = parts.at(2);
    } else {
        y = s.mid(0, 4), m = s.mid(4, 2), d = s.mid(6, 2);
    }
    const int year = digitsValue(y), month = digitsValue(m), day = digitsValue(d);
    return year > 0 && QDate(year, month, day).isValid();
}

QDate fDate8ToDate(const QString &text, const QString &serverDate)
{
    auto read = [](const QString &s) {
        const int year = digitsValue(s.mid(0, 4));
        const int month = digitsValue(s.mid(4, 2));
        const int day = digitsValue(s.mid(6, 2));
        return year > 0 ? QDate(year, month, day) : QDate();
    };
    if (!text.trimmed().isEmpty()) {
        const QDate date = read(text);
        if (date.isValid())
            return date;
    }
    return read(serverDate);
}

int fHasSpecialChar(const QString &text)
{
    for (QChar c : text) {
        const bool plain =
            (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
        if (!plain)
            return 1;
    }
    return 0;
}

int fCheckPhoneNo(const QString &text)
{
    const QString s = fRemoveChars(text, u" -)."_s);
    if (s.isEmpty())
        return 4;
    if (s.count(s.at(0)) == s.size() && s.at(0) >= u'0' && s.at(0) <= u'9')
        return 1;
    if (!fIsNumber(s))
        return 2;
    if (s.size() < 7 || s.size() > 11)
        return 3;
    return 0;
}

}   // namespace korvo
