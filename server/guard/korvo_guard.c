/*
 * korvo_guard: refuses PREPARE TRANSACTION to every login but the one named by
 * korvo_guard.prepare_role (the servers' peer login) and superusers, and bounds how many
 * connections of the gate login (korvo_guard.gate_role) one client address holds at once.
 *
 * A prepared transaction outlives its session: it keeps its locks and one of the server's
 * max_prepared_transactions slots until someone commits or rolls it back. Only the servers'
 * own two-phase writes are to hold them, so any other login's PREPARE TRANSACTION is refused
 * before it runs, whatever the transaction did (wrote, locked, or only read).
 *
 * Loaded through shared_preload_libraries. The login that decides is the one the session
 * authenticated as, so neither SET ROLE nor SET SESSION AUTHORIZATION lends another's right.
 *
 * Every client signs in through the one gate login, whose connection limit is shared by all of
 * them: one address holding that many would keep every other member from signing in. So once a
 * gate connection has authenticated, it takes a place in a table in shared memory (address and
 * process), under a lock, and is refused when its address holds korvo_guard.gate_per_address
 * places already; the place is given back when the session ends. Addresses listed in
 * korvo_guard.gate_trusted_addresses are not bounded (only by the login's own limit).
 *
 * Locks a client could hold against others: the client logins (the gate, and the members of
 * korvo_guard.client_group, the session logins) may not LOCK TABLE (a member's right to write
 * its own rows of a shared table would otherwise lock the whole table for every member); the
 * server's functions, running as their owner, still may. No login without CREATEROLE changes
 * the settings of a role (PostgreSQL lets a login set its own role's defaults): the gate login
 * could otherwise turn off every client's timeouts at once, a session login those of its other
 * connections. The gate login, shared by every client, runs each statement with its
 * idle_in_transaction_session_timeout on and at most korvo_guard.gate_idle_in_transaction_timeout:
 * a statement that turns it off or longer (SET, set_config, the connection's options) fails, and
 * its transaction with it, so no gate session holds what a sign-up takes (rows) past that time.
 * The session logins (the logins with the rights of korvo_guard.client_group) are bound the same
 * way by korvo_guard.client_idle_in_transaction_timeout: none holds rows or locks that another
 * member's work waits on while its client does nothing.
 *
 * The member of the session (korvo_session_member_id(), read by every row rule): the member the
 * server noted for the session's login in public.korvo_session_login, while that login has not
 * expired. The session's login (GetSessionUserId) changes by no statement of a client (SET ROLE
 * changes the current user only), and only the server writes that table, so no client makes
 * itself another member. Looked up once and kept in the backend; any change to the table's rows
 * (a trigger, korvo_session_login_changed, sends an invalidation of the table at commit) or to
 * the roles drops what was kept, before the next statement of every session.
 */
#include "postgres.h"

/*
 * The connection's fields read here (user name, client address) need no GSSAPI: the server keeps
 * Port's layout the same without it, so the module builds without the Kerberos headers.
 */
#undef ENABLE_GSS

#include <string.h>

#include "access/genam.h"
#include "access/htup_details.h"
#include "access/stratnum.h"
#include "access/table.h"
#include "access/xact.h"
#include "catalog/pg_namespace_d.h"
#include "catalog/pg_type_d.h"
#include "commands/trigger.h"
#include "common/hmac.h"
#include "common/sha2.h"
#include "common/ip.h"
#include "executor/executor.h"
#include "fmgr.h"
#include "libpq/auth.h"
#include "libpq/libpq-be.h"
#include "miscadmin.h"
#include "nodes/parsenodes.h"
#include "storage/ipc.h"
#include "storage/lock.h"
#include "storage/lwlock.h"
#include "storage/proc.h"
#include "storage/shmem.h"
#include "tcop/utility.h"
#include "utils/acl.h"
#include "utils/builtins.h"
#include "utils/fmgroids.h"
#include "utils/guc.h"
#include "utils/inet.h"
#include "utils/inval.h"
#include "utils/lsyscache.h"
#include "utils/memutils.h"
#include "utils/rel.h"
#include "utils/syscache.h"
#include "utils/timestamp.h"
#include "utils/varlena.h"

#include "korvo_settle.h"

PG_MODULE_MAGIC;

void _PG_init(void);
Datum		korvo_session_member_id(PG_FUNCTION_ARGS);
Datum		korvo_session_login_changed(PG_FUNCTION_ARGS);
Datum		korvo_link_try(PG_FUNCTION_ARGS);
Datum		korvo_link_hold(PG_FUNCTION_ARGS);
Datum		korvo_link_give(PG_FUNCTION_ARGS);
Datum		korvo_link_address(PG_FUNCTION_ARGS);

