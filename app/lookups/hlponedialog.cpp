/*
 * Provides the common search-and-pick dialog and helpers for opening lists with positional values.
 * A caller runs prepare, which opens the list, stores the input window's details and sets columns,
 * order and search text, and then pick, which shows the dialog and returns the row. Searching,
 * sorting and choosing all work on the cursor of cdstOne, so the current row is what gets picked.
 * The search follows the list's current index, so sorting by another column also changes what the
 * search box looks in.
 */
#include "app/lookups/hlponedialog.h"

#include "app/host/formhost.h"
#include "app/lookups/lookuptargets.h"
#include "platform/data/dataaccess.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/desktop.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"
#include "platform/ui/searchbox.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

// Values are bound by position: two values become parameters p1 and p2, so the SQL has to name
// them :p1 and :p2. Each is declared as text and as given.
Result<void> openWithValues(ClientDataSet &dataSet, ProviderConnection &server,
                            const QString &provider, const QString &sql, const QVariantList &values)
{
    QStringList names;
    QList<FieldType> types;
    QList<bool> given;
    for (qsizetype i = 0; i < values.size(); ++i) {
        names << u"p%1"_s.arg(i + 1);
        types << FieldType::Text;
        given << true;
    }
    return pCdsOpenSql(dataSet, &server, provider, {}, {}, sql, names, types, values, given);
}

void offerCustomerWindow(HlpOneArgs &args, FormHost *host)
{
    args.inputFormName = u"frmInpCust"_s;
    args.inputFormCaption = u"거래처정보"_s;
    // The lambda keeps the raw host pointer, so the host must outlive args and any dialog that
    // took the factory over. With a null host the factory is left as it was.
    if (host)
        args.inputFormClass = [host](QWidget *parent) {
            return host->createForm(u"frmInpCust"_s, parent);
        };
}

void ListOpener::open(ClientDataSet &dataSet, const QString &provider, const QString &sql,
                      const QVariantList &values)
{
    // Lists that fail for one reason (the server gone) say it once.
    if (auto r = openWithValues(dataSet, m_server, provider, sql, values);
        !r && !m_failed.contains(r.error().message))
        m_failed << r.error().message;
}

// Meant to be called after a series of open calls, so that the user gets one message. The
// collected texts are not cleared, so a second call would show them again.
void ListOpener::showFailures() const
{
    if (!m_failed.isEmpty())
        showError(m_failed.join(u"\r"_s));
}

// Turns "ccode/cname;ctel" into ccode, cname, ctel. Only the first slash counts as a separator,
// and blanks around names are trimmed so that they match the field names.
QStringList hlpOneFields(const QString &fieldList)
{
    QString list = fieldList;
    const qsizetype slash = list.indexOf(u'/');
    if (slash >= 0)
        list[slash] = u';';
    QStringList fields = list.split(u';');
    for (QString &f : fields)
        f = f.trimmed();
    return fields;
}

HlpOneDialog::HlpOneDialog(AppContext &ctx, FormHost &host, const QString &formName,
                           QWidget *parent)
    : DialogForm(ctx, host, FormSpec::dialog(formName, u"조회"_s), parent)
{
    adoptDataSets({{&cdstOne, u"cdstOne"_s}});
    cdstOne.setReadOnly(true);
    buildUi();
    connectEvents();
}

void HlpOneDialog::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(u"찾아보기"_s, this));
    edtSearch = new QLineEdit(this);
    edtSearch->setObjectName(u"edtSearch"_s);
    setHangulInput(edtSearch, true);
    searchRow->addWidget(edtSearch, 1);
    layout->addLayout(searchRow);

    dgrdOne = makeNamed<DataGrid>(this, u"dgrdOne"_s);
    // No columns yet: they depend on the arguments and are set in prepare.
    setupListGrid(dgrdOne, {}, &cdstOne);
    dgrdOne->horizontalHeader()->setSectionsClickable(true);
    layout->addWidget(dgrdOne, 1);

    auto *buttons = new QHBoxLayout;
    sbtnInput = new QPushButton(u"추 가"_s, this);
    sbtnInput->setObjectName(u"sbtnInput"_s);
    sbtnInput->hide();
    sbtnSelect = new QPushButton(u"선 택"_s, this);
    sbtnSelect->setObjectName(u"sbtnSelect"_s);
    sbtnExit = new QPushButton(u"취 소"_s, this);
    sbtnExit->setObjectName(u"sbtnExit"_s);
    buttons->addWidget(sbtnInput);
    buttons->addStretch();
    buttons->addWidget(sbtnSelect);
    buttons->addWidget(sbtnExit);
    layout->addLayout(buttons);
    resize(480, 420);
}

