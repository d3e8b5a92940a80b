/*
 * Shows three radio buttons in a row and answers the checked one as a PriceRounding. Cut is
 * checked at construction and is also the answer when neither of the others is checked.
 */
#include "master/roundingchoice.h"

#include "platform/ui/named.h"

#include <QHBoxLayout>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace korvo {

RoundingChoice::RoundingChoice(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"rgpRounding"_s);
    rbtnCut = makeNamed<QRadioButton>(this, u"rbtnCut"_s, u"절삭"_s);
    rbtnRound = makeNamed<QRadioButton>(this, u"rbtnRound"_s, u"반올림"_s);
    rbtnRaise = makeNamed<QRadioButton>(this, u"rbtnRaise"_s, u"올림"_s);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // As children of one parent, the buttons exclude each other without a button group.
    for (QRadioButton *b : {rbtnCut, rbtnRound, rbtnRaise})
        row->addWidget(b);
    rbtnCut->setChecked(true);
}

PriceRounding RoundingChoice::mode() const
{
    if (rbtnRound->isChecked())
        return PriceRounding::Round;
    if (rbtnRaise->isChecked())
        return PriceRounding::Raise;
    return PriceRounding::Cut;
}

}   // namespace korvo