PG_FUNCTION_INFO_V1(korvo_session_member_id);
PG_FUNCTION_INFO_V1(korvo_session_login_changed);
PG_FUNCTION_INFO_V1(korvo_link_try);
PG_FUNCTION_INFO_V1(korvo_link_hold);
PG_FUNCTION_INFO_V1(korvo_link_give);
PG_FUNCTION_INFO_V1(korvo_link_address);

static ProcessUtility_hook_type previous_hook = NULL;
static ClientAuthentication_hook_type previous_auth_hook = NULL;
static shmem_request_hook_type previous_shmem_request_hook = NULL;
static shmem_startup_hook_type previous_shmem_startup_hook = NULL;
static ExecutorRun_hook_type previous_run_hook = NULL;
static char *prepare_role = NULL;
static char *gate_role = NULL;
static int	gate_per_address = 10;
static char *gate_trusted_addresses = NULL;
static char *client_group = NULL;
static int	gate_idle_in_transaction_timeout = 30000;
static int	client_idle_in_transaction_timeout = 30000;
static int	password_cost = 10;

/* Whether this session signed in as the gate login (set once it authenticated). */
static bool session_is_gate = false;

/* Whether this session's login has the rights of the client group: unknown until a statement. */
typedef enum
{
	CLIENT_UNKNOWN,
	CLIENT_YES,
	CLIENT_NO
} ClientState;
static ClientState session_is_client = CLIENT_UNKNOWN;

#define GATE_ADDRESS_LEN 64

/* One gate connection's place: the backend's process and its client's numeric address. */
typedef struct GatePlace
{
	int			pid;			/* 0: free */
	char		address[GATE_ADDRESS_LEN];
} GatePlace;

typedef struct GateTable
{
	LWLock	   *lock;
	int			size;
	GatePlace	places[FLEXIBLE_ARRAY_MEMBER];
} GateTable;

static GateTable *gate_table = NULL;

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

/* Whether the current user (the owner inside a security definer function) is a client login. */
static bool
current_user_is_client(void)
{
	Oid			user = GetUserId();
	Oid			group;

	if (superuser_arg(user))
		return false;
	if (gate_role != NULL && gate_role[0] != '\0' && user == get_role_oid(gate_role, true))
		return true;
	if (client_group == NULL || client_group[0] == '\0')
		return false;
	group = get_role_oid(client_group, true);
	return OidIsValid(group) && is_member_of_role_nosuper(user, group);
}

/*
 * Whether the login the session authenticated as has the client group's rights (a session
 * login; the servers' own session, a member of every session login without their rights, has
 * not). Looked up once, inside a transaction; the group of a login does not change.
 */
static bool
session_login_is_client(void)
{
	Oid			group;

	if (session_is_client == CLIENT_UNKNOWN)
	{
		if (!IsTransactionState())
			return false;
		session_is_client = CLIENT_NO;
		if (client_group != NULL && client_group[0] != '\0'
			&& !superuser_arg(GetAuthenticatedUserId()))
		{
			group = get_role_oid(client_group, true);
			if (OidIsValid(group) && has_privs_of_role(GetAuthenticatedUserId(), group))
				session_is_client = CLIENT_YES;
		}
	}
	return session_is_client == CLIENT_YES;
}

/*
 * The client session's idle-in-transaction timeout, checked after each statement: turned off or
 * made longer than the bound of its login (the gate's, or the session logins'), the statement
 * fails (and with it the change of the setting and whatever its transaction took). A failed
 * transaction holds nothing, so it is not checked.
 */
static void
check_client_timeout(void)
{
	int			bound;

	if (IsAbortedTransactionBlockState())
		return;
	if (session_is_gate)
		bound = gate_idle_in_transaction_timeout;
	else if (client_idle_in_transaction_timeout > 0 && session_login_is_client())
		bound = client_idle_in_transaction_timeout;
	else
		return;
	if (bound <= 0)
		return;
	if (IdleInTransactionSessionTimeout <= 0 || IdleInTransactionSessionTimeout > bound)
		ereport(ERROR,
				(errcode(ERRCODE_INSUFFICIENT_PRIVILEGE),
				 errmsg("permission denied to change idle_in_transaction_session_timeout"),
				 errdetail("This login's sessions end after %d ms idle in a transaction at most.",
						   bound)));
}

