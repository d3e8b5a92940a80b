// The options page "  확장옵션  " of the report output centre: approval lines, page range and
// copies, margins, footer texts and places, logo, print date; and what the runner reads of them.
#include "reports/rptopt.h"
#include "reports/rptopt_sketch.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "app/lookups/hlpone.h"
#include "app/print/reportrun_layout.h"
#include "platform/data/connection.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/msgbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Compared with the file size in bytes: 29999 is accepted and 30000 is refused with the message
// below.
constexpr qint64 kRptLogoMaxBytes = 29999;

const QString kRptLogoTooBig = u"파일 크기는 30KB 를 넘길 수 없습니다."_s;

}   // namespace

// Mostly uses signals that Qt sends for user actions alone (textEdited, editingFinished,
// activated, clicked), so showOptions can fill the boxes without storing anything.
// QSpinBox::valueChanged is different and also fires on setValue, which is why showOptions blocks
// it.
void TfrmRptOpt::connectOptionEvents()
{
    for (int line = 0; line < 2; ++line) {
        ButtonEdit *code = dedtSignCode[line];
        // Setting the text does not send textEdited again, so the change to upper case cannot call
        // itself.
        connect(code, &QLineEdit::textEdited, this, [code](const QString &text) {
            if (text != text.toUpper())
                code->setText(text.toUpper());
        });
        connect(code, &QLineEdit::editingFinished, this, [this, line] { signCodeExit(line); });
        connect(code, &ButtonEdit::buttonClicked, this, [this, line] { signCodeButton(line); });
        connect(SpeedButton[line], &QPushButton::clicked, this, [this, line] { signClear(line); });
    }
    // The index order top, bottom, left is the one marginExit decodes. setMargins is called in
    // another order: top, left, bottom.
    QSpinBox *margins[3] = {spnMarginT, spnMarginB, spnMarginL};
    for (int which = 0; which < 3; ++which) {
        connect(margins[which], &QSpinBox::editingFinished, this,
                [this, which] { marginExit(which); });
        // The sketch follows each change of value, while storing waits for editingFinished, so
        // turning the wheel does not write to the database at every step.
        connect(margins[which], &QSpinBox::valueChanged, this, [this] {
            pnlReport->setMargins(spnMarginT->value(), spnMarginL->value(), spnMarginB->value());
        });
    }
    for (int place = 0; place < 3; ++place) {
        connect(cmbIso[place], &QComboBox::activated, this, [this, place] { footerChange(place); });
        connect(chkIso[place], &QCheckBox::clicked, this, [this, place] { footerSwitch(place); });
    }
    connect(dedtISO, &QLineEdit::editingFinished, this, [this] { storeBoundBoxes(); });
    connect(dedtPaper, &QLineEdit::editingFinished, this, [this] { storeBoundBoxes(); });
    connect(edtElogo, &ButtonEdit::buttonClicked, this, [this] {
        // Qt reads these pictures; metafiles it cannot, so they are not offered.
        const QString path = QFileDialog::getOpenFileName(
            this, u"로고"_s, edtElogo->text(),
            u"All (*.jpg *.jpeg *.bmp *.png *.ico);;JPEG Image File (*.jpg *.jpeg);;"
            "Bitmaps (*.bmp);;PNG Image File (*.png);;Icons (*.ico)"_s);
        if (!path.isEmpty())
            logoChosen(path);
    });
    // The logo switch only enables its boxes; it leaves the chosen report alone.
    connect(chkElogo, &QCheckBox::clicked, this, [this] {
        const bool on = chkElogo->isChecked() && chkElogo->isEnabled();
        edtElogo->setEnabled(on);
        imgElogo->setEnabled(on);
    });
    auto pages = [this] {
        spnFromPrt->setEnabled(rdPrintSel->isChecked());
        spnToPrt->setEnabled(rdPrintSel->isChecked());
    };
    connect(rdPrintAll, &QRadioButton::toggled, this, pages);
    connect(rdPrintSel, &QRadioButton::toggled, this, pages);
    connect(spnFromPrt, &QSpinBox::valueChanged, this, [this](int from) {
        // Raising the minimum first also stops the user from later entering an end below the
        // start. With pages 1 to 3, a start of 5 moves the end to 5.
        spnToPrt->setMinimum(from);
        spnToPrt->setValue(rptToPage(from, spnToPrt->value()));
    });
    // The logo is decoded when its tab is opened; on the other tabs showLogo returns at once.
    connect(pgePrint, &QTabWidget::currentChanged, this, [this] { showLogo(); });
}

