// The request window's pure rules: its lock, the recipient labels and lists, what a send does
// before it asks, the deliveries of a send and the recipient's notice.
#include "purchase/inpfav_rules.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// Builds a recipient whose name follows from its code: C1 becomes 상사C1. An empty tmid is a
// customer without membership, and "X" is one listed as a server failure. In the cases below,
// state 3 is not yet sent, 1 sent but unanswered, 0 answered and 2 deleted by the recipient.
RfqRecipient r(const QString &code, const QString &tmid, const QString &state)
{
    return {code, u"상사"_s + code, tmid, state};
}

// Runs requestLock over a table of inputs and expected parts. The rows show which input wins: view
// only locks even a written request on an open date, and a closed date locks the header and the
// editing of a written one. Sending takes away the editing but leaves insert, header and transfer.
TEST(InpFavRules, Lock)
{
    struct Case
    {
        bool viewOnly, dateOpen;
        QString state;
        bool sent;
        bool insert, header, editable, transfer;
    };
    const Case cases[] = {
        // view only: nothing but the prints
        {true, true, u"1"_s, false, false, false, false, false},
        {true, true, u"1"_s, true, false, false, false, false},
        // a closed date: a new request elsewhere and the transfer of this one
        {false, false, u"1"_s, false, true, false, false, true},
        // a day without requests: the warehouse box and "전표추가"
        {false, true, QString(), false, true, true, false, false},
        // written: everything
        {false, true, u"1"_s, false, true, true, true, true},
        // sent: the header panel (for the title) and the transfer only
        {false, true, u"1"_s, true, true, true, false, true},
    };
    for (const Case &c : cases) {
        SlipLockInput in;
        in.viewOnly = c.viewOnly;
        in.dateOpen = c.dateOpen;
        in.state = c.state;
        // A sent request reaches the lock as one that has history.
        in.hasHistory = c.sent;
        const SlipLock l = requestLock(in);
        const QString at = u"view %1 open %2 state '%3' sent %4"_s.arg(c.viewOnly)
                               .arg(c.dateOpen)
                               .arg(c.state)
                               .arg(c.sent);
        EXPECT_EQ(l.insert, c.insert) << qPrintable(at);
        EXPECT_EQ(l.header, c.header) << qPrintable(at);
        EXPECT_EQ(l.transfer, c.transfer) << qPrintable(at);
        // These four parts open and close together, so a single column of the table stands for
        // them.
        for (bool part : {l.headerBoxes, l.gridEditable, l.gridAppend, l.actions})
            EXPECT_EQ(part, c.editable) << qPrintable(at);
        // The totals stay locked in every case, even where the rest is open.
        EXPECT_FALSE(l.totals) << qPrintable(at);
    }
}

// Feeds the same lists to registrationLabel and rfqState. The label goes by the ids, where both an
// empty one and "X" count as not registered: none registered gives red, a mix green, all
// registered blue. The counts cover rows still in state 3: pending those with an id, "X" included,
// and unregistered those without. So the list with an empty id and an "X" gives 1 and 1.
TEST(InpFavRules, RegistrationLabelAndSentState)
{
    struct Case
    {
        QList<RfqRecipient> list;
        QString label, color, laAsschk, laAsschk1;
        int pending, unregistered;
    };
    const Case cases[] = {
        {{}, QString(), QString(), QString(), QString(), 0, 0},
        {{r(u"C1"_s, QString(), u"3"_s), r(u"C2"_s, u"X"_s, u"3"_s)},
         u"☞ 미등록 거래처 !"_s,
         u"red"_s,
         QString(),
         QString(),
         1,
         1},
        {{r(u"C1"_s, u"M1"_s, u"3"_s), r(u"C2"_s, QString(), u"3"_s)},
         u"☞ 미등록 거래처 포함 !"_s,
         u"green"_s,
         QString(),
         QString(),
         1,
         1},
        {{r(u"C1"_s, u"M1"_s, u"3"_s), r(u"C2"_s, u"M2"_s, u"3"_s)},
         u"☞ 등록거래처!"_s,
         u"blue"_s,
         QString(),
         QString(),
         2,
         0},
        // the first sent row decides: unanswered
        {{r(u"C1"_s, u"X"_s, u"3"_s), r(u"C2"_s, u"M2"_s, u"1"_s), r(u"C3"_s, u"M3"_s, u"0"_s)},
         u"☞ 미등록 거래처 포함 !"_s,
         u"green"_s,
         u"☞ 견적의뢰 발송"_s,
         u"(미확인)"_s,
         1,
         0},
        // answered, or deleted by the recipient
        {{r(u"C2"_s, u"M2"_s, u"0"_s), r(u"C3"_s, u"M3"_s, u"1"_s)},
         u"☞ 등록거래처!"_s,
         u"blue"_s,
         u"☞ 견적의뢰 발송"_s,
         u"(확인)"_s,
         0,
         0},
        {{r(u"C2"_s, u"M2"_s, u"2"_s)},
         u"☞ 등록거래처!"_s,
         u"blue"_s,
         u"☞ 견적의뢰 발송"_s,
         u"(확인)"_s,
         0,
         0},
    };
    for (const Case &c : cases) {
        const RegistrationLabel label = registrationLabel(c.list);
        EXPECT_EQ(label.text, c.label);
        EXPECT_EQ(label.color, c.color);
        const RfqState s = rfqState(c.list);
        // The sent text is filled exactly when something was sent, so an empty expected text also
        // stands for "not sent".
        EXPECT_EQ(s.sent, !c.laAsschk.isEmpty());
        EXPECT_EQ(s.laAsschk, c.laAsschk);
        // Taken from the first row that is not in state 3. With states 3, 1, 0 that is the second
        // row, so the text says unanswered although the third has answered.
        EXPECT_EQ(s.laAsschk1, c.laAsschk1);
        EXPECT_EQ(s.pending, c.pending) << qPrintable(c.label);
        EXPECT_EQ(s.unregistered, c.unregistered) << qPrintable(c.label);
    }
}