static void
guard_executor_run(QueryDesc *queryDesc, ScanDirection direction, uint64 count, bool execute_once)
{
	if (previous_run_hook)
		previous_run_hook(queryDesc, direction, count, execute_once);
	else
		standard_ExecutorRun(queryDesc, direction, count, execute_once);
	check_client_timeout();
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

	if (IsA(parsetree, LockStmt) && current_user_is_client())
		ereport(ERROR,
				(errcode(ERRCODE_INSUFFICIENT_PRIVILEGE),
				 errmsg("permission denied to lock a table"),
				 errdetail("Client logins lock only the rows their statements write.")));

	if (IsA(parsetree, AlterRoleSetStmt) && !superuser()
		&& !has_createrole_privilege(GetUserId()))
		ereport(ERROR,
				(errcode(ERRCODE_INSUFFICIENT_PRIVILEGE),
				 errmsg("permission denied to change a role's settings")));

	if (previous_hook)
		previous_hook(pstmt, queryString, readOnlyTree, context, params, queryEnv, dest, qc);
	else
		standard_ProcessUtility(pstmt, queryString, readOnlyTree, context, params, queryEnv,
								dest, qc);
	/* Ending a transaction leaves nothing held, and must stay possible. */
	if (!IsA(parsetree, TransactionStmt))
		check_client_timeout();
}

/* Room for one place per backend: a backend holds at most one. */
static Size
gate_table_size(void)
{
	return add_size(offsetof(GateTable, places), mul_size(MaxBackends, sizeof(GatePlace)));
}

static void
guard_shmem_request(void)
{
	if (previous_shmem_request_hook)
		previous_shmem_request_hook();
	RequestAddinShmemSpace(gate_table_size());
	RequestNamedLWLockTranche("korvo_guard", 1);
	RequestAddinShmemSpace(korvo_settle_shmem_size());
}

static void
guard_shmem_startup(void)
{
	bool		found;

	if (previous_shmem_startup_hook)
		previous_shmem_startup_hook();
	LWLockAcquire(AddinShmemInitLock, LW_EXCLUSIVE);
	gate_table = ShmemInitStruct("korvo_guard gate places", gate_table_size(), &found);
	if (!found)
	{
		memset(gate_table, 0, gate_table_size());
		gate_table->lock = &(GetNamedLWLockTranche("korvo_guard"))->lock;
		gate_table->size = MaxBackends;
	}
	LWLockRelease(AddinShmemInitLock);
	korvo_settle_shmem_startup();
}

/* Whether `address` is one of the comma-separated korvo_guard.gate_trusted_addresses. */
static bool
gate_address_trusted(const char *address)
{
	char	   *list;
	List	   *names;
	ListCell   *cell;
	bool		trusted = false;

	if (gate_trusted_addresses == NULL || gate_trusted_addresses[0] == '\0')
		return false;
	list = pstrdup(gate_trusted_addresses);
	if (!SplitGUCList(list, ',', &names))
		return false;
	foreach(cell, names)
	{
		if (strcmp((const char *) lfirst(cell), address) == 0)
			trusted = true;
	}
	return trusted;
}

/* Gives back the place of the ending session (registered when it took one). */
static void
gate_place_release(int code, Datum arg)
{
	GatePlace  *place = &gate_table->places[DatumGetInt32(arg)];

	LWLockAcquire(gate_table->lock, LW_EXCLUSIVE);
	if (place->pid == MyProcPid)
		place->pid = 0;
	LWLockRelease(gate_table->lock);
}

/*
 * After authentication: a gate connection takes a place of its address, or is refused when
 * the address holds its bound. Counting and taking under one lock, so that connections
 * arriving at once cannot all pass on the same count.
 */