// Refreshes m_line from the codes in m_option without touching the labels, so showApprovers has to
// follow. Without an option row the code is empty and both lines come back empty.
void TfrmRptOpt::reloadApprovers()
{
    for (int line = 0; line < 2; ++line) {
        const QString code =
            m_option ? (line ? m_option->rosicode2 : m_option->rosicode1) : QString();
        auto approvers = readRptApprovalLine(m_host.SQLConnection(), m_ctx.signIn.gsMemberId, code);
        if (!approvers)
            tellError(approvers.error().message);
        // A failed read empties the line, so that the approvers of the report chosen before are
        // not taken for this one's.
        m_line[line] = approvers.valueOr({});
    }
}

// value(i) gives an empty text past the end of the list, which clears names left by a longer line.
// The boxes hold eight approvers, while reportCentreSettings passes on the whole list.
void TfrmRptOpt::showApprovers()
{
    for (int line = 0; line < 2; ++line) {
        lblSignName[line]->setText(m_line[line].siname);
        for (int i = 0; i < 8; ++i)
            stxtSign[line][i]->setText(m_line[line].approvers.value(i));
    }
}

// Puts m_option into the boxes. The approver names come from m_line, which is not read here, so
// reloadApprovers must run before this when another report is chosen.
void TfrmRptOpt::showOptions()
{
    const RptOptionRow o = m_option.value_or(RptOptionRow{});
    dedtTitle->setText(o.rotitle);
    dedtISO->setText(o.roisono);
    dedtPaper->setText(o.ropsize);
    dedtSignCode[0]->setText(o.rosicode1);
    dedtSignCode[1]->setText(o.rosicode2);
    for (QWidget *w : {static_cast<QWidget *>(dedtTitle), static_cast<QWidget *>(dedtISO),
                       static_cast<QWidget *>(dedtPaper), static_cast<QWidget *>(dedtSignCode[0]),
                       static_cast<QWidget *>(dedtSignCode[1])})
        w->setEnabled(m_option.has_value());
    // Without a row the footer arrangement and margins stay as they were; the text boxes above are
    // emptied and disabled.
    if (m_option) {
        m_footer = rptFooterFromColumns(o.roposiso, o.roposename, o.ropospsize);
        for (int place = 0; place < 3; ++place)
            cmbIso[place]->setCurrentIndex(m_footer[place]);
        // What prints: an empty margin prints 10 mm.
        const QSignalBlocker t(spnMarginT), b(spnMarginB), l(spnMarginL);
        // A column text of "70" shows as 50 and an empty one as 10. This changes the boxes alone:
        // m_option keeps its text, so merely showing a report does not make it differ from the
        // saved row.
        spnMarginT->setValue(rptClampMargin(marginOrDefault(o.rotmargin)));
        spnMarginB->setValue(rptClampMargin(marginOrDefault(o.robmargin)));
        spnMarginL->setValue(rptClampMargin(marginOrDefault(o.rolmargin)));
        // Needed because the blocked signals did not reach the sketch; it is now set once with all
        // three values.
        pnlReport->setMargins(spnMarginT->value(), spnMarginL->value(), spnMarginB->value());
    }
    for (int place = 0; place < 3; ++place)
        footerSwitch(place);
    showApprovers();
    showLogo();
}

// With always set, the tests for an option row and the logo tab are skipped. A company logo must
// still exist and the path box be empty, because a picture file chosen by the user comes first.
void TfrmRptOpt::showLogo(bool always)
{
    if ((!always && (!m_option || pgePrint->currentIndex() != 1)) || m_company.elogo.isEmpty()
        || !edtElogo->text().trimmed().isEmpty())
        return;
    // Tries JPEG, then BMP, then leaves Qt to recognise the format; a null image means the attempt
    // failed. If none succeeds the picture box stays as it is.
    QImage logo = QImage::fromData(m_company.elogo, "JPEG");
    if (logo.isNull())
        logo = QImage::fromData(m_company.elogo, "BMP");
    if (logo.isNull())
        logo = QImage::fromData(m_company.elogo);
    if (!logo.isNull())
        imgElogo->setPixmap(QPixmap::fromImage(logo));
}

