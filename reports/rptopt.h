#pragma once

// The report output centre "보고서 출력": the member's catalogue in three lists (group, sub-report,
// total kind), the period, filters and option groups of the chosen report, its print options
// (page "  확장옵션  ") and the runs through the report runner. The print forms read the centre
// through ReportCentre (approvals, footer, margins, pages) and ReportCentreInput (period and
// choices); the lookup of a form is by the catalogue row's code.
#include "app/host/formbase.h"
#include "app/print/reportrun.h"
#include "reports/listreport.h"
#include "reports/rptopt_data.h"

#include <QGroupBox>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QAction;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QFrame;

namespace korvo {

class ButtonEdit;
class RptPageSketch;

// A captioned group of radio buttons with an item index (0 for the first).
class RptRadioGroup final : public QGroupBox
{
public:
    RptRadioGroup(const QString &caption, const QStringList &items, QWidget *parent);
    int itemIndex() const;
    void setItemIndex(int index);
    QButtonGroup *buttons = nullptr;
};

class TfrmRptOpt final : public WindowForm,
                         public ReportCentre,
                         public ReportCentreInput,
                         public ListReportCentre
{
    Q_OBJECT
public:
    TfrmRptOpt(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    ~TfrmRptOpt() override;

    // Reads the catalogue, completes the member's option rows and chooses the first report.
    Result<void> FormCreate() override;

    ReportCentreSettings reportCentreSettings() const override;
    ReportCentreChoices reportCentreChoices() const override;
    // A list form's closing step: the material search box emptied, its panel hidden.
    void clearMaterialSearch() override;

    // Runs the chosen report: mode 0 preview, 1 print, 2 only laid out (what a test reads).
    // Nothing is run (nullopt) when the run stops before the runner: a reversed period, a
    // refused logo, or the material search panel that continues the run.
    std::optional<ReportRunOutcome> runReport(int mode);
    // The search panel's button: the run continues with the panel's text (mode as its caption,
    // or `mode` when not negative).
    std::optional<ReportRunOutcome> runFromPanel(int mode = -1);
    // "엑셀저장": the delivery lines to a workbook; answers the path written ("" for none).
    QString exportDeliveryLines();
    // Moves the current group to the other list ("미사용" / "사  용").
    void moveCurrentGroup();

    // Chooses the report of that catalogue key in the three lists of the shown page; false
    // when the page does not list it.
    bool chooseReport(const QString &ricode);
    // The chosen report: its catalogue row and option row (empty when there is none).
    const RptCatalogueRow *currentReport() const;
    const std::optional<RptOptionRow> &currentOption() const { return m_option; }
    RptPeriodText periodText() const { return pGetPeriod(m_period); }
    QString listFlag() const { return m_listFlag; }
    QString gsNameCode = QStringLiteral("0");

    // left column
    QCheckBox *chkForm[5] = {};
    QPushButton *spninvert = nullptr;
    QTabWidget *pgeForms = nullptr;
    QLineEdit *edtSearch1 = nullptr;
    QLineEdit *edtSearch2 = nullptr;
    QListWidget *dgrdRptInfo2 = nullptr;
    QListWidget *dgrdRptInfo2x = nullptr;
    QMenu *pmnuRptOpt = nullptr;
    QAction *N2 = nullptr;
    // right part
    QLineEdit *dedtTitle = nullptr;
    QTabWidget *pgePrint = nullptr;
    QListWidget *dgrdRptInfo3 = nullptr;
    QListWidget *dgrdRptInfo4 = nullptr;
    QGroupBox *grpButtons = nullptr;
    QPushButton *sbtnSite = nullptr;
    QPushButton *sbtnCustomer = nullptr;
    QPushButton *sbtnItem = nullptr;
    QPushButton *sbtnStitem = nullptr;
    QGroupBox *grpTerm1 = nullptr;
    QSpinBox *spnPeriod[8] = {};   // from year, month, day, number, to year, month, day, number
    QLabel *lblFrom1 = nullptr;
    QLabel *lblTo1 = nullptr;
    RptRadioGroup *rgrpNameCode = nullptr;
    RptRadioGroup *rgrpKumk0 = nullptr;
    RptRadioGroup *rgrpItem = nullptr;
    RptRadioGroup *rgrpTaxgubn = nullptr;
    RptRadioGroup *rgrpTaxgubn1 = nullptr;
    RptRadioGroup *rgrpSup = nullptr;
    RptRadioGroup *rgrpSup1 = nullptr;
    RptRadioGroup *rgrpadj = nullptr;
    RptRadioGroup *rgrpgubn2 = nullptr;
    RptRadioGroup *rgrpSupGubn = nullptr;
    // bottom bar
    QPushButton *tbtnExcel = nullptr;
    QPushButton *tbtnPreview = nullptr;
    QPushButton *tbtnPrint = nullptr;
    QPushButton *tbtnExit = nullptr;
    // material search panel
    QFrame *pnlSel = nullptr;
    QLineEdit *edtSearch = nullptr;
    QPushButton *AdvGlowButton5 = nullptr;
    QPushButton *AdvGlowButton6 = nullptr;
    // options page
    ButtonEdit *dedtSignCode[2] = {};
    QLabel *lblSignName[2] = {};
    QLabel *stxtSign[2][8] = {};
    QPushButton *SpeedButton[2] = {};
    QCheckBox *chkSignOne = nullptr;
    QRadioButton *rdPrintAll = nullptr;
    QRadioButton *rdPrintSel = nullptr;
    QSpinBox *spnFromPrt = nullptr;
    QSpinBox *spnToPrt = nullptr;
    QSpinBox *spnCount = nullptr;
    QSpinBox *spnMarginT = nullptr;
    QSpinBox *spnMarginB = nullptr;
    QSpinBox *spnMarginL = nullptr;
    RptPageSketch *pnlReport = nullptr;
    QLineEdit *dedtISO = nullptr;
    QLineEdit *dedtPaper = nullptr;
    ButtonEdit *edtElogo = nullptr;
    QCheckBox *chkElogo = nullptr;
    QLabel *imgElogo = nullptr;
    QCheckBox *chkSign1 = nullptr;
    QCheckBox *chkSign2 = nullptr;
    QCheckBox *chkPageNo = nullptr;
    QCheckBox *chkPrintDate = nullptr;
    QLineEdit *medtPrintDate = nullptr;
    QCheckBox *chkIso[3] = {};   // left, centre, right
    QComboBox *cmbIso[3] = {};

    // Handlers the tests and the widgets call.
    void categoryClick();
    void spninvertClick();
    void pgeFormsChange();
    void groupChange();
    void subReportChange();
    void totalKindChange();
    void periodChange(int box);
    void signCodeExit(int line);
    void signCodeButton(int line);
    void signClear(int line);
    void marginExit(int which);   // 0 top, 1 bottom, 2 left
    void footerChange(int place);
    void footerSwitch(int place);
    void logoChosen(const QString &path);
    void storeBoundBoxes();   // title, ISO, paper and approval codes to the option row

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildUi();
    QWidget *buildOptionsPage();
    void connectEvents();
    void connectOptionEvents();

    QListWidget *groupList() const;
    // The catalogue, the member's option rows and the company row, read (and made) once; when
    // the server could not be reached, again before the next group list is read.
    bool prepare();
    void requeryGroups();
    // A read's failure, told in a message; while the window opens only the first one is told
    // (when the server cannot be reached every read fails alike).
    void tellError(const QString &message);
    void fillList(QListWidget *list, const QList<RptListRow> &rows);
    // A click on the chosen entry of a list whose entries could not be read reads them again.
    void chooseAgain(QListWidget *list);
    void setVisibility();
    void showPeriodParts(const QString &flags);
    void showFilterButtons(const QString &flags);
    void readPeriodBoxes();
    void writePeriodBoxes();
    void showOptions();
    void showApprovers();
    void showLogo(bool always = false);   // always: the window's first showing
    bool saveOption();
    void reloadApprovers();
    std::optional<ReportRunOutcome> runNow(int mode, const QString &code, const QString &loadText);
    void enableForPanel(bool enabled);
    RptRadios radios() const;
    RptKey currentKey() const;
    QString logoProblem(const QString &path) const;
    void runButton(int mode);
    bool refusedByRights() const;   // told when the user may not open the report's window
    void filterButton(int kind);
    void showSearchPanel(int mode);
    void hideSearchPanel();

    QList<RptCatalogueRow> m_catalogue;
    QList<RptListRow> m_groups, m_subs, m_kinds;
    std::optional<RptOptionRow> m_option;        // as the boxes show it
    std::optional<RptOptionRow> m_optionSaved;   // as the server has it
    QString m_searchText;
    int m_catIndex = -1;
    RptApprovalLine m_line[2];
    RptCompany m_company;
    QString m_listFlag = QStringLiteral("0");
    QString m_categories[5];
    RptPeriod m_period;
    RptFooterItems m_footer{0, 1, 2};
    RptVisibility m_vis;
    int m_panelMode = 0;
    bool m_busy = false;               // lists being filled: row changes are not handled
    bool m_prepared = false;           // prepare() has read what it reads
    bool m_opening = false;            // FormCreate runs
    bool m_toldOpening = false;        // a failure of the opening was told
    QListWidget *m_unread = nullptr;   // the list whose chosen entry's own list could not be read
    QTableWidget *m_excelGrid = nullptr;
};

// Registers the window "frmRptOpt".
void registerReportCentre(class FormRegistry &forms);

}   // namespace korvo