static void
guard_client_authentication(Port *port, int status)
{
	char		address[GATE_ADDRESS_LEN] = "";
	int			bound = gate_per_address;
	int			held = 0;
	int			free_place = -1;
	int			i;

	if (previous_auth_hook)
		previous_auth_hook(port, status);
	if (status != STATUS_OK || gate_role == NULL || gate_role[0] == '\0'
		|| port->user_name == NULL || strcmp(port->user_name, gate_role) != 0)
		return;
	session_is_gate = true;
	if (gate_table == NULL || bound <= 0)
		return;
	if (port->raddr.addr.ss_family == AF_UNIX)
		strlcpy(address, "local", sizeof(address));
	else if (pg_getnameinfo_all(&port->raddr.addr, port->raddr.salen, address, sizeof(address),
								NULL, 0, NI_NUMERICHOST) != 0)
		strlcpy(address, "unknown", sizeof(address));
	if (gate_address_trusted(address))
		return;

	LWLockAcquire(gate_table->lock, LW_EXCLUSIVE);
	for (i = 0; i < gate_table->size; i++)
	{
		GatePlace  *place = &gate_table->places[i];

		if (place->pid == 0)
		{
			if (free_place < 0)
				free_place = i;
		}
		else if (strcmp(place->address, address) == 0)
			held++;
	}
	if (held >= bound || free_place < 0)
	{
		LWLockRelease(gate_table->lock);
		/* The text the client knows for a login at its limit, with the address. */
		ereport(FATAL,
				(errcode(ERRCODE_TOO_MANY_CONNECTIONS),
				 errmsg("too many connections for role \"%s\" from address %s", gate_role,
						address),
				 errdetail("The sign-in login takes at most %d connections from one address at once.",
						   bound),
				 errhint("Close unused sign-in windows, or try again in a moment.")));
	}
	gate_table->places[free_place].pid = MyProcPid;
	strlcpy(gate_table->places[free_place].address, address, GATE_ADDRESS_LEN);
	LWLockRelease(gate_table->lock);
	before_shmem_exit(gate_place_release, Int32GetDatum(free_place));
}

/*
 * The session's member as last read: kept while no invalidation came between. A generation that
 * every invalidation counts up tells a reading that one came while it read (so it reads again).
 */
static bool member_kept = false;
static bool member_callbacks = false;
static uint64 member_generation = 0;
static Oid	member_login = InvalidOid;
static Oid	member_table = InvalidOid;
static char *member_id = NULL;
static TimestampTz member_expires = DT_NOBEGIN;

static void
member_forget(void)
{
	member_generation++;
	member_kept = false;
}

static void
member_table_changed(Datum arg, Oid relid)
{
	if (relid == InvalidOid || relid == member_table)
		member_forget();
}

static void
member_role_changed(Datum arg, int cacheid, uint32 hashvalue)
{
	member_forget();
}

/* A column of the logins' table by name, which must be of the given type. */
static AttrNumber
member_column(Relation rel, const char *name, Oid type)
{
	AttrNumber	att = get_attnum(RelationGetRelid(rel), name);

	if (att == InvalidAttrNumber
		|| TupleDescAttr(RelationGetDescr(rel), att - 1)->atttypid != type)
		ereport(ERROR,
				(errcode(ERRCODE_UNDEFINED_COLUMN),
				 errmsg("korvo_session_login has no column \"%s\" of type %s", name,
						format_type_be(type))));
	return att;
}

/*
 * Reads the member and expiry of login `login` from public.korvo_session_login, in a fresh
 * snapshot (so that it sees every change whose invalidation came before), through the key.
 * No row (or no such table, or no such role): *member NULL.
 */
static void
member_read(Oid login, char **member, TimestampTz *expires)
{
	char	   *name = GetUserNameFromId(login, true);
	Oid			relid;
	Relation	rel;
	AttrNumber	rolname_att,
				member_att,
				expires_att;
	Oid			key_index;
	bool		by_key = false;
	ScanKeyData key;
	SysScanDesc scan;
	HeapTuple	tuple;

	*member = NULL;
	*expires = DT_NOBEGIN;
	relid = get_relname_relid("korvo_session_login", PG_PUBLIC_NAMESPACE);
	if (name == NULL || !OidIsValid(relid))
		return;
	rel = table_open(relid, AccessShareLock);
	member_table = relid;
	rolname_att = member_column(rel, "rolname", TEXTOID);
	member_att = member_column(rel, "member_id", TEXTOID);
	expires_att = member_column(rel, "expires_at", TIMESTAMPTZOID);
	key_index = RelationGetPrimaryKeyIndex(rel);
	if (OidIsValid(key_index))
	{
		Relation	index = index_open(key_index, AccessShareLock);

		by_key = index->rd_index->indnkeyatts >= 1
			&& index->rd_index->indkey.values[0] == rolname_att;
		index_close(index, AccessShareLock);
	}
	ScanKeyEntryInitialize(&key, 0, rolname_att, BTEqualStrategyNumber, InvalidOid,
						   TupleDescAttr(RelationGetDescr(rel), rolname_att - 1)->attcollation,
						   F_TEXTEQ, CStringGetTextDatum(name));
	scan = systable_beginscan(rel, by_key ? key_index : InvalidOid, by_key, NULL, 1, &key);
	tuple = systable_getnext(scan);
	if (HeapTupleIsValid(tuple))
	{
		bool		member_null,
					expires_null;
		Datum		member_value = heap_getattr(tuple, member_att, RelationGetDescr(rel),
												&member_null);
		Datum		expires_value = heap_getattr(tuple, expires_att, RelationGetDescr(rel),
												 &expires_null);

		if (!member_null && !expires_null)
		{
			*member = TextDatumGetCString(member_value);
			*expires = DatumGetTimestampTz(expires_value);
		}
	}
	systable_endscan(scan);
	table_close(rel, AccessShareLock);
}

