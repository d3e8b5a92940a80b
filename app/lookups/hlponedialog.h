#pragma once

#include "app/host/formbase.h"
#include "app/lookups/lookuprow.h"
#include "platform/data/clientdataset.h"
#include "platform/data/result.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace korvo {

class DataGrid;
class ProviderConnection;

// Makes the master-data window of a lookup's add button, with the given parent.
using InputFormFactory = std::function<QWidget *(QWidget *parent)>;

// What a caller hands to a one-pick lookup: the list's SQL text, the shown fields (";" apart, a
// first "/" counting as one more separator) with their headers and pixel widths, a text to
// search for at once, and the master-data window that the add button opens (name empty: no add
// button). The named lookups come from the catalog (lookupArgs, app/lookups/lookups.h). A
// window that copies several fields of the chosen row may name them in resultFields and the
// fields that receive them in receiveFields, for its own use; the lookup reads neither.
struct HlpOneArgs
{
    QString sql;
    QVariantList params;   // values of the SQL text's ":name" placeholders, in order
    QString fields;
    QString headers;
    QString widths;
    QString resultFields;
    QString receiveFields;
    QString searchText;
    QString inputFormName;
    QString inputFormCaption;
    InputFormFactory inputFormClass;
};

// Offers the customer window ("frmInpCust", "거래처정보") on a lookup's add button, made by
// `host` (without a host the button names the window only).
void offerCustomerWindow(HlpOneArgs &args, FormHost *host);

// The common one-pick lookup dialog (caption "조회"): a search box over a sorted list; the user
// picks a row, which the dialog hands back to its caller. TfrmHlpOne and TfrmHlpOneB add where
// the list comes from.
class HlpOneDialog : public DialogForm
{
public:
    // Fields the lookup routines fill.
    QString gsColCodeFields, gsColNameFields;
    QString gsInPutFormName, gsInputFormCaption;
    InputFormFactory gtInputFormClass;
    QPointer<QWidget> goInputForm;

    QLineEdit *edtSearch = nullptr;
    DataGrid *dgrdOne = nullptr;
    ClientDataSet cdstOne;
    QPushButton *sbtnSelect = nullptr;
    QPushButton *sbtnExit = nullptr;
    QPushButton *sbtnInput = nullptr;

    // Opens the list on the provider, takes the arguments, builds the columns, sorts by the
    // first one and searches for the search text. An SQL error is returned (dialog not shown).
    Result<void> prepare(ProviderConnection &server, const QString &provider,
                         const HlpOneArgs &args);
    // Shows the dialog modally; answers the chosen row, or nothing when the user cancelled.
    std::optional<LookupRow> pick();

    void edtSearchChange();
    void sbtnSelectClick();
    void sbtnExitClick();
    // Sorts by the field of a shown column and makes it the first column.
    void sortByColumn(int logicalColumn);

protected:
    HlpOneDialog(AppContext &ctx, FormHost &host, const QString &formName, QWidget *parent);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void connectEvents();
    void setColumns(const QStringList &fields, const QStringList &headers,
                    const QStringList &widths);
    QStringList m_fields;
    std::optional<LookupRow> m_chosen;
};

// Binds a dataset to a provider and opens it on `sql`, whose ":name" placeholders take
// `values` in order (as text). Errors are returned.
Result<void> openWithValues(ClientDataSet &dataSet, ProviderConnection &server,
                            const QString &provider, const QString &sql,
                            const QVariantList &values);

// Opens a window's lookup lists in turn. A list that cannot be read leaves its codes unknown;
// showFailures() then shows the reasons of all failed lists in one message.
class ListOpener
{
public:
    explicit ListOpener(ProviderConnection &server)
        : m_server(server)
    { }
    void open(ClientDataSet &dataSet, const QString &provider, const QString &sql,
              const QVariantList &values);
    // One message with the reason of each failed list, each reason once.
    void showFailures() const;
    bool failed() const { return !m_failed.isEmpty(); }

private:
    ProviderConnection &m_server;
    QStringList m_failed;
};

// Sorts a grid's dataset by the field of one column and makes that column the first.
void sortGridByColumn(DataGrid &grid, int logicalColumn);

// The fields of a lookup's field list, in order ("a;b/c;d" gives a, b, c, d).
QStringList hlpOneFields(const QString &fieldList);

}   // namespace korvo
