/*
 * Shows the rows of one query in a searchable list and writes the picked row into the caller's
 * targets. prepare opens cdstOne, stores the target lists and lays out the columns; run then shows
 * the dialog and hands back an error from the writing. The dataset's current record is the shared
 * position: the search text, the arrow keys and the grid move it, followDataSet brings the grid
 * back in line, and selecting writes from it. prepare has to succeed before run, because selecting
 * reads the fields and targets it stored.
 */
#include "app/hlponedialog.h"

#include "app/lookuptargets.h"
#include "platform/data/dataaccess.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

// The shown fields of the list as table columns (read-only).
class HlpOneDialog::Model final : public QAbstractTableModel
{
public:
    Model(ClientDataSet &data, QObject *parent) : QAbstractTableModel(parent), m_data(data) {}

    void setColumns(const QStringList &fields, const QStringList &headers)
    {
        // Headers and column indexes change together inside one reset, so the grid drops what it
        // knew of the old columns before it reads the new ones.
        beginResetModel();
        m_headers = headers;
        m_columns.clear();
        for (const QString &f : fields)
            m_columns << m_data.findField(f).index();
        endResetModel();
    }
    void reset()
    {
        // No rows are kept here, as data() reads the dataset directly; the reset just makes the
        // grid ask again.
        beginResetModel();
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() || !m_data.isActive() ? 0 : m_data.recordCount();
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_columns.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        // A column outside the list, or a field with a negative index, shows as an empty cell and
        // is not read from the dataset.
        const int field = m_columns.value(index.column(), -1);
        return field < 0 ? QString() : m_data.textAt(index.row(), field);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal)
            return {};
        if (role == Qt::DisplayRole)
            return m_headers.value(section);
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        if (role == Qt::FontRole) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    }

private:
    ClientDataSet &m_data;
    QStringList m_headers;
    QList<int> m_columns;
};

// Turns the first slash into a separator, so "CD;UNIT/NM" gives CD, UNIT and NM. An empty text
// still gives one empty name, because split keeps empty parts.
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

HlpOneDialog::HlpOneDialog(const QString &formName, QWidget *parent) : QDialog(parent)
{
    setObjectName(formName);
    cdstOne.setObjectName(u"cdstOne"_s);
    cdstOne.setParent(this);
    cdstOne.setReadOnly(true);
    // connectEvents uses the widgets and the grid's selection model, which exist once buildUi has
    // run, so this order is fixed.
    buildUi();
    connectEvents();
}

void HlpOneDialog::buildUi()
{
    setWindowTitle(u"조회"_s);
    auto *layout = new QVBoxLayout(this);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(u"찾아보기"_s, this));
    edtSearch = new QLineEdit(this);
    edtSearch->setObjectName(u"edtSearch"_s);
    searchRow->addWidget(edtSearch, 1);
    layout->addLayout(searchRow);

    dgrdOne = new QTableView(this);
    dgrdOne->setObjectName(u"dgrdOne"_s);
    m_model = new Model(cdstOne, this);
    dgrdOne->setModel(m_model);
    dgrdOne->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgrdOne->setSelectionMode(QAbstractItemView::SingleSelection);
    dgrdOne->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgrdOne->verticalHeader()->hide();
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
    edtSearch->installEventFilter(this);
    connect(sbtnSelect, &QPushButton::clicked, this, &HlpOneDialog::sbtnSelectClick);
    connect(sbtnExit, &QPushButton::clicked, this, &HlpOneDialog::sbtnExitClick);
    connect(dgrdOne, &QTableView::doubleClicked, this, &HlpOneDialog::sbtnSelectClick);
    connect(dgrdOne->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &HlpOneDialog::sortByColumn);
    // Qt runs slots in the order they were connected, so the model resets first. That reset clears
    // the grid's current row, and followDataSet, connected next, sets it again.
    connect(&cdstOne, &ClientDataSet::rowsReset, m_model, &Model::reset);
    connect(&cdstOne, &ClientDataSet::rowsReset, this, &HlpOneDialog::followDataSet);
    connect(&cdstOne, &ClientDataSet::afterScroll, this, &HlpOneDialog::followDataSet);
    connect(dgrdOne->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // Rows count from 0 and records from 1: row 4 is record 5. The comparison ends the
                // circle with followDataSet, since a row set from the dataset already matches its
                // record and moves nothing.
                if (current.isValid() && cdstOne.recNo() != current.row() + 1)
                    cdstOne.setRecNo(current.row() + 1);
            });
    // A dialog that closes in any way lets go of its list.
    connect(this, &QDialog::finished, &cdstOne, &ClientDataSet::close);
}

// The grid's current row follows the dataset's record.
void HlpOneDialog::followDataSet()
{
    const int row = cdstOne.recNo() - 1;
    // A closed dataset has a row count of 0, so it leaves the grid as it is.
    if (row < 0 || row >= m_model->rowCount())
        return;
    const QModelIndex current = dgrdOne->currentIndex();
    if (current.isValid() && current.row() == row)
        return;
    // Keeps the column the user was in; the first one serves when the grid has no current cell.
    const int column = current.isValid() ? current.column() : 0;
    dgrdOne->setCurrentIndex(m_model->index(row, column));
}