/*
 * The member of the session's login while it has not expired (at the transaction's start, as
 * now()); NULL for every other login.
 */
static const char *
session_member(void)
{
	Oid			login = GetSessionUserId();

	if (!member_callbacks)
	{
		CacheRegisterRelcacheCallback(member_table_changed, (Datum) 0);
		CacheRegisterSyscacheCallback(AUTHOID, member_role_changed, (Datum) 0);
		member_callbacks = true;
	}
	/* Changes committed since this session's last statement, or in its own transaction. */
	AcceptInvalidationMessages();
	while (!member_kept || member_login != login)
	{
		uint64		generation = member_generation;
		char	   *member;
		char	   *kept;
		TimestampTz expires;

		member_read(login, &member, &expires);
		if (generation != member_generation)
			continue;
		/* The copy first: out of memory, member_id still holds what it held (freed once). */
		kept = member != NULL ? MemoryContextStrdup(TopMemoryContext, member) : NULL;
		if (member_id != NULL)
			pfree(member_id);
		member_id = kept;
		member_expires = expires;
		member_login = login;
		member_kept = true;
	}
	if (member_id == NULL || GetCurrentTransactionStartTimestamp() >= member_expires)
		return NULL;
	return member_id;
}

/* korvo_session_member_id(): session_member() for the row rules. */
Datum
korvo_session_member_id(PG_FUNCTION_ARGS)
{
	const char *member = session_member();

	if (member == NULL)
		PG_RETURN_NULL();
	PG_RETURN_TEXT_P(cstring_to_text(member));
}

/*
 * The statement trigger of korvo_session_login: whatever changed there, every session reads its
 * member again (an invalidation of the table, sent to all at commit).
 */
Datum
korvo_session_login_changed(PG_FUNCTION_ARGS)
{
	if (!CALLED_AS_TRIGGER(fcinfo))
		ereport(ERROR,
				(errcode(ERRCODE_E_R_I_E_TRIGGER_PROTOCOL_VIOLATED),
				 errmsg("korvo_session_login_changed: not called as a trigger")));
	CacheInvalidateRelcacheByRelid(RelationGetRelid(((TriggerData *) fcinfo->context)->tg_relation));
	return PointerGetDatum(NULL);
}

/*
 * The places of members' shares of links this session holds (korvo_link_try): per server
 * address, the place's lock and how many calls hold it. A call nested in another to
 * the same server keeps the outer call's place (it counts one more), and its give counts one
 * less, so it never gives back what the outer call took. The account is the backend's own, so
 * that nothing a client can set or pass makes a call look as if it held a place already. A place
 * is a session lock of the two-number kind: a call gives it back when its link ends
 * (korvo_link_give), and the end of the transaction gives back whatever a call that ended on
 * another path kept (a cancel, an error no handler of the call caught).
 */
#define LINK_HOST_LEN 64
#define LINK_HOSTS 16

typedef struct LinkPlace
{
	char		host[LINK_HOST_LEN];
	LOCKTAG		tag;
	bool		common;			/* also holds one of the server's common places */
	LOCKTAG		common_tag;
	int			calls;
} LinkPlace;

static LinkPlace link_places[LINK_HOSTS];
static int	link_place_count = 0;
static bool link_callback = false;

/* The place held for `host`, or NULL. */
static LinkPlace *
link_place_find(const char *host)
{
	int			i;

	for (i = 0; i < link_place_count; i++)
		if (strcmp(link_places[i].host, host) == 0)
			return &link_places[i];
	return NULL;
}

/* Gives back the place at index i of the account. */
static void
link_place_release(int i)
{
	LockRelease(&link_places[i].tag, ExclusiveLock, true);
	if (link_places[i].common)
		LockRelease(&link_places[i].common_tag, ExclusiveLock, true);
	link_places[i] = link_places[--link_place_count];
}

/* A transaction's end: no call outlives it, so no place either. */
static void
link_xact_end(XactEvent event, void *arg)
{
	if (event == XACT_EVENT_COMMIT || event == XACT_EVENT_ABORT || event == XACT_EVENT_PREPARE)
		while (link_place_count > 0)
			link_place_release(link_place_count - 1);
}

