#pragma once

#include <QString>

namespace korvo {

// The datasets of the estimate window; every value travels as a parameter. The lookups the
// window shares with the statement window (customers, their sites, users, terms) are supsql's.
namespace estsql {
// The estimates of one day with the customer's code and name: :p_mid, :p_yyyymmdd.
extern const QString mast;
// The lines of one estimate; a line whose material row is missing still shows, its name marked:
// :p_mid, :p_syyyymmdd, :p_no.
extern const QString detail;
}   // namespace estsql

}   // namespace korvo