bool TfrmRptOpt::saveOption()
{
    // True also when there is nothing to write, so a caller can read false as a failed save. The
    // comparison covers each field of the row.
    if (!m_option || m_option == m_optionSaved)
        return true;
    auto saved = saveRptOption(m_host.SQLConnection(), *m_option);
    if (!saved) {
        // Kept in the boxes and sent again with the next change or on closing.
        tellError(u"보고서 옵션을 저장하지 못했습니다.\r\r"_s + saved.error().message);
        return false;
    }
    m_optionSaved = m_option;
    return true;
}

// Takes over all five text boxes, whichever was left. The title keeps its spaces and the others
// are trimmed, as in readRptOption, so that leaving a box unedited does not look like a change.
void TfrmRptOpt::storeBoundBoxes()
{
    if (!m_option)
        return;
    // Remembered before the fields are overwritten, so that approvers are queried again when a
    // code has changed and not on each box that is left.
    const QString before1 = m_option->rosicode1, before2 = m_option->rosicode2;
    m_option->rotitle = dedtTitle->text();
    m_option->roisono = dedtISO->text().trimmed();
    m_option->ropsize = dedtPaper->text().trimmed();
    m_option->rosicode1 = dedtSignCode[0]->text().trimmed().toUpper();
    m_option->rosicode2 = dedtSignCode[1]->text().trimmed().toUpper();
    saveOption();
    if (m_option->rosicode1 != before1 || m_option->rosicode2 != before2) {
        reloadApprovers();
        showApprovers();
    }
}

// The line number is not needed, since storeBoundBoxes stores both codes and reloads both lines.
void TfrmRptOpt::signCodeExit(int)
{
    storeBoundBoxes();
}

// Three outcomes: a failed lookup is reported, a closed one without a choice changes nothing, and
// a chosen row replaces the code. Fields, headers and widths are parallel lists parted by
// semicolons.
void TfrmRptOpt::signCodeButton(int line)
{
    if (!m_option)
        return;
    HlpOneArgs args;
    args.sql = u"select sicode, siname from sign where member_mid = :p_mid and sicuse = '0'"_s;
    args.params = {m_ctx.signIn.gsMemberId};
    args.fields = u"sicode;siname"_s;
    args.headers = u"결재선코드;결재선명칭"_s;
    args.widths = u"100;130"_s;
    args.searchText = dedtSignCode[line]->text();
    const LookupPick picked = fHlpOne(m_ctx, m_host, args);
    if (!picked) {
        tellError(picked.error().message);
        return;
    }
    if (const auto &row = picked.value()) {
        dedtSignCode[line]->setText(row->value(u"sicode"_s));
        // setText does not send editingFinished, so the new code has to be stored here; signClear
        // does the same after emptying the box.
        storeBoundBoxes();
    }
}

void TfrmRptOpt::signClear(int line)
{
    dedtSignCode[line]->clear();
    storeBoundBoxes();
}

void TfrmRptOpt::marginExit(int which)
{
    QSpinBox *box = which == 0 ? spnMarginT : which == 1 ? spnMarginB : spnMarginL;
    box->setValue(rptClampMargin(box->value()));
    pnlReport->setMargins(spnMarginT->value(), spnMarginL->value(), spnMarginB->value());
    if (!m_option)
        return;   // no option row: nothing is stored
    // Takes over text still waiting in the other boxes before the margin is set. The second save
    // below writes the margin, or nothing if its text is the same as before.
    storeBoundBoxes();
    QString &column = which == 0   ? m_option->rotmargin
                      : which == 1 ? m_option->robmargin
                                   : m_option->rolmargin;
    column = QString::number(box->value());
    saveOption();
}