/* The host argument as text, bounded. */
static void
link_host_arg(FunctionCallInfo fcinfo, char *host)
{
	char	   *value = text_to_cstring(PG_GETARG_TEXT_PP(0));

	if (strlen(value) >= LINK_HOST_LEN)
		ereport(ERROR,
				(errcode(ERRCODE_INVALID_PARAMETER_VALUE),
				 errmsg("korvo_link: \"%s\" is not a server address", value)));
	strlcpy(host, value, LINK_HOST_LEN);
}

/*
 * The lock of a place: the first eight bytes of key k (two numbers, big-endian). A member's
 * places are of the two-number kind (field 2); the server's common places are of a kind of
 * their own (field 3), which no SQL advisory function reaches.
 */
static void
link_place_tag(LOCKTAG *tag, const unsigned char *k, uint16 kind)
{
	SET_LOCKTAG_ADVISORY(*tag, MyDatabaseId,
						 ((uint32) k[0] << 24) | ((uint32) k[1] << 16) | ((uint32) k[2] << 8) | k[3],
						 ((uint32) k[4] << 24) | ((uint32) k[5] << 16) | ((uint32) k[6] << 8) | k[7],
						 kind);
}

/*
 * Takes the place whose lock is the first eight bytes of key (two numbers, big-endian) for a
 * call to host; with wait, waits for it (as long as lock_timeout lets it), else answers false
 * at once when another session holds it.
 */
static bool
link_place_take(const char *host, const unsigned char *k, bool wait)
{
	LinkPlace  *place;
	LOCKTAG		tag;

	if (link_place_find(host) != NULL || link_place_count >= LINK_HOSTS)
		ereport(ERROR,
				(errcode(ERRCODE_OBJECT_IN_USE),
				 errmsg("korvo_link_hold: a second place for %s", host)));
	if (!link_callback)
	{
		RegisterXactCallback(link_xact_end, NULL);
		link_callback = true;
	}
	link_place_tag(&tag, k, 2);
	if (LockAcquire(&tag, ExclusiveLock, true, !wait) == LOCKACQUIRE_NOT_AVAIL)
		return false;
	place = &link_places[link_place_count++];
	strlcpy(place->host, host, LINK_HOST_LEN);
	place->tag = tag;
	place->common = false;
	place->calls = 1;
	return true;
}

/* The key of place i of `who`'s share for host: HMAC-SHA-256 of "who/host/i" under secret. */
static void
link_share_key(const char *who, const char *host, int i, const text *secret,
			   unsigned char *key)
{
	char	   *data = psprintf("%s/%s/%d", who, host, i);
	pg_hmac_ctx *ctx = pg_hmac_create(PG_SHA256);

	if (ctx == NULL || pg_hmac_init(ctx, (const uint8 *) VARDATA_ANY(secret),
									VARSIZE_ANY_EXHDR(secret)) < 0
		|| pg_hmac_update(ctx, (const uint8 *) data, strlen(data)) < 0
		|| pg_hmac_final(ctx, key, PG_SHA256_DIGEST_LENGTH) < 0)
		ereport(ERROR,
				(errcode(ERRCODE_INTERNAL_ERROR),
				 errmsg("korvo_link_try: the key of a place could not be made: %s",
						ctx != NULL ? pg_hmac_error(ctx) : "out of memory")));
	pg_hmac_free(ctx);
	pfree(data);
}

/*
 * Takes for the place just taken for host (the last of the account) one of the server's
 * `common` common places, none waited for: key "common/<host>/<j>", tried from one by the
 * session's pid on. False when all are held.
 */
static bool
link_common_take(const char *host, int common, const text *secret)
{
	LinkPlace  *place = &link_places[link_place_count - 1];
	unsigned char key[PG_SHA256_DIGEST_LENGTH];
	LOCKTAG		tag;
	int			n;

	for (n = 0; n < common; n++)
	{
		link_share_key("common", host, 1 + (MyProcPid + n) % common, secret, key);
		link_place_tag(&tag, key, 3);
		if (LockAcquire(&tag, ExclusiveLock, true, true) != LOCKACQUIRE_NOT_AVAIL)
		{
			place->common = true;
			place->common_tag = tag;
			return true;
		}
	}
	return false;
}