void HlpOneDialog::connectEvents()
{
    connect(edtSearch, &QLineEdit::textChanged, this, &HlpOneDialog::edtSearchChange);
    attachSearchKeys(edtSearch, cdstOne, [this] { sbtnSelectClick(); });
    edtSearch->installEventFilter(this);
    connect(sbtnSelect, &QPushButton::clicked, this, &HlpOneDialog::sbtnSelectClick);
    connect(sbtnExit, &QPushButton::clicked, this, &HlpOneDialog::sbtnExitClick);
    connect(dgrdOne, &QTableView::doubleClicked, this, &HlpOneDialog::sbtnSelectClick);
    connect(dgrdOne->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &HlpOneDialog::sortByColumn);
    // A dialog that closes in any way lets go of its list.
    connect(this, &QDialog::finished, &cdstOne, &ClientDataSet::close);
}

// The order of steps matters: the list is opened first, so a failure returns before any field or
// widget changes, and the search text is set last, when the index is in place.
Result<void> HlpOneDialog::prepare(ProviderConnection &server, const QString &provider,
                                   const HlpOneArgs &args)
{
    cdstOne.close();
    auto opened = openWithValues(cdstOne, server, provider, args.sql, args.params);
    if (!opened)
        return opened;

    // A slash divides code fields from name fields; without one, the first field is the code. Both
    // "ccode/cname;ctel" and "ccode;cname;ctel" give "ccode" and "cname;ctel".
    const qsizetype slash = args.fields.indexOf(u'/');
    if (slash >= 0) {
        gsColCodeFields = args.fields.left(slash);
        gsColNameFields = args.fields.mid(slash + 1);
    } else {
        QStringList all = args.fields.split(u';');
        gsColCodeFields = all.takeFirst();
        gsColNameFields = all.join(u';');
    }
    gsInPutFormName = args.inputFormName;
    gsInputFormCaption = args.inputFormCaption;
    gtInputFormClass = args.inputFormClass;
    sbtnInput->setVisible(!args.inputFormName.isEmpty());

    setColumns(hlpOneFields(args.fields), args.headers.split(u';'), args.widths.split(u';'));
    // Codes, numbers and units show whole; the dialog grows with its columns.
    dgrdOne->widenColumnsToContents();
    const QMargins margins = layout()->contentsMargins();
    // The maximum means the dialog can widen for its columns but does not shrink below its present
    // width.
    resize(std::max(width(), columnsFitWidth(dgrdOne) + margins.left() + margins.right()),
           height());
    if (!m_fields.isEmpty())
        cdstOne.setIndexFieldNames(m_fields.first());
    if (args.searchText.isEmpty()) {
        cdstOne.first();
    } else {
        // Setting the text emits textChanged, which runs edtSearchChange and moves to the nearest
        // row. It therefore needs the open list and the index set above.
        edtSearch->setText(args.searchText);
    }
    return {};
}

// Short header or width lists are tolerated: a missing header is empty, and a missing or
// non-numeric width becomes 80. Widths "120;;x" give 120, 80, 80.
void HlpOneDialog::setColumns(const QStringList &fields, const QStringList &headers,
                              const QStringList &widths)
{
    m_fields = fields;
    QList<GridColumn> columns;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        bool ok = false;
        const int width = widths.value(i).trimmed().toInt(&ok);
        columns << GridColumn(fields[i], headers.value(i), ok ? width : 80);
    }
    dgrdOne->setColumns(columns);
    QHeaderView *header = dgrdOne->horizontalHeader();
    // sortGridByColumn may have moved sections, so each is put back to its own position. Going
    // upwards works because moving section i into place leaves those before it alone.
    for (int i = 0; i < int(fields.size()); ++i)
        header->moveSection(header->visualIndex(i), i);
}

// Moves the clicked column to the far left and sorts by its field. The header reports logical
// indexes, which do not change when sections move, so the index still fits columns() after earlier
// clicks. An index outside the columns is ignored.
void sortGridByColumn(DataGrid &grid, int logicalColumn)
{
    if (logicalColumn < 0 || logicalColumn >= grid.columns().size())
        return;
    QHeaderView *header = grid.horizontalHeader();
    header->moveSection(header->visualIndex(logicalColumn), 0);
    grid.setSortIndex(grid.columns().at(logicalColumn).field);
}

void HlpOneDialog::sortByColumn(int logicalColumn)
{
    sortGridByColumn(*dgrdOne, logicalColumn);
}

void HlpOneDialog::edtSearchChange()
{
    // The list can be closed here, for example when reading it again after adding a code has
    // failed.
    if (!cdstOne.isActive())
        return;
    cdstOne.findNearest({edtSearch->text()});
}

// Key_Cancel in the search box acts as the cancel button and is consumed; other keys go on to the
// base class.
bool HlpOneDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtSearch && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Cancel:
            sbtnExitClick();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void HlpOneDialog::sbtnSelectClick()
{
    // The row must be read before the list closes, since it comes from the current record.
    m_chosen = lookupRowOf(cdstOne);
    cdstOne.close();
    accept();
}

void HlpOneDialog::sbtnExitClick()
{
    cdstOne.close();
    reject();
}

// Call prepare first. The old choice is cleared so that a second run cannot return it, and
// anything but an accepted dialog gives nullopt.
std::optional<LookupRow> HlpOneDialog::pick()
{
    m_chosen.reset();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return m_chosen;
}

}   // namespace korvo
