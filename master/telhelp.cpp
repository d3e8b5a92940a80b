/*
 * Lets the user pick a telephone area code from a small modal list. pDddHelp has the host create
 * the dialog, places the cursor with showCode, runs it, and reads chosenCode only after it was
 * accepted. The current record of cdstDdd is the state they share: showCode moves it and
 * chosenCode reads it.
 */
#include "master/telhelp.h"

#include "app/host/formhost.h"
#include "platform/data/providerconnection.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/msgbox.h"

#include <QHeaderView>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace korvo {

TfrmTelHelp::TfrmTelHelp(AppContext &ctx, FormHost &host, QWidget *parent)
    : DialogForm(ctx, host, FormSpec::dialog(u"frmTelHelp"_s, u"지역전화번호"_s), parent)
{
    // A picker: a title and a close button, over every other window.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    adoptDataSets({{&cdstDdd, u"cdstDdd"_s}});
    cdstDdd.setReadOnly(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    dgrdDdd = new DataGrid(this);
    dgrdDdd->setObjectName(u"dgrdDdd"_s);
    dgrdDdd->setReadOnly(true);
    dgrdDdd->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgrdDdd->setSelectionMode(QAbstractItemView::SingleSelection);
    dgrdDdd->verticalHeader()->hide();
    dgrdDdd->setColumns(
        {GridColumn(u"ddno"_s, u"지역번호"_s, 70), GridColumn(u"ddname"_s, u"지역명칭"_s, 120)});
    dgrdDdd->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(dgrdDdd);
    resize(220, 280);
    if (parent) {
        const QRect frame = parent->window()->frameGeometry();
        move(frame.center() - rect().center());
    }
    connect(dgrdDdd, &QAbstractItemView::doubleClicked, this, &TfrmTelHelp::dgrdDddDblClick);
}

Result<void> TfrmTelHelp::FormCreate()
{
    cdstDdd.close();
    cdstDdd.setRemoteServer(&m_host.sckiTotal());
    cdstDdd.setProviderName(u"dstpFind1"_s);
    cdstDdd.setCommandText(u" select * from ddd order by ddname "_s);
    Result<void> opened = cdstDdd.open();
    if (!opened.ok())
        return opened;
    // Attached only after a successful open, so an error returns with the grid still unattached.
    dgrdDdd->setDataSet(&cdstDdd);
    cdstDdd.first();
    return {};
}

void TfrmTelHelp::showCode(const QString &ddno)
{
    // The list stays in the order of the region names; the cursor goes to the caller's code
    // (the nearest code at or after it when the code is not listed).
    cdstDdd.first();
    // A blank code stays on the first row, and a listed code is reached by locate itself; only a
    // miss enters the search.
    if (!ddno.trimmed().isEmpty() && !cdstDdd.locate(u"ddno"_s, {ddno.trimmed()})) {
        QString best;
        int bestRec = 0;
        // The rows are ordered by name, so the nearest code is found only by reading them all.
        // Codes compare as text: for 035, the rows 02, 051, 041 pass over 02, take 051, then
        // settle on 041.
        for (cdstDdd.first(); !cdstDdd.eof(); cdstDdd.next()) {
            const QString code = cdstDdd.fieldByName(u"ddno"_s).asString();
            if (code >= ddno.trimmed() && (best.isEmpty() || code < best)) {
                best = code;
                bestRec = cdstDdd.recNo();
            }
        }
        // 0 means that no code lies at or after the one wanted; the cursor then returns to the
        // first row.
        if (bestRec > 0)
            cdstDdd.setRecNo(bestRec);
        else
            cdstDdd.first();
    }
}

QString TfrmTelHelp::chosenCode()
{
    return cdstDdd.isActive() && !cdstDdd.isEmpty() ? cdstDdd.fieldByName(u"ddno"_s).asString()
                                                    : QString();
}

void TfrmTelHelp::dgrdDddDblClick()
{
    // Without a code the dialog stays open, so a double click cannot hand the caller an empty one.
    if (!chosenCode().isEmpty())
        accept();
}

// The unique_ptr owns the dialog even when it has a parent: a child deleted first leaves its
// parent's list, so it is not deleted twice.
bool pDddHelp(FormHost &host, QString &code, QWidget *over)
{
    // A list that could not be read has been shown by the registry.
    std::unique_ptr<TfrmTelHelp> frmTelHelp(
        qobject_cast<TfrmTelHelp *>(host.createForm(u"frmTelHelp"_s, over)));
    if (!frmTelHelp)
        return false;
    frmTelHelp->showCode(code);
    if (frmTelHelp->exec() != QDialog::Accepted)
        return false;
    // Must be read before the close below, since chosenCode answers an empty text for a closed
    // data set.
    code = frmTelHelp->chosenCode();
    frmTelHelp->cdstDdd.close();
    return true;
}

}   // namespace korvo