/*
 * korvo_link_try(host, secret, share, common): the session member's place for a call's link to
 * host (korvo_link). A call inside another that holds a place for that server counts on it; else
 * the member's `share` places are tried in turn (the first is nearly always free), each key
 * made once, when it is tried: HMAC-SHA-256 of "m:<member>/<host>/<i>" (the gate's sign-ups:
 * "gate/<host>/<i>") under secret, a key of the server's own, so that no text a member chooses
 * meets another member's place. The first place is the member's own; each further one also
 * takes one of the server's `common` places (the pool's links less a reserve), which all members
 * share, so that members at their full share together leave the reserve to other members' first
 * places. With no common place free no further place is tried (NULL common: no bound). NULL when
 * the call holds a place now or needs none (a session that acts for no member and is not the
 * gate, or no share set); else the key of the place to wait for, the member's first, which needs
 * no common place (korvo_link_take waits for it).
 */
Datum
korvo_link_try(PG_FUNCTION_ARGS)
{
	char		host[LINK_HOST_LEN];
	text	   *secret = PG_ARGISNULL(1) ? cstring_to_text("") : PG_GETARG_TEXT_PP(1);
	int			share = PG_ARGISNULL(2) ? 6 : PG_GETARG_INT32(2);
	int			common = PG_ARGISNULL(3) ? -1 : PG_GETARG_INT32(3);
	LinkPlace  *place;
	const char *member;
	char	   *who;
	bytea	   *wait;
	unsigned char key[PG_SHA256_DIGEST_LENGTH];
	int			i;

	if (PG_ARGISNULL(0))
		ereport(ERROR,
				(errcode(ERRCODE_NULL_VALUE_NOT_ALLOWED),
				 errmsg("korvo_link_try: no server address given")));
	link_host_arg(fcinfo, host);
	place = link_place_find(host);
	if (place != NULL)
	{
		place->calls++;
		PG_RETURN_NULL();
	}
	member = session_member();
	if (member != NULL)
		who = psprintf("m:%s", member);
	else if (strcmp(GetUserNameFromId(GetSessionUserId(), false), "korvo_gate") == 0)
		who = pstrdup("gate");
	else
		PG_RETURN_NULL();		/* no member's call: the pool's bound alone */
	if (share < 1)
		PG_RETURN_NULL();
	wait = palloc(VARHDRSZ + PG_SHA256_DIGEST_LENGTH);
	SET_VARSIZE(wait, VARHDRSZ + PG_SHA256_DIGEST_LENGTH);
	for (i = 1; i <= share; i++)
	{
		link_share_key(who, host, i, secret, key);
		if (i == 1)
			memcpy(VARDATA(wait), key, PG_SHA256_DIGEST_LENGTH);
		if (!link_place_take(host, key, false))
			continue;
		if (i == 1 || common < 0 || link_common_take(host, common, secret))
			PG_RETURN_NULL();
		/* Every common place is at work: no further place of the member can be had. */
		link_place_release(link_place_count - 1);
		break;
	}
	PG_RETURN_BYTEA_P(wait);
}

/*
 * korvo_link_hold(host, key, wait): link_place_take for a key of eight bytes at least (the wait
 * of korvo_link_take, under its lock_timeout).
 */
Datum
korvo_link_hold(PG_FUNCTION_ARGS)
{
	char		host[LINK_HOST_LEN];
	bytea	   *key = PG_GETARG_BYTEA_PP(1);

	link_host_arg(fcinfo, host);
	if (VARSIZE_ANY_EXHDR(key) < 8)
		ereport(ERROR,
				(errcode(ERRCODE_INVALID_PARAMETER_VALUE),
				 errmsg("korvo_link_hold: a place's key has eight bytes at least")));
	PG_RETURN_BOOL(link_place_take(host, (const unsigned char *) VARDATA_ANY(key),
								   PG_GETARG_BOOL(2)));
}

/* The bytes of the one host's address `text` names (4 or 16); 0 when it names none. */
static int
link_address_bytes(const char *text, unsigned char *bytes)
{
	int			family = strchr(text, ':') != NULL ? PGSQL_AF_INET6 : PGSQL_AF_INET;
	int			full = family == PGSQL_AF_INET ? 32 : 128;

	return pg_inet_net_pton(family, text, bytes, -1) == full ? full / 8 : 0;
}

/* Whether the address texts a and b name the same host (a place goes by host()'s text). */
static bool
link_same_address(const char *a, const char *b)
{
	unsigned char x[16],
				y[16];
	int			n;

	if (strcmp(a, b) == 0)
		return true;
	n = link_address_bytes(a, x);
	return n > 0 && link_address_bytes(b, y) == n && memcmp(x, y, n) == 0;
}

/*
 * korvo_link_address(text): text as an inet (as its cast makes it), or NULL when it is no
 * address; without the sub-transaction a caught failed cast costs every link.
 */
