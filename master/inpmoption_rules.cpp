/*
 * Converts the member's settings between the stored text row, the window's form and the sign-in
 * state. A row is read into a form, an edited form is laid over the old row, and the stored result
 * is copied into the running session. The two seal columns are inverted: blank means the seal is
 * printed, "1" means it is not.
 */
#include "master/inpmoption_rules.h"

#include "app/core/korvoproc.h"

using namespace Qt::StringLiterals;

namespace korvo {

MoptionForm moptionFormFor(const std::optional<MoptionRow> &row)
{
    MoptionForm form;
    for (int k = 1; k <= 8; ++k)
        form.names[k - 1] = defaultUprName(k);
    if (!row)
        return form;
    for (int k = 1; k <= 8; ++k) {
        if (!row->meuprname[k - 1].isEmpty())
            form.names[k - 1] = row->meuprname[k - 1];
    }
    // A blank default price shows the first price as the default.
    bool ok = false;
    const int upr = row->mupr.trimmed().toInt(&ok);
    // "3" gives 3, while "", "x" and "8" all give 0.
    form.defaultUpr = (ok && upr >= 0 && upr < 8) ? upr : 0;
    form.taxSeal = row->mbchk.isEmpty();
    form.slipSeal = row->mbupr.isEmpty();
    form.closeDay = row->moeday.trimmed().isEmpty() ? u"0"_s : row->moeday.trimmed();
    return form;
}

ReleaseBox releaseBoxFor(const QString &closeFree, const QString &today)
{
    return closeFree == today ? ReleaseBox::Restore : ReleaseBox::Release;
}

MoptionRow moptionRowToStore(const std::optional<MoptionRow> &old, const MoptionForm &form,
                             const QString &today)
{
    MoptionRow row = old.value_or(MoptionRow{});
    row.motax = u"0"_s;
    // Clearing comes first, so if both boxes were ticked the release would win and today would be
    // stored. With neither ticked the old release day stays.
    if (form.restoreTicked)
        row.mofree.clear();
    if (form.releaseTicked)
        row.mofree = today;
    const QString day = form.closeDay.trimmed();
    row.moeday = QString::number(day.isEmpty() ? 0 : day.toInt());
    // Without a selected button the old default price is kept.
    if (form.defaultUpr >= 0 && form.defaultUpr < 8)
        row.mupr = QString::number(form.defaultUpr);
    row.mbchk = form.taxSeal ? QString() : u"1"_s;
    row.mbupr = form.slipSeal ? QString() : u"1"_s;
    for (int k = 1; k <= 8; ++k) {
        const QString name = form.names[k - 1];
        row.meuprname[k - 1] = name.isEmpty() ? defaultUprName(k) : name;
    }
    return row;
}

void applyMoptionToSignIn(SignInState &state, const MoptionRow &stored)
{
    // Pads to two digits: "5" becomes "05", "25" stays, and blank text gives "00".
    state.gsCloseDay = u"%1"_s.arg(stored.moeday.trimmed().toInt(), 2, 10, QLatin1Char('0'));
    state.gsCloseFree = stored.mofree;
    QStringList names;
    for (const QString &name : stored.meuprname)
        names.append(name);
    state.gsUprNames = uprNamesFrom(names);
    const QString upr = stored.mupr.trimmed();
    state.giDefaultUpr = upr.isEmpty() ? -1 : upr.toInt();
    state.gsOptionDone = u"1"_s;
    state.gsOptionState = u"0"_s;
}

}   // namespace korvo