// One row in state 3 with a non-empty id is enough for Ask, and "X" counts as an id. Without such
// a row, an earlier send gives AlreadySent, and a list with neither gives NoMembers. An empty list
// is told apart from all of these.
TEST(InpFavRules, SendStart)
{
    EXPECT_EQ(sendStart({}), SendStart::NoRecipients);
    EXPECT_EQ(sendStart({r(u"C1"_s, QString(), u"3"_s)}), SendStart::NoMembers);
    EXPECT_EQ(sendStart({r(u"C1"_s, u"M1"_s, u"3"_s)}), SendStart::Ask);
    // A failed recipient can be sent again, also after others were sent.
    EXPECT_EQ(sendStart({r(u"C1"_s, u"M1"_s, u"1"_s), r(u"C2"_s, u"X"_s, u"3"_s)}), SendStart::Ask);
    // Sent, and only customers without membership left.
    EXPECT_EQ(sendStart({r(u"C1"_s, u"M1"_s, u"1"_s), r(u"C2"_s, QString(), u"3"_s)}),
              SendStart::AlreadySent);
}

// The two functions split one list by different fields. sendResultLists goes by the id: C6 is
// listed as sent although its state is still 3, while "X" and the empty id are failures, each with
// its reason. answerLists goes by the state: 1, 0 and 2 count as sent, and of these 0 and 2 as
// answered.
TEST(InpFavRules, PopupLists)
{
    const QList<RfqRecipient> list = {r(u"C1"_s, u"M1"_s, u"1"_s),   r(u"C2"_s, u"X"_s, u"3"_s),
                                      r(u"C3"_s, QString(), u"3"_s), r(u"C4"_s, u"M4"_s, u"0"_s),
                                      r(u"C05"_s, u"M5"_s, u"2"_s),  r(u"C6"_s, u"M6"_s, u"3"_s)};
    const SendResultLists sent = sendResultLists(list);
    // Codes are padded with blanks to five characters before the colon, so C1 gets three and C05
    // two.
    EXPECT_EQ(sent.sent, (QStringList{u"C1   : 상사C1"_s, u"C4   : 상사C4"_s, u"C05  : 상사C05"_s,
                                      u"C6   : 상사C6"_s}));
    EXPECT_EQ(sent.failed, (QStringList{u"C2   : 상사C2(서버이상)"_s, u"C3   : 상사C3(미등록)"_s}));
    const AnswerLists answers = answerLists(list);
    EXPECT_EQ(answers.sent,
              (QStringList{u"C1   : 상사C1"_s, u"C4   : 상사C4"_s, u"C05  : 상사C05"_s}));
    EXPECT_EQ(answers.answered, (QStringList{u"C4   : 상사C4"_s, u"C05  : 상사C05(삭제)"_s}));
}

// Groups the recipients' codes by server, each group standing where its first recipient stands:
// servers h2, h1, h2 give C1 with C3, then C2. Empty server names do not match each other, so each
// such recipient stays alone, and a target without a member id is dropped even when its server is
// known.
TEST(InpFavRules, DeliveryGroups)
{
    struct Case
    {
        const char *what;
        QList<RfqTarget> targets;
        QList<QStringList> groups;
    };
    const Case cases[] = {
        {"nothing", {}, {}},
        {"one server each",
         {{u"C1"_s, u"M1"_s, u"h1"_s}, {u"C2"_s, u"M2"_s, u"h2"_s}},
         {{u"C1"_s}, {u"C2"_s}}},
        {"one copy per server, in list order",
         {{u"C1"_s, u"M1"_s, u"h2"_s}, {u"C2"_s, u"M2"_s, u"h1"_s}, {u"C3"_s, u"M3"_s, u"h2"_s}},
         {{u"C1"_s, u"C3"_s}, {u"C2"_s}}},
        {"no server on record: alone; no member: not delivered",
         {{u"C1"_s, u"M1"_s, QString()},
          {u"C2"_s, u"M2"_s, QString()},
          {u"C3"_s, QString(), u"h1"_s},
          {u"C4"_s, u"M4"_s, u"h1"_s}},
         {{u"C1"_s}, {u"C2"_s}, {u"C4"_s}}},
    };
    // The cases carry no other label, so their description is printed when one fails.
    for (const Case &c : cases)
        EXPECT_EQ(deliveryGroups(c.targets), c.groups) << c.what;
}

TEST(InpFavRules, NoticeText)
{
    // The first name is the sender, the second the recipient. The comparison is exact, including
    // the blanks around the line break and the double blank in the second line. The unprefixed
    // literal takes on the u prefix of the one before it, and the suffix applies to the joined
    // text.
    EXPECT_EQ(requestNoticeText(u"새한건자재"_s, u"대한건설"_s),
              u"새한건자재 에서 대한건설 으로 \r\n 견적의뢰서가  도착했습니다!.\r\n"
              "매출관리 => 견적서의뢰조회에서 내용을 확인하십시오."_s);
}

}   // namespace
}   // namespace korvo