Datum
korvo_link_address(PG_FUNCTION_ARGS)
{
	char	   *given = text_to_cstring(PG_GETARG_TEXT_PP(0));
	unsigned char bytes[16];
	bool		six = strchr(given, ':') != NULL;
	int			bits = pg_inet_net_pton(six ? PGSQL_AF_INET6 : PGSQL_AF_INET, given, bytes, -1);

	if (bits < 0 || bits > (six ? 128 : 32))
		PG_RETURN_NULL();
	PG_RETURN_DATUM(DirectFunctionCall1(inet_in, CStringGetDatum(given)));
}

/*
 * korvo_link_give(address): the call to the server at address that took or counted on this
 * session's place ended; the last one gives the place back. Nothing when the session holds
 * none for that server (or address names no server). Never raises.
 */
Datum
korvo_link_give(PG_FUNCTION_ARGS)
{
	char	   *given = text_to_cstring(PG_GETARG_TEXT_PP(0));
	char	   *end;
	int			i;

	while (*given == ' ' || *given == '\t' || *given == '\n' || *given == '\r')
		given++;
	end = given + strlen(given);
	while (end > given && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\n' || end[-1] == '\r'))
		*--end = '\0';
	for (i = 0; i < link_place_count; i++)
		if (link_same_address(link_places[i].host, given))
		{
			if (--link_places[i].calls <= 0)
				link_place_release(i);
			break;
		}
	PG_RETURN_VOID();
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
	DefineCustomStringVariable("korvo_guard.gate_role",
							   "The login every client signs in through, bounded per client address.",
							   "Empty: no login is bounded.",
							   &gate_role,
							   "korvo_gate",
							   PGC_SIGHUP,
							   0,
							   NULL, NULL, NULL);
	DefineCustomIntVariable("korvo_guard.gate_per_address",
							"Connections of the gate login one client address may hold at once.",
							"0: not bounded.",
							&gate_per_address,
							10,
							0, 10000,
							PGC_SIGHUP,
							0,
							NULL, NULL, NULL);
	DefineCustomStringVariable("korvo_guard.gate_trusted_addresses",
							   "Client addresses (comma-separated, numeric) whose gate connections are not bounded.",
							   "Empty: every address is bounded.",
							   &gate_trusted_addresses,
							   "",
							   PGC_SIGHUP,
							   GUC_LIST_INPUT,
							   NULL, NULL, NULL);
	DefineCustomStringVariable("korvo_guard.client_group",
							   "The group of the client's session logins: they and the gate login may not lock tables.",
							   "Empty: only the gate login.",
							   &client_group,
							   "korvo_member",
							   PGC_SIGHUP,
							   0,
							   NULL, NULL, NULL);
	DefineCustomIntVariable("korvo_guard.gate_idle_in_transaction_timeout",
							"The longest idle_in_transaction_session_timeout the gate login's statements run with.",
							"0: not bounded.",
							&gate_idle_in_transaction_timeout,
							30000,
							0, INT_MAX,
							PGC_SIGHUP,
							GUC_UNIT_MS,
							NULL, NULL, NULL);
	DefineCustomIntVariable("korvo_guard.client_idle_in_transaction_timeout",
							"The longest idle_in_transaction_session_timeout the session logins' statements run with.",
							"0: not bounded.",
							&client_idle_in_transaction_timeout,
							30000,
							0, INT_MAX,
							PGC_SIGHUP,
							GUC_UNIT_MS,
							NULL, NULL, NULL);
	/*
	 * Read by the schema's password functions only (korvo_password_salt); the server's settings
	 * alone set it, so that no login hashes a password more cheaply than the network does.
	 */
	DefineCustomIntVariable("korvo_guard.password_cost",
							"The blowfish cost of the password hashes the server makes.",
							"Below 10 only on a test network, where speed counts.",
							&password_cost,
							10,
							4, 31,
							PGC_SIGHUP,
							0,
							NULL, NULL, NULL);
	/* Parts in doubt settled by the server itself (korvo_settle.c). */
	korvo_settle_init();
	MarkGUCPrefixReserved("korvo_guard");

	previous_hook = ProcessUtility_hook;
	ProcessUtility_hook = guard_process_utility;
	previous_auth_hook = ClientAuthentication_hook;
	ClientAuthentication_hook = guard_client_authentication;
	previous_shmem_request_hook = shmem_request_hook;
	shmem_request_hook = guard_shmem_request;
	previous_shmem_startup_hook = shmem_startup_hook;
	shmem_startup_hook = guard_shmem_startup;
	previous_run_hook = ExecutorRun_hook;
	ExecutorRun_hook = guard_executor_run;
}
