#include "app/core/dmbase1.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

TEST(SlipOpen, ClosingRule)
{
    struct Case
    {
        QString server, closeDay, closeFree, date;
        bool open;
        QString normalisedDay;
    };
    const Case cases[] = {
        // no closing day: the 31st two months back is the last closed date
        {u"20240315"_s, u""_s, u""_s, u"20240131"_s, false, u"31"_s},
        {u"20240315"_s, u""_s, u""_s, u"20240201"_s, true, u"31"_s},
        {u"20240315"_s, u"0"_s, u""_s, u"20240130"_s, false, u"31"_s},
        // January with closing day 25: the 25th of November of the year before
        {u"20240110"_s, u"25"_s, u""_s, u"20231125"_s, false, u"25"_s},
        {u"20240110"_s, u"25"_s, u""_s, u"20231126"_s, true, u"25"_s},
        // December, closing day 31: the 31st of October of the same year
        {u"20241201"_s, u"31"_s, u""_s, u"20241031"_s, false, u"31"_s},
        {u"20241201"_s, u"31"_s, u""_s, u"20241101"_s, true, u"31"_s},
        // a one-digit closing day is padded and kept so
        {u"20240315"_s, u"5"_s, u""_s, u"20240105"_s, false, u"05"_s},
        {u"20240315"_s, u"5"_s, u""_s, u"20240106"_s, true, u"05"_s},
        // the free-editing date: open on that day (or later), the normal rule a day before
        {u"20240315"_s, u"25"_s, u"20240315"_s, u"20200101"_s, true, u"25"_s},
        {u"20240315"_s, u"25"_s, u"20240316"_s, u"20200101"_s, true, u"25"_s},
        {u"20240315"_s, u"25"_s, u"20240314"_s, u"20200101"_s, false, u"25"_s},
        {u"20240315"_s, u"25"_s, u"20240314"_s, u"20240126"_s, true, u"25"_s},
        // a closing day that is no number, or no server date, closes every date
        {u"20240315"_s, u"x"_s, u""_s, u"20240301"_s, false, u"x"_s},
        {u""_s, u"25"_s, u""_s, u"20240301"_s, false, u"25"_s},
    };
    for (const Case &c : cases) {
        QString day = c.closeDay;
        EXPECT_EQ(slipOpenOn(c.date, c.server, day, c.closeFree), c.open)
            << c.server.toStdString() << " " << c.closeDay.toStdString() << " "
            << c.date.toStdString();
        EXPECT_EQ(day, c.normalisedDay) << c.server.toStdString();
    }
}

}   // namespace
}   // namespace korvo
