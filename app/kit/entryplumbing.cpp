/*
 * Moves values from an entry window's boxes into its header dataset and gets pending edits stored.
 * A box value passes through edit state, field and post, while a total stops at the field and
 * waits for a later post. Saving posts the line first, then the header, and hands the changes
 * still counted after that to the caller's store. Failures come back as a result or a text, or are
 * shown to the user with a bool that tells the caller whether to go on.
 */
#include "app/kit/entryplumbing.h"

#include "app/core/commproc.h"
#include "platform/data/clientdataset.h"
#include "platform/data/decimal.h"
#include "platform/ui/edits.h"
#include "platform/ui/msgbox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <optional>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

Q_LOGGING_CATEGORY(lcEntry, "korvo.entry")

bool hasRows(ClientDataSet *ds)
{
    return ds && ds->isActive() && !ds->isEmpty();
}

// The value a box gives for the header; nullopt for a kind that gives none.
std::optional<QString> boxValue(QWidget *box)
{
    // The special boxes are tested before QLineEdit, which would match any box derived from it and
    // yield its display text instead of the date or amount.
    if (auto *date = dynamic_cast<DatePicker *>(box))
        return date->ymd();
    if (auto *masked = dynamic_cast<MaskDateEdit *>(box))
        return masked->ymd().trimmed();
    if (auto *amount = dynamic_cast<AmountEdit *>(box))
        return amount->amountText();
    // Commas are dropped wherever they stand, so "1,250" gives "1250" and "A,B" gives "AB".
    if (auto *edit = qobject_cast<QLineEdit *>(box))
        return edit->text().remove(u',');
    return std::nullopt;
}

Result<void> editUnlessEditing(ClientDataSet &mast)
{
    // An insert stays an insert; store reads the state again to decide whether to post.
    if (mast.state() == ClientDataSet::State::Edit || mast.state() == ClientDataSet::State::Insert)
        return {};
    if (!mast.edit())
        return mast.lastError();
    return {};
}

Result<void> store(ClientDataSet &mast, const QString &fieldName,
                   const std::optional<QString> &value)
{
    if (auto edited = editUnlessEditing(mast); !edited)
        return edited;
    // Without a value only the field is skipped: the header still goes into edit state and is
    // posted below.
    if (value && !mast.fieldByName(fieldName).setValue(*value))
        return mast.lastError();
    // This also posts whatever else was already changed in an edited header. One being inserted
    // stays open, so its remaining fields can still be filled in.
    if (mast.state() == ClientDataSet::State::Edit)
        return mast.post();
    return {};
}

// "               0": the box of an empty total.
QString zeroText()
{
    return fRightAlign(u"0"_s, 16);
}

void showTotal(QWidget *box, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(box)) {
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edit->setText(text);
    }
}

}   // namespace

Result<void> mastEditToField(ClientDataSet &mast, const QString &fieldName, QWidget *box)
{
    if (!hasRows(&mast))
        return {};
    return store(mast, fieldName, box ? boxValue(box) : std::nullopt);
}

void showNotSaved(const QString &what, const QString &reason)
{
    // The box comes up inside a grid's commit as often as not: the cell editor that had the
    // keys is gone once the box has closed, so they go back to its grid, not nowhere.
    const QPointer<QWidget> had = QApplication::focusWidget();
    QPointer<QAbstractItemView> view;
    // Climbs from the focused widget through its parents and stops at the nearest item view.
    for (QWidget *w = had; w && !view; w = w->parentWidget())
        view = qobject_cast<QAbstractItemView *>(w);
    showError(what + u" 저장되지 않았습니다.\r\r"_s + reason
              + u"\r\r변경한 내용은 화면에 남아 있습니다. 고친 뒤 다시 저장하거나 취소하십시오."_s);
    // Deferred to the next pass of the event loop, when the grid has finished with its editor. The
    // guarded pointers turn null if a widget is destroyed before then.
    QTimer::singleShot(0, qApp, [had, view] {
        if (view && view->isVisible()) {
            // A cell still open (one that refused its text) keeps the keys.
            QWidget *editor = view->indexWidget(view->currentIndex());
            (editor ? editor : static_cast<QWidget *>(view))->setFocus();
        } else if (had && had->isVisible()) {
            had->setFocus();
        }
    });
}

bool applyShown(ClientDataSet &ds, const QString &what)
{
    if (ds.changeCount() == 0)
        return true;
    const Result<int> applied = ds.applyUpdates(-1);
    // A successful call is not enough: if one of three changes is still counted, the apply is
    // treated as refused, and the reason then comes from the dataset because the result carries no
    // error.
    if (applied && ds.changeCount() == 0)
        return true;
    const QString reason = applied ? ds.lastError().message : applied.error().message;
    qCWarning(lcEntry) << "refused apply of" << ds.objectName() << reason;
    showNotSaved(what, reason);
    return false;
}

