#pragma once

#include <QString>

class QLabel;
class QLineEdit;

namespace korvo {

class AppContext;
class ClientDataSet;
class FormHost;
class ProviderConnection;

// What the two customer-price windows share.

// The line under the price grids: " 연결기준자재 : [ code ] [ name ] [ size ] [ unit ]" for the
// standard material a member material is linked to, "" when it has none or it is not found.
// Reads through the window's scratch dataset.
QString mainitemLine(ClientDataSet &scratch, ProviderConnection &server, const QString &macode);

// The warehouse lookup of both windows: the member's warehouses, the chosen name and code into
// `name` and `code` (a cancel leaves them). An error is shown; answers whether the lookup ran.
bool pickWarehouse(AppContext &ctx, FormHost &host, QLabel *name, QLineEdit *code);

// Moves a price list to the nearest material name, first ordering it by name, size and unit
// unless another order is set.
void searchByName(ClientDataSet &list, const QString &text);

// " [ code ] [ name ] [ size ] [ unit ]" of the list's current material.
QString materialPanelText(ClientDataSet &list, const QString &codeField);

}   // namespace korvo
