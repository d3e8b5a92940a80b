#pragma once

#include "master/pricescale.h"

#include <QWidget>

class QRadioButton;

namespace korvo {

// The "소수점처리" choice of the price changes: "절삭" (chosen at first), "반올림", "올림".
class RoundingChoice final : public QWidget
{
    Q_OBJECT
public:
    explicit RoundingChoice(QWidget *parent = nullptr);
    PriceRounding mode() const;

    QRadioButton *rbtnCut = nullptr;
    QRadioButton *rbtnRound = nullptr;
    QRadioButton *rbtnRaise = nullptr;
};

}   // namespace korvo