Result<void> HlpOneDialog::prepare(ProviderConnection &server, const QString &provider,
                                   const HlpOneArgs &args)
{
    cdstOne.close();
    QStringList names;
    QList<FieldType> types;
    QList<bool> given;
    // The three lists grow in step with the parameters: two of them become p1 and p2, both typed
    // as text and marked as given.
    for (qsizetype i = 0; i < args.params.size(); ++i) {
        names << u"p%1"_s.arg(i + 1);
        types << FieldType::Text;
        given << true;
    }
    auto opened = pCdsOpenSql(cdstOne, &server, provider, QString(), QString(), args.sql, names,
                              types, args.params, given);
    // A failed open returns here, before the stored fields and targets are replaced.
    if (!opened)
        return opened;

    // Separates code fields from name fields: "A;B/C" gives "A;B" and "C". Without a slash the
    // first field alone is the code, so "A;B;C" gives "A" and "B;C". takeFirst has an element to
    // take even for an empty text.
    const qsizetype slash = args.fields.indexOf(u'/');
    if (slash >= 0) {
        gsColCodeFields = args.fields.left(slash);
        gsColNameFields = args.fields.mid(slash + 1);
    } else {
        QStringList all = args.fields.split(u';');
        gsColCodeFields = all.takeFirst();
        gsColNameFields = all.join(u';');
    }
    gsResultFields = args.resultFields;
    gsReceiveFields = args.receiveFields;
    gsReceiveObjects = args.targets;
    gsInPutFormName = args.inputFormName;
    gsInputFormCaption = args.inputFormCaption;
    gtInputFormClass = args.inputFormClass;
    sbtnInput->setVisible(!args.inputFormName.isEmpty());

    setColumns(hlpOneFields(args.fields), args.headers.split(u';'), args.widths.split(u';'));
    if (!m_fields.isEmpty())
        cdstOne.setIndexFieldNames(m_fields.first());
    if (args.searchText.isEmpty()) {
        cdstOne.first();
    } else {
        // Setting a new text emits textChanged, and edtSearchChange then does the search. It comes
        // after the index is set to the first field, so the search starts on that order.
        edtSearch->setText(args.searchText);
    }
    followDataSet();
    return {};
}

void HlpOneDialog::setColumns(const QStringList &fields, const QStringList &headers,
                              const QStringList &widths)
{
    m_fields = fields;
    m_model->setColumns(fields, headers);
    QHeaderView *header = dgrdOne->horizontalHeader();
    for (int i = 0; i < fields.size(); ++i) {
        // Puts back columns that sortByColumn moved before the dialog was prepared again. From the
        // order 2, 0, 1 the first pass gives 0, 2, 1 and the second 0, 1, 2.
        header->moveSection(header->visualIndex(i), i);
        bool ok = false;
        // A missing, empty or non-numeric width fails the conversion and leaves the column's width
        // alone.
        const int width = widths.value(i).trimmed().toInt(&ok);
        if (ok)
            dgrdOne->setColumnWidth(i, width);
    }
}

void HlpOneDialog::sortByColumn(int logicalColumn)
{
    if (logicalColumn < 0 || logicalColumn >= m_fields.size())
        return;
    QHeaderView *header = dgrdOne->horizontalHeader();
    // Just the visual place changes. The logical number stays, so m_fields and the model's columns
    // still fit the next click.
    header->moveSection(header->visualIndex(logicalColumn), 0);
    cdstOne.setIndexFieldNames(m_fields[logicalColumn]);
    followDataSet();
}

void HlpOneDialog::edtSearchChange()
{
    if (!cdstOne.isActive())
        return;
    cdstOne.findNearest({edtSearch->text()});
}

bool HlpOneDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Keys typed in the search box drive the list, so the focus can stay there. Returning true
    // ends the key's journey: Enter does not go on to press a default button of the dialog.
    if (watched == edtSearch && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            sbtnSelectClick();
            return true;
        case Qt::Key_Up:
            cdstOne.prior();
            return true;
        case Qt::Key_Down:
            cdstOne.next();
            return true;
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
    // Has to run before the close below, as it reads the current record. A slot cannot return the
    // error, so it is kept for run, and the dialog is accepted even then.
    auto written = writeLookupTargets(cdstOne, gsResultFields, gsReceiveFields, gsReceiveObjects);
    if (!written)
        m_writeError = written.error();
    cdstOne.close();
    accept();
}

void HlpOneDialog::sbtnExitClick()
{
    cdstOne.close();
    reject();
}

Result<void> HlpOneDialog::run()
{
    // Clears the error of an earlier run. A cancelled lookup returns success too, so the result
    // tells of write errors and not of whether a row was picked.
    m_writeError.reset();
    exec();
    if (m_writeError)
        return *m_writeError;
    return {};
}

} // namespace korvo
