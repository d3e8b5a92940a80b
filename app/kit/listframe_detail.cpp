// The detail panel of the status views: header details and lines of the current document.
#include "app/kit/listframe.h"

#include "platform/data/clientdataset.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/named.h"
#include "platform/ui/ribbon.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

// Shows the header details and lines of one document inside a status view, and reports the current
// line in the view's status bar. The panel is built hidden; the display button runs open(), which
// calls the window's loader, and the close button runs closePanel(). Signals of the lines dataset
// drive showLineStatus(), which writes only while the panel is open. The header boxes stay unbound
// until bindHeader() names a list, and they can be bound again when another list becomes the
// active one. Dataset, button and status bar belong to the caller and are only referred to here.
DetailPanel::DetailPanel(QWidget *parent, ClientDataSet &lines, QPushButton *btnDisplay,
                         StatusPanels *status, const DetailPanelSetup &setup)
    : QFrame(parent)
    , m_lines(lines)
    , m_button(btnDisplay)
    , m_status(status)
{
    setObjectName(u"plSub"_s);
    setFrameShape(QFrame::StyledPanel);
    auto *main = new QVBoxLayout(this);
    auto *title = new QHBoxLayout;
    title->addWidget(
        new QLabel(
            setup.title.isEmpty()
                ? u"전표상세보기(상세보기사항은 보조기능-보고서출력-납품현황(세부양식-납품현황)에서 "
                  "엑셀로 저장 할 수 있습니다."_s
                : setup.title,
            this),
        1);
    auto *btnClose = makeNamed<QPushButton>(this, u"btnSubClose"_s, u"닫기"_s);
    title->addWidget(btnClose);
    main->addLayout(title);

    if (setup.headerBoxes) {
        // Custom captions count only as a full set of five; with any other number all the defaults
        // are used, so captions.at(0) to at(4) always exist.
        const QStringList captions = setup.headerCaptions.size() == 5
                                         ? setup.headerCaptions
                                         : QStringList{u"담당자"_s, u"납품장소"_s, u"인도조건"_s,
                                                       u"결제조건"_s, u"참고사항"_s};
        auto *boxes = new QGridLayout;
        for (int i = 0; i < 4; ++i) {
            auto *edit = makeNamed<DBEdit>(this, u"dedtA"_s + QString::number(i + 1));
            edit->setReadOnly(true);
            boxes->addWidget(new QLabel(captions.at(i), this), i, 0);
            boxes->addWidget(edit, i, 1);
            m_headerBoxes << edit;
        }
        auto *memo = makeNamed<DBMemo>(this, u"dmemA5"_s);
        memo->setReadOnly(true);
        memo->setMaximumHeight(60);
        boxes->addWidget(new QLabel(captions.at(4), this), 4, 0, Qt::AlignTop);
        boxes->addWidget(memo, 4, 1);
        // The memo goes in last, after dedtA1 to dedtA4, so it has index 4, which bindHeader()
        // maps to the field a5.
        m_headerBoxes << memo;
        main->addLayout(boxes);
    }

    dgrdExcute = makeNamed<DataGrid>(this, u"dgrdExcute"_s);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const QString amount = QString::fromUtf16(kListAmountFormat);
    QList<GridColumn> columns{GridColumn(u"stname"_s, u"품  명"_s, 160),
                              GridColumn(u"stsize"_s, u"규  격"_s, 120),
                              GridColumn(u"stunit"_s, u"단위"_s, 40),
                              GridColumn(u"icode"_s, u"비목"_s, 40),
                              quantityColumn(u"qty"_s, u"수량"_s, 70),
                              GridColumn(u"upr"_s, u"단가"_s, 80, right, amount),
                              GridColumn(u"kumk"_s, u"금액"_s, 90, right, amount),
                              GridColumn(u"remark"_s,
                                         setup.remarkCaption.isEmpty() ? u"비 고"_s
                                                                       : setup.remarkCaption,
                                         120)};
    if (setup.brand)
        columns << GridColumn(u"brand"_s, u"메이커"_s, 80);
    // Columns given by the window replace the whole list, so brand and remarkCaption then have no
    // effect.
    if (!setup.columns.isEmpty())
        columns = setup.columns;
    m_lineStatus = setup.lineStatus;
    setupListGrid(dgrdExcute, columns, &m_lines);
    main->addWidget(dgrdExcute, 1);
    hide();

    if (m_button)
        connect(m_button, &QPushButton::clicked, this, &DetailPanel::open);
    connect(btnClose, &QPushButton::clicked, this, &DetailPanel::closePanel);
    // Both signals can come while the panel is closed; showLineStatus() filters those out through
    // m_open.
    connect(&m_lines, &ClientDataSet::dataChanged, this, &DetailPanel::showLineStatus);
    connect(&m_lines, &ClientDataSet::afterOpen, this, &DetailPanel::showLineStatus);
}

void DetailPanel::bindHeader(ClientDataSet *list)
{
    const QStringList fields{u"a1"_s, u"a2"_s, u"a3"_s, u"a4"_s, u"a5"_s};
    // Box i shows field a(i+1). The loop does nothing when the panel was made without header
    // boxes. The casts are needed because the list holds plain widgets and the two control types
    // are bound separately.
    for (qsizetype i = 0; i < m_headerBoxes.size(); ++i) {
        if (auto *edit = dynamic_cast<DBEdit *>(m_headerBoxes.at(i)))
            edit->setDataField(list, fields.at(i));
        else if (auto *memo = dynamic_cast<DBMemo *>(m_headerBoxes.at(i)))
            memo->setDataField(list, fields.at(i));
    }
}

void DetailPanel::open()
{
    // Set before the loader runs: opening the lines signals afterOpen, and showLineStatus() would
    // ignore it while m_open is false.
    m_open = true;
    show();
    if (m_button)
        m_button->hide();
    if (m_load)
        m_load();
}

void DetailPanel::closePanel()
{
    // Cleared first, so later moves in the lines no longer write into the status panels, which are
    // free for other texts.
    m_open = false;
    hide();
    // At most the first two panels are emptied, fewer when the bar has fewer, and this happens
    // even if lineStatus is off.
    if (m_status)
        for (int i = 0; i < std::min(2, m_status->panelCount()); ++i)
            m_status->setPanelText(i, QString());
    if (m_button)
        m_button->show();
}

void DetailPanel::showLineStatus()
{
    // Both panels are needed, so a bar with only one gets no line status at all.
    if (!m_open || !m_lineStatus || !m_status || m_status->panelCount() < 2)
        return;
    // Without a current line the texts are emptied, or the material of the previous document would
    // stay in view.
    if (!m_lines.isActive() || m_lines.isEmpty()) {
        m_status->setPanelText(0, QString());
        m_status->setPanelText(1, QString());
        return;
    }
    auto text = [this](const QString &field) { return m_lines.fieldByName(field).asString(); };
    // On the third of twelve lines the first panel reads "※자재갯수 : 3 / 12". The second needs
    // stitem_stcode in the lines as well, although the default columns do not show it.
    m_status->setPanelText(0, u"※자재갯수 : "_s + QString::number(m_lines.recNo()) + u" / "_s
                                  + QString::number(m_lines.recordCount()));
    m_status->setPanelText(1, u" [ "_s + text(u"stitem_stcode"_s) + u" ] [ "_s + text(u"stname"_s)
                                  + u" ] [ "_s + text(u"stsize"_s) + u" ] [ "_s + text(u"stunit"_s)
                                  + u" ]"_s);
}

}   // namespace korvo