// Choosing an item that stands elsewhere swaps the two places, so all three boxes are set again.
// From {0, 1, 2}, choosing item 2 for place 0 gives {2, 1, 0}, stored as roposiso "2", roposename
// "1" and ropospsize "0". Without an option row the choice still counts in m_footer for printing.
void TfrmRptOpt::footerChange(int place)
{
    m_footer = rptFooterChoose(m_footer, place, cmbIso[place]->currentIndex());
    for (int p = 0; p < 3; ++p) {
        const QSignalBlocker block(cmbIso[p]);
        cmbIso[p]->setCurrentIndex(m_footer[p]);
        footerSwitch(p);
    }
    if (!m_option)
        return;
    storeBoundBoxes();
    m_option->roposiso = rptFooterColumn(m_footer, 0);
    m_option->roposename = rptFooterColumn(m_footer, 1);
    m_option->ropospsize = rptFooterColumn(m_footer, 2);
    saveOption();
}

void TfrmRptOpt::footerSwitch(int place)
{
    const bool on = chkIso[place]->isChecked();
    cmbIso[place]->setEnabled(on);
    // Item 1 is the company name, and the logo goes with it: the switch of the place holding it
    // also governs the logo boxes. The other two places leave them alone.
    if (m_footer[place] == 1) {
        chkElogo->setEnabled(on);
        edtElogo->setEnabled(on && chkElogo->isChecked());
        imgElogo->setEnabled(on && chkElogo->isChecked());
    }
}

// An empty answer means the file can be used. The size is tested before the picture is decoded, so
// a large file is not loaded just to be refused.
QString TfrmRptOpt::logoProblem(const QString &path) const
{
    const QFileInfo file(path);
    if (!file.isFile() || file.size() > kRptLogoMaxBytes)
        return kRptLogoTooBig;
    if (QImage(path).isNull())
        return u"로고 파일을 그림으로 읽을 수 없습니다."_s;
    return {};
}

void TfrmRptOpt::logoChosen(const QString &path)
{
    edtElogo->setText(path);
    const QString problem = logoProblem(path);
    if (!problem.isEmpty()) {
        fMsgBox(problem, u"파일 크기 확인"_s, MB_OK);
        return;
    }
    imgElogo->setPixmap(QPixmap::fromImage(QImage(path)));
}

// A snapshot of the page for the runner. Switches and page numbers come from the boxes, paper and
// margins from m_option, and the footer places from m_footer, so that it also works without an
// option row.
ReportCentreSettings TfrmRptOpt::reportCentreSettings() const
{
    ReportCentreSettings s;
    // A ticked line without approvers counts as off.
    s.line1 = {chkSign1->isChecked() && !m_line[0].approvers.isEmpty(), m_line[0].approvers};
    s.line2 = {chkSign2->isChecked() && !m_line[1].approvers.isEmpty(), m_line[1].approvers};
    s.signFirstPageOnly = chkSignOne->isChecked();
    // The date goes on without its dots: "2024.05.01" becomes "20240501".
    s.printDate = medtPrintDate->text().remove(u'.').trimmed();
    s.showPrintDate = chkPrintDate->isChecked();
    s.showPageNumber = chkPageNo->isChecked();
    if (m_option) {
        s.roisono = m_option->roisono;
        s.ropsize = m_option->ropsize;
        // The margins go as the row's text, not as the boxes show them, so an empty one is still
        // empty here.
        s.rotmargin = m_option->rotmargin;
        s.rolmargin = m_option->rolmargin;
        s.robmargin = m_option->robmargin;
    }
    s.roposiso = rptFooterColumn(m_footer, 0);
    s.roposename = rptFooterColumn(m_footer, 1);
    s.ropospsize = rptFooterColumn(m_footer, 2);
    s.ename = m_company.ename;
    s.logoOn = chkElogo->isChecked();
    s.logoPath = edtElogo->text().trimmed();
    // Indexed by place, each with its switch and the item it shows; the three columns above say
    // the same the other way round, a place for each item.
    for (int place = 0; place < 3; ++place)
        s.slots[place] = {chkIso[place]->isChecked(), m_footer[place]};
    s.printAll = rdPrintAll->isChecked();
    s.printSelected = rdPrintSel->isChecked();
    s.fromPage = spnFromPrt->value();
    s.toPage = spnToPrt->value();
    s.copies = spnCount->value();
    return s;
}

}   // namespace korvo
