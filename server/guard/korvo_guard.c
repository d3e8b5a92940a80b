/*
 * korvo_guard: refuses PREPARE TRANSACTION to every login but the one named by
 * korvo_guard.prepare_role (the servers' peer login) and superusers.
 *
 * A prepared transaction outlives its session: it keeps its locks and one of the server's
 * max_prepared_transactions slots until someone commits or rolls it back. Only the servers'
 * own two-phase writes are to hold them, so any other login's PREPARE TRANSACTION is refused
 * before it runs, whatever the transaction did (wrote, locked, or only read).
 *
 * Loaded through shared_preload_libraries. The login that decides is the one the session
 * authenticated as, so neither SET ROLE nor SET SESSION AUTHORIZATION lends another's right.
 */
#include "postgres.h"

#include "access/xact.h"
#include "fmgr.h"
#include "miscadmin.h"
#include "nodes/parsenodes.h"
#include "tcop/utility.h"
#include "utils/acl.h"
#include "utils/guc.h"

PG_MODULE_MAGIC;

void _PG_init(void);

static ProcessUtility_hook_type previous_hook = NULL;
static char *prepare_role = NULL;

/* Whether the session's login may prepare a transaction. */
static bool
may_prepare(void)
{
	Oid			login = GetAuthenticatedUserId();
	Oid			allowed;

	if (superuser_arg(login))
		return true;
	if (prepare_role == NULL || prepare_role[0] == '\0')
		return false;
	allowed = get_role_oid(prepare_role, true);
	return OidIsValid(allowed) && is_member_of_role_nosuper(login, allowed);
}

static void
guard_process_utility(PlannedStmt *pstmt, const char *queryString, bool readOnlyTree,
					  ProcessUtilityContext context, ParamListInfo params,
					  QueryEnvironment *queryEnv, DestReceiver *dest, QueryCompletion *qc)
{
	Node	   *parsetree = pstmt->utilityStmt;

	/*
	 * In a failed transaction PREPARE TRANSACTION only rolls it back: nothing to refuse, and
	 * no catalog may be read there.
	 */
	if (IsA(parsetree, TransactionStmt)
		&& ((TransactionStmt *) parsetree)->kind == TRANS_STMT_PREPARE
		&& !IsAbortedTransactionBlockState() && !may_prepare())
		ereport(ERROR,
				(errcode(ERRCODE_INSUFFICIENT_PRIVILEGE),
				 errmsg("permission denied to prepare a transaction"),
				 errdetail("Only the servers' own login may prepare transactions.")));

	if (previous_hook)
		previous_hook(pstmt, queryString, readOnlyTree, context, params, queryEnv, dest, qc);
	else
		standard_ProcessUtility(pstmt, queryString, readOnlyTree, context, params, queryEnv,
								dest, qc);
}

void
_PG_init(void)
{
	DefineCustomStringVariable("korvo_guard.prepare_role",
							   "The login (or group) besides superusers that may prepare transactions.",
							   "Empty: superusers only.",
							   &prepare_role,
							   "",
							   PGC_SIGHUP,
							   0,
							   NULL, NULL, NULL);
	MarkGUCPrefixReserved("korvo_guard");

	previous_hook = ProcessUtility_hook;
	ProcessUtility_hook = guard_process_utility;
}