bool saveEntry(ClientDataSet &mast, ClientDataSet *detail, const std::function<bool()> &store)
{
    if (!hasRows(&mast))
        return true;
    auto editing = [](const ClientDataSet &ds) {
        return ds.state() == ClientDataSet::State::Edit
               || ds.state() == ClientDataSet::State::Insert;
    };
    if (detail && editing(*detail)) {
        // A failed leave stops the save only while the line is still being edited; a line that was
        // given up has left that state, and the header goes on.
        if (auto posted = detail->leaveRecord(); !posted && editing(*detail)) {
            if (!posted.error().aborted)
                showError(u"전표 내역이 저장되지 않았습니다.\r\r"_s + posted.error().message);
            return false;
        }
    }
    if (mast.state() == ClientDataSet::State::Edit) {
        if (auto posted = mast.post(); !posted) {
            showError(u"전표가 저장되지 않았습니다.\r\r"_s + posted.error().message);
            return false;
        }
    }
    const auto pending = [&] {
        // Evaluated afresh at each call: before the store to see if it is needed, and after it for
        // the answer.
        return mast.changeCount() > 0 || (detail && detail->changeCount() > 0);
    };
    // A change a refused store left pending is stored now, header and lines together.
    if (pending() && store)
        (void)store();
    // The counts decide, not what the store returned; with changes left and no store given, the
    // answer is false.
    return !pending();
}

namespace {

// One total as sumToBox shows and stores it; `leave` when the field is left as it is.
struct Total
{
    QString shown;
    QVariant value;
    bool leave = false;
};

Total totalOf(ClientDataSet *detail, const QString &source, int mode)
{
    if (mode != 0) {
        // A figure's own text is taken exactly (a tax keeps every decimal, beyond the 22
        // characters the amount reader keeps).
        bool exact = false;
        const Decimal figure = Decimal::fromText(source, &exact);
        // Only the shown text is rounded: "1234.2" appears as "1,234" and is stored as 1234.2.
        if (exact && !figure.isNull())
            return {fFormatNumW(figure.round(0).toText(), 16), QVariant::fromValue(figure)};
        return {fFormatNumW(source, 16), QVariant::fromValue(fStrToAmount(source))};
    }
    // A missing detail, inactive aggregates and a null aggregate all arrive at the same null
    // value, hence at zero.
    const QVariant total =
        detail && detail->aggregatesActive() ? detail->aggregateValue(source) : QVariant();
    if (total.isNull())
        return {zeroText(), QVariant::fromValue(Decimal(0))};
    // A Decimal is turned into text by its own method, since QVariant::toString yields an empty
    // string for a custom type without a registered converter, and that would pass for a blank
    // total below.
    const QString text = total.metaType() == QMetaType::fromType<Decimal>()
                             ? total.value<Decimal>().toText()
                             : total.toString();
    if (fIsBlank(text))
        return {zeroText(), QVariant(), true};
    return {fFormatNumW(text, 16), QVariant::fromValue(Decimal::fromText(text))};
}

}   // namespace

QString totalRefusal(ClientDataSet &mast, ClientDataSet *detail, const QString &fieldName,
                     const QString &source, int mode)
{
    if (!mast.isActive())
        return {};
    const Total total = totalOf(detail, source, mode);
    const Field field = mast.fieldByName(fieldName);
    if (total.leave || !field.isValid())
        return {};
    const QString refused = field.limit().refusal(field.type(), total.value);
    if (refused.isEmpty())
        return {};
    // Both texts go in through one arg call, so a percent sign inside the first is not taken for a
    // place marker.
    return u"합계 %1 은(는) 전표에 저장할 수 없습니다. %2"_s.arg(total.shown.trimmed(), refused);
}

QString sumToBox(ClientDataSet &mast, ClientDataSet *detail, QWidget *box, const QString &fieldName,
                 const QString &source, int mode)
{
    if (!mast.isActive() || !box) {
        qCWarning(lcEntry) << "pSumToEdit without its components" << fieldName;
        return {};
    }
    // Asked before the box is touched, so that a refused total leaves the old figure on screen in
    // step with the field.
    if (QString refused = totalRefusal(mast, detail, fieldName, source, mode); !refused.isEmpty())
        return refused;
    const Total total = totalOf(detail, source, mode);
    showTotal(box, total.shown);
    // A blank total has already put 0 in the box; returning here keeps the header out of edit
    // state.
    if (total.leave)
        return {};
    if (!editUnlessEditing(mast) || !mast.fieldByName(fieldName).setValue(total.value))
        return mast.lastError().message;
    return {};
}

}   // namespace korvo
