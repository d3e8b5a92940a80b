#pragma once

#include <QString>

#include <array>
#include <optional>

namespace korvo {

struct SignInState;

// The settings row of a member as the settings window reads and writes it (text columns;
// moeday as its decimal text).
struct MoptionRow
{
    QString moeday, mofree, mupr, mbchk, mbupr, motax;
    std::array<QString, 8> meuprname;
};

// What the settings window shows and edits.
struct MoptionForm
{
    std::array<QString, 8> names;   // the eight price-name edits (and the default buttons)
    int defaultUpr = -1;            // selected default-price button 0..7; -1 none selected
    bool taxSeal = true;            // "도장출력" of the tax-invoice pair
    bool slipSeal = true;           // "도장출력" of the statement pair
    QString closeDay = QStringLiteral("0");   // closing-day edit
    bool releaseTicked = false;               // "마감일 해제" (chkFree)
    bool restoreTicked = false;               // "마감일 지정" (chkxFree)
};

// The form for a stored row, or for a member without one (default names, no default price,
// closing day 0).
MoptionForm moptionFormFor(const std::optional<MoptionRow> &row);

// Which release box the administrator is offered: "마감일 지정" (restore) on the day of an
// earlier release, "마감일 해제" (release) on any other day.
enum class ReleaseBox { Release, Restore };
ReleaseBox releaseBoxFor(const QString &closeFree, const QString &today);

// The row to store from the form: the old row's values (none for a new row) changed as saving
// changes them. `today` is the server date of the moment of saving.
MoptionRow moptionRowToStore(const std::optional<MoptionRow> &old, const MoptionForm &form,
                             const QString &today);

// The sign-in values after a stored row: closing day (two digits), release day, price names,
// default price (-1 when blank, as the sign-in reads it), and the flags that say the member has
// settings now.
void applyMoptionToSignIn(SignInState &state, const MoptionRow &stored);

}   // namespace korvo
