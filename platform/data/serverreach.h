#pragma once

#include "platform/data/result.h"

#include <QString>

#include <optional>

namespace korvo {

// The part a server plays for the client's work: the member's own server, the central database
// (the base server) or a partner member's server.
enum class ServerRole { Own, Central, Partner };

// The user's text for a server of that role that could not be reached: it names the server and
// says that the work was not done.
QString unreachableServerText(ServerRole role);

// The role of the server that an error says could not be reached: the server's code KV008 with
// the message "korvo_unreachable:<role>" (a server function that needed another server, also
// when handed on as a reason text), or an error whose message is already the text for that
// role (a connection of that role that could not be opened again). Nothing for any other error.
std::optional<ServerRole> unreachableRole(const DbError &error);

// The user's text for work refused because the links between servers were all at work until
// the wait for one ended (the server's code KV009, message "korvo_busy"): the network is busy.
QString networkBusyText();
// Whether the error says so (the code, or the text already).
bool networkBusy(const DbError &error);

// The user's text for a copy of a document refused by the member's own server because an
// earlier copy of it to the same server is not yet decided (the server's code KV010, message
// "korvo_undecided", also when handed on as a reason text): nothing was sent, and it may be sent
// again in a moment.
QString undecidedCopyText();
// Whether the error says so (the code, or the text already).
bool undecidedCopy(const DbError &error);
// The user's text for a unit the server refused at its commit because a document's header
// totals (supply amount, tax, total) differ from its lines (the server's code KV011).
QString totalsRefusedText();
// Whether the error is that refusal (its code).
bool totalsRefused(const DbError &error);
// Whether the server refused a change of a sent or confirmed document (the server's code KV012);
// its message is the user's text, naming the document and its state.
bool stateLocked(const DbError &error);
// The user's text for a change refused because the row was changed or deleted on the server
// since this client read it (the client's own code 40001 when a change matched no row).
QString staleRowText();
// Whether the error is that refusal: the client's stale row, or a change refused for a state the
// server holds (KV012). Either way the document on the server differs from the one shown.
bool staleRow(const DbError &error);

// The error as the user reads it: the text naming the server for an unreachable one, the busy
// network's or the undecided copy's text, the stale row's text, otherwise the error's own
// message (the server's text of a locked document among them).
QString userMessage(const DbError &error);
// The reason kept beside a result that did not land: the text naming the server for an
// unreachable one, otherwise the error with its code (DbError::text()).
QString reasonText(const DbError &error);

}   // namespace korvo
