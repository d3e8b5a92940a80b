// The warehouse window's mobile-number rule: what the three boxes show for a stored number and
// what leaving a box writes.
#include "master/inpscode_rules.h"
#include "tests/support/qstringprint.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::MobileBox;
using korvo::MobileWrite;

namespace {
// fromUtf16 without a length reads up to the terminating zero. Taking the blank from the rules'
// own constant keeps these tables in step with it.
const QString kBlank = QString::fromUtf16(korvo::kBlankPrefix);
}

// Splits stored numbers at their dashes. A part that is not there comes back empty, as with
// 010-1234, and an empty number gives the blank prefix, which counts as known. 070 is still split
// and returned, but flagged as unknown because the prefix list does not have it.
TEST(MobileNumber, StoredNumberShownInThreeBoxes)
{
    struct Case
    {
        QString stored, prefix, middle, last;
        bool known;
    };
    const Case cases[] = {
        {u"010-1234-5678"_s, u"010"_s, u"1234"_s, u"5678"_s, true},
        {u"011-123-4567"_s, u"011"_s, u"123"_s, u"4567"_s, true},
        {u""_s, kBlank, u""_s, u""_s, true},
        {u"010-1234"_s, u"010"_s, u"1234"_s, u""_s, true},
        {u"070-1234-5678"_s, u"070"_s, u"1234"_s, u"5678"_s, false},
    };
    for (const Case &c : cases) {
        const korvo::MobileParts parts = korvo::mobileParts(c.stored);
        EXPECT_EQ(parts.prefix, c.prefix) << qPrintable(c.stored);
        EXPECT_EQ(parts.middle, c.middle) << qPrintable(c.stored);
        EXPECT_EQ(parts.last, c.last) << qPrintable(c.stored);
        EXPECT_EQ(parts.knownPrefix, c.known) << qPrintable(c.stored);
    }
    // The list holds seven entries with the blank one last, at index 6. The window's test selects
    // the blank by that index, so a change of order here breaks it too.
    EXPECT_EQ(korvo::mobilePrefixes().size(), 7);
    EXPECT_EQ(korvo::mobilePrefixes().last(), u"    "_s);
}

TEST(MobileNumber, LeavingABox)
{
    // value is compared only for Store and refused only for Refuse, so rows of another kind may
    // leave them at their defaults.
    struct Case
    {
        QString prefix, middle, last;
        MobileBox left;
        MobileWrite::Kind kind;
        QString value;                           // Store
        MobileBox refused = MobileBox::Middle;   // Refuse
    };
    // Complete means that no part is empty, not that it has a full length: 017-123-45 is stored. A
    // space counts as a non-digit. When both boxes are wrong, as with x and y, the box just left
    // is the one refused.
    const Case cases[] = {
        {u"010"_s, u"1234"_s, u"5678"_s, MobileBox::Last, MobileWrite::Store, u"010-1234-5678"_s},
        {u"010"_s, u"1234"_s, u"5678"_s, MobileBox::Prefix, MobileWrite::Store, u"010-1234-5678"_s},
        {u"017"_s, u"123"_s, u"45"_s, MobileBox::Middle, MobileWrite::Store, u"017-123-45"_s},
        // non-digits in the box just left
        {u"010"_s,
         u"12a4"_s,
         u"5678"_s,
         MobileBox::Middle,
         MobileWrite::Refuse,
         {},
         MobileBox::Middle},
        {u"010"_s, u"1234"_s, u"5 78"_s, MobileBox::Last, MobileWrite::Refuse, {}, MobileBox::Last},
        // ... and in the other box: checked on every write, not only the box just left
        {u"010"_s,
         u"12a4"_s,
         u"5678"_s,
         MobileBox::Last,
         MobileWrite::Refuse,
         {},
         MobileBox::Middle},
        {u"010"_s, u"1234"_s, u"x"_s, MobileBox::Prefix, MobileWrite::Refuse, {}, MobileBox::Last},
        {u"010"_s, u"x"_s, u"y"_s, MobileBox::Last, MobileWrite::Refuse, {}, MobileBox::Last},
        // a blank prefix with two empty boxes clears the number
        {kBlank, u""_s, u""_s, MobileBox::Middle, MobileWrite::Store, u""_s},
        {kBlank, u""_s, u""_s, MobileBox::Prefix, MobileWrite::Store, u""_s},
        // incomplete numbers write nothing
        {u"010"_s, u"1234"_s, u""_s, MobileBox::Middle, MobileWrite::Nothing, {}},
        {u"010"_s, u""_s, u""_s, MobileBox::Prefix, MobileWrite::Nothing, {}},
        {kBlank, u"1234"_s, u"5678"_s, MobileBox::Last, MobileWrite::Nothing, {}},
        {kBlank, u""_s, u"5678"_s, MobileBox::Last, MobileWrite::Nothing, {}},
    };
    for (const Case &c : cases) {
        // Names the failing row in the output, for example 010|12a4|5678, since the loop itself
        // does not say which one it was.
        const QString label = c.prefix + u'|' + c.middle + u'|' + c.last;
        const MobileWrite w = korvo::mobileOnExit(c.prefix, c.middle, c.last, c.left);
        EXPECT_EQ(w.kind, c.kind) << qPrintable(label);
        if (c.kind == MobileWrite::Store) {
            EXPECT_EQ(w.value, c.value) << qPrintable(label);
        }
        // The refused box matters to the caller, which has to know which of the two to empty.
        if (c.kind == MobileWrite::Refuse) {
            EXPECT_EQ(w.box, c.refused) << qPrintable(label);
        }
    }
}
