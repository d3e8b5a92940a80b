#pragma once

// The rules of the report output centre that depend on nothing but their inputs: which option
// groups a report shows, the period boxes and the texts they hand over, the flag strings of the
// catalogue, the slip kind and print form of a run, the footer places and the export file name.
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace korvo {

// The levels of a catalogue row (ricode1 ... ricode4).
struct RptKey
{
    QString c;   // category "1" ... "5"
    QString g;   // group "01" ...
    QString s;   // sub-report "00" ...
    QString t;   // total kind "0" ...
    QString code() const { return c + g + s + t; }
};

// Item indexes of the radio groups that the visibility depends on.
struct RptRadios
{
    int taxgubn = 0;   // "세금계산서 구분"
    int sup = 0;       // "연결 거래명세서 양식": 0 "A4", 1 "A4 1/2"
    int sup1 = 0;      // "연결 거래명세서 출력": 0 "출력", 1 "미출력"
};

struct RptVisibility
{
    bool nameCode = false;   // rgrpNameCode
    bool taxgubn = false;    // rgrpTaxgubn
    bool taxgubn1 = false;   // rgrpTaxgubn1
    bool sup = false;        // rgrpSup
    bool sup1 = false;       // rgrpSup1
    bool gubn2 = false;      // rgrpgubn2
    bool kumk0 = false;      // rgrpKumk0
    bool item = false;       // rgrpItem
    bool adj = false;        // rgrpadj
    bool supGubn = false;    // rgrpSupGubn
    bool excel = false;      // tbtnExcel
    bool operator==(const RptVisibility &) const = default;
};

// The option groups shown for the report: by category and group, the sub-report (the statement
// copy choice of 2/01/00, the export and order of the delivery lines 2/04/01) and the radio
// choices of the tax-invoice groups ("미출력" of the linked statements hides their layout and
// copy choices).
RptVisibility rptOptionVisibility(const RptKey &key, const RptRadios &radios);

// The eight period boxes: from year, month, day, number, then the to-part likewise.
struct RptPeriod
{
    enum Box { FromY, FromM, FromD, FromNo, ToY, ToM, ToD, ToNo };
    std::array<int, 8> value{};
    std::array<bool, 8> shown{{true, true, true, true, true, true, true, true}};
};

// The start values: the server date ("yyyymmdd") at both ends, the to-day the month's last day,
// numbers 1 and 9999.
RptPeriod rptStartPeriod(const QString &serverDate);
// Days cut to their months (29 in a leap February), the to-year raised to the from-year and,
// within one year, the to-month to the from-month. Only shown boxes take part.
void pCheckPeriod(RptPeriod &period);

// The texts handed to the forms: "" for a hidden box, else the value left-padded with "0".
QString fSpinText(bool shown, int value, int width);
struct RptPeriodText
{
    QString fromYYYY, fromMM, fromDD, fromNo, toYYYY, toMM, toDD, toNo;
    QString fromKey() const { return fromYYYY + fromMM + fromDD + fromNo; }
    QString toKey() const { return toYYYY + toMM + toDD + toNo; }
};
// The numbers are always four digits, whether their boxes are shown or not.
RptPeriodText pGetPeriod(const RptPeriod &period);
// True when the from key lies after the to key (told before running).
bool rptPeriodReversed(const RptPeriodText &text);

// rifdate + ritdate: which of the eight boxes show ("1" shows); nothing for an empty text.
std::optional<std::array<bool, 8>> rptPeriodFlags(const QString &flags);
// ricselect: the buttons "창고", "거래처", "자재구분", "취급자재"; all hidden for an empty text.
std::array<bool, 4> rptFilterFlags(const QString &flags);

// The slip kind (gsPrtKind) of a sub-report of the slip groups 2/07 and 3/10; "" for others.
QString rptSlipKind(const RptKey &key);
// The print form of a run: "Q501002" for the sales tax-invoice list whose linked statements are
// off or in "A4 1/2", otherwise the catalogue's risource.
QString rptFormCode(const RptKey &key, const QString &risource, const RptVisibility &shown,
                    const RptRadios &radios);
// A window whose right a report needs: its menu entry and the caption a refusal names.
struct RptRight
{
    QString menuEntry, caption;
    bool operator==(const RptRight &) const = default;
};
// The windows a report belongs to: the master-data windows for category 1, the entry window of
// the documents for 2 and 3 (a slip print by its slip kind), the stock view for 4, and for 5 the
// sales or purchase tax-invoice window (`purchaseSide`: "세금계산서 구분" on "매입"; the
// settlement lists by their total kind, "0" purchase), with the statement window as well when
// the invoices print their linked statements.
QList<RptRight> rptRights(const RptKey &key, bool purchaseSide, bool linkedStatements);

// gsPrtCopyKind: "0" when "거래명세서 구분" is shown with "공급받는자용", else "1".
QString rptCopyKind(const RptVisibility &shown, int gubn2);

// Footer places (0 left, 1 centre, 2 right) and what each shows (0 "ISO", 1 "회사", 2 "용지").
using RptFooterItems = std::array<int, 3>;   // item shown at each place
// The boxes for the option row's position columns roposiso, roposename, ropospsize: each item
// goes to its column's place (an empty or unknown column to its own default place), so the
// three boxes always show three different items.
RptFooterItems rptFooterFromColumns(const QString &posIso, const QString &posName,
                                    const QString &posPaper);
// The place `place` now shows `item`; the place that showed it takes the item given up.
RptFooterItems rptFooterChoose(RptFooterItems items, int place, int item);
// The position column ("0", "1", "2") of an item under the boxes.
QString rptFooterColumn(const RptFooterItems &items, int item);

// Margins in millimetres are kept between 0 and 50.
int rptClampMargin(int mm);

// The to-page of "선택": never below the from-page.
int rptToPage(int fromPage, int toPage);

// The export's file name: the title, then both ends of the period as year.month.day(number).
QString rptExportName(const QString &title, const RptPeriodText &period);

// A LIKE pattern that finds the text anywhere, "%", "_" and "\" taken literally (escape "\").
QString rptLikeContains(const QString &text);

}   // namespace korvo
