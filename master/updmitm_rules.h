#pragma once

#include "master/pricescale.h"
#include "platform/data/decimal.h"
#include "platform/data/result.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace korvo {

class Connection;

// What "변경작업" of the material change writes; an unset part is left as it is.
struct MaterialChange
{
    std::optional<QString> icode;   // 구분변경
    bool price = false;             // 단가변경
    int sourcePrice = 1;            // member price 1 to 8
    int targetPrice = 1;
    Decimal rate;   // percent
    PriceRounding rounding = PriceRounding::Cut;
    std::optional<QString> name, size, unit;        // 명칭, 규격, 단위변경
    std::optional<std::array<QString, 4>> levels;   // 분류변경 (level 4 may be empty)
};

// The boxes of the window as the checks read them.
struct MaterialChangeInput
{
    bool icodeOn = false, priceOn = false, nameOn = false, sizeOn = false, unitOn = false,
         classOn = false;
    QString icode, rate, name, size, unit;
    std::array<QString, 4> levels;
    int selected = 0;
};

// The first refusal of the checks, in the window's order, or "" when the change may run.
QString materialChangeRefusal(const MaterialChangeInput &in);

// Writes the change into the listed materials of the member (codes), or, for codes empty, the
// price change alone into all of its materials (an empty source price stays empty there; in
// listed materials it counts 0). One statement: all rows or none. Answers the rows changed.
Result<long long> applyMaterialChange(Connection &conn, const QString &mid,
                                      const QStringList &codes, const MaterialChange &change);

}   // namespace korvo
