#pragma once

#include "app/core/einvoicesettings.h"

#include <QString>

namespace korvo::test {

// The stand-in of the electronic tax-invoice service that server/netctl runs on the base
// address: korvo.ini's [einvoice] with the client account's password from fixture.ini (the
// client itself takes it from the keyring). Fails the calling test when no network runs.
EinvoiceSettings einvoiceSettings();

// The same, with the password kept for the run (keepEinvoicePassword), so that windows that
// connect by themselves (openEinvoiceConnection) find it without a keyring.
EinvoiceSettings keepEinvoiceFixturePassword();

// A session with the stand-in's database as the client account, for set-up and read-back.
// Fails the calling test when it cannot connect.
MySqlConnection einvoiceSession();

// The request log of the stand-in's page: one line per request, "GET <path>?<query> <answer>".
QString einvoicePageLog();

}   // namespace korvo::test
