/*
 * korvo_settle: each server settles by itself the parts of cross-server writes left in doubt
 * (server/schema/26_crossserver.sql), with nobody's call, in every deployment.
 *
 * A write at another server is prepared there under a gid naming its origin (the cluster's
 * system identifier) and decided by the origin's commit. When the client's own settle never
 * comes (its session or its server killed, the far server down), something must decide the
 * part later: this module's launcher, a background worker started with the server, does every
 * korvo_guard.settle_naptime. It holds no database connection of its own, so it never keeps a
 * database from being dropped or copied; each round it starts a short worker of its own (a
 * round) connected to korvo_guard.settle_database, when that database exists, and waits for it
 * to end. At rest it starts none: only while the last round saw anything in doubt (of any age),
 * after a transaction was prepared here or a record of a far part written (counted by a
 * transaction callback and a trigger of korvo_xfer), and once a minute all the same. A round:
 *   - reads what is in doubt here for longer than korvo_guard.settle_age
 *     (korvo_xfer_settle_due): records of this cluster's committed parts, by far server, and
 *     parts other servers prepared here, by origin;
 *   - settles this cluster's parts at each such far server (korvo_xfer_settle_reach);
 *   - for the parts prepared here, asks their origin for each one's decision
 *     (korvo_xfer_decide_at, which the origin answers with the same rule as every settle:
 *     never for a part whose transaction is still open) and commits or rolls it back here.
 *     The origin's address is found from this server's own data (korvo_xfer_settle_places:
 *     the servers it prepared parts at, the central server, the central map, and
 *     korvo_guard.settle_peers), then from the central server's map; each server's answer
 *     names its origin, which is kept, so a server is asked as the origin of others' parts only
 *     once.
 * A far server that cannot be reached is left alone for twice as long after each failure in a
 * row (from twice the naptime up to korvo_guard.settle_backoff_max) and tried at once again
 * after a success. The log gets a line when a server cannot be reached and when it is reached
 * again, when parts are settled, and when the database is missing or back: never one a round.
 *
 * The rounds run as the server's own superuser (as autovacuum does): only a part's owner (the
 * peer login) or a superuser may commit or roll back a prepared transaction, and the round does
 * that here. Every link it opens to another server goes through the server's pool as the peer
 * login (korvo_link), as every other link. It runs only fixed statements; addresses and gids
 * reach them as parameters.
 *
 * The launcher restarts after a crash (bgw_restart_time); a round that failed is counted and
 * the next waits twice as long (up to the back-off's bound), so a persistent fault does not
 * fill the log.
 */
#include "postgres.h"

#include <dlfcn.h>

#include "access/heapam.h"
#include "access/htup_details.h"
#include "access/table.h"
#include "access/tableam.h"
#include "access/twophase.h"
#include "access/xact.h"
#include "access/xlog.h"
#include "catalog/pg_database.h"
#include "catalog/pg_type_d.h"
#include "executor/spi.h"
#include "fmgr.h"
#include "funcapi.h"
#include "miscadmin.h"
#include "pgstat.h"
#include "postmaster/bgworker.h"
#include "postmaster/interrupt.h"
#include "commands/trigger.h"
#include "port/atomics.h"
#include "storage/ipc.h"
#include "storage/latch.h"
#include "storage/lwlock.h"
#include "storage/shmem.h"
#include "storage/spin.h"
#include "tcop/tcopprot.h"
#include "utils/array.h"
#include "utils/builtins.h"
#include "utils/guc.h"
#include "utils/memutils.h"
#include "utils/snapmgr.h"
#include "utils/timestamp.h"
#include "utils/tuplestore.h"
#include "utils/varlena.h"

#include "korvo_settle.h"

PGDLLEXPORT void korvo_settle_launcher_main(Datum arg);
PGDLLEXPORT void korvo_settle_round_main(Datum arg);
Datum		korvo_xfer_settle_servers(PG_FUNCTION_ARGS);
Datum		korvo_xfer_settle_rounds(PG_FUNCTION_ARGS);

Datum		korvo_xfer_noted(PG_FUNCTION_ARGS);

PG_FUNCTION_INFO_V1(korvo_xfer_settle_servers);
PG_FUNCTION_INFO_V1(korvo_xfer_noted);
PG_FUNCTION_INFO_V1(korvo_xfer_settle_rounds);

static char *settle_database = NULL;
static int	settle_naptime = 1000;
static int	settle_age = 2000;
static int	settle_backoff_max = 30000;
static char *settle_peers = NULL;

#define SETTLE_SERVERS 64
#define SETTLE_ADDRESS_LEN 64
#define SETTLE_ORIGIN_LEN 24
#define SETTLE_LOST 16
/* A round at rest all the same this often: whatever was missed is found then. */
#define SETTLE_AT_REST_MS 60000

/* A far server the rounds settled at or asked. */
typedef struct SettleServer
{
	char		address[SETTLE_ADDRESS_LEN];	/* "": a free entry */
	char		origin[SETTLE_ORIGIN_LEN];	/* its system identifier once it answered */
	int			failing;		/* failures in a row */
	TimestampTz next_try;		/* left alone until then */
	int64		tries;
	int64		failures;
	int64		parts;			/* parts settled with it */
} SettleServer;

typedef struct SettleShared
{
	slock_t		mutex;
	pg_atomic_uint64 events;	/* parts prepared here and records written: counted */
	bool		in_doubt;		/* the last round saw something in doubt, of any age */
	int64		rounds;			/* rounds run at the database */
	bool		working;		/* a round runs */
	bool		round_done;		/* the last round got to its end */
	int			round_failing;	/* rounds in a row that did not */
	SettleServer servers[SETTLE_SERVERS];
	char		lost[SETTLE_LOST][SETTLE_ORIGIN_LEN];	/* origins no server answered for */
} SettleShared;

static SettleShared *settle = NULL;

/* A round's memory: what it read, kept across its transactions. */
static MemoryContext round_context = NULL;

Size
korvo_settle_shmem_size(void)
{
	return MAXALIGN(sizeof(SettleShared));
}

void
korvo_settle_shmem_startup(void)
{
	bool		found;

	LWLockAcquire(AddinShmemInitLock, LW_EXCLUSIVE);
	settle = ShmemInitStruct("korvo_guard settle", sizeof(SettleShared), &found);
	if (!found)
	{
		memset(settle, 0, sizeof(SettleShared));
		SpinLockInit(&settle->mutex);
		pg_atomic_init_u64(&settle->events, 0);
		/* Parts recovered at the start, records of before: the first round looks. */
		settle->in_doubt = true;
	}
	LWLockRelease(AddinShmemInitLock);
}

/* The wait before the next try after `failing` failures in a row: doubled each, bounded. */
static int
backoff_ms(int failing)
{
	int64		wait = settle_naptime;

	while (failing-- > 0 && wait < settle_backoff_max)
		wait *= 2;
	return (int) Min(wait, (int64) Max(settle_backoff_max, settle_naptime));
}

/*
 * The entry of the server at `address`, made when new; -1 when every entry is taken (such a
 * server is then tried every round, without back-off).
 */
static int
server_slot(const char *address)
{
	int			i,
				free_slot = -1;

	SpinLockAcquire(&settle->mutex);
	for (i = 0; i < SETTLE_SERVERS; i++)
	{
		if (strcmp(settle->servers[i].address, address) == 0)
			break;
		if (free_slot < 0 && settle->servers[i].address[0] == '\0')
			free_slot = i;
	}
	if (i == SETTLE_SERVERS && free_slot >= 0)
	{
		memset(&settle->servers[free_slot], 0, sizeof(SettleServer));
		strlcpy(settle->servers[free_slot].address, address, SETTLE_ADDRESS_LEN);
		i = free_slot;
	}
	SpinLockRelease(&settle->mutex);
	return i < SETTLE_SERVERS ? i : -1;
}

/* Whether the server's back-off lets it be tried now. */
static bool
server_due(int slot)
{
	bool		due;

	if (slot < 0)
		return true;
	SpinLockAcquire(&settle->mutex);
	due = settle->servers[slot].next_try <= GetCurrentTimestamp();
	SpinLockRelease(&settle->mutex);
	return due;
}

/* The origin the server at `slot` answered with ("" before it answered). */
static char *
server_origin(int slot)
{
	char		origin[SETTLE_ORIGIN_LEN] = "";

	if (slot >= 0)
	{
		SpinLockAcquire(&settle->mutex);
		strlcpy(origin, settle->servers[slot].origin, SETTLE_ORIGIN_LEN);
		SpinLockRelease(&settle->mutex);
	}
	return pstrdup(origin);
}

/* The entry of the server that answered as `origin`; -1 when none did. */
static int
server_of_origin(const char *origin)
{
	int			i;

	SpinLockAcquire(&settle->mutex);
	for (i = 0; i < SETTLE_SERVERS; i++)
	{
		if (settle->servers[i].address[0] != '\0'
			&& strcmp(settle->servers[i].origin, origin) == 0)
			break;
	}
	SpinLockRelease(&settle->mutex);
	return i < SETTLE_SERVERS ? i : -1;
}

/*
 * Notes a try of the server at `address`: reached (with the origin it answered, when it did,
 * and the parts settled with it) or not (`failure`, why). A failure after a success, and a
 * success after failures, get a line in the log; so do parts settled.
 */
static void
server_tried(int slot, const char *address, const char *failure, const char *origin,
			 int64 parts)
{
	int			was_failing = 0;
	int			failing = 0;

	if (slot >= 0)
	{
		SettleServer *s = &settle->servers[slot];

		SpinLockAcquire(&settle->mutex);
		s->tries++;
		was_failing = s->failing;
		if (failure == NULL)
		{
			s->failing = 0;
			s->next_try = 0;
			s->parts += parts;
			if (origin != NULL && origin[0] != '\0')
				strlcpy(s->origin, origin, SETTLE_ORIGIN_LEN);
		}
		else
		{
			s->failures++;
			failing = ++s->failing;
			s->next_try = TimestampTzPlusMilliseconds(GetCurrentTimestamp(),
													  backoff_ms(s->failing));
		}
		SpinLockRelease(&settle->mutex);
	}
	if (failure != NULL && failing == 1)
		ereport(LOG,
				(errmsg("korvo_guard settle: cannot settle with server %s; trying it again after longer waits, up to %d s",
						address, Max(settle_backoff_max, settle_naptime) / 1000),
				 errdetail("%s", failure)));
	else if (failure == NULL && was_failing > 0)
		ereport(LOG,
				(errmsg("korvo_guard settle: settling with server %s again after %d failed tries",
						address, was_failing)));
	if (failure == NULL && parts > 0)
		ereport(LOG,
				(errmsg("korvo_guard settle: settled " INT64_FORMAT " parts in doubt with server %s",
						parts, address)));
}

/* Says once that no server answered as `origin` (kept until the server restarts). */
static void
origin_lost(const char *origin)
{
	int			i;
	bool		said = false;

	SpinLockAcquire(&settle->mutex);
	for (i = 0; i < SETTLE_LOST && settle->lost[i][0] != '\0'; i++)
	{
		if (strcmp(settle->lost[i], origin) == 0)
			said = true;
	}
	if (!said && i < SETTLE_LOST)
		strlcpy(settle->lost[i], origin, SETTLE_ORIGIN_LEN);
	SpinLockRelease(&settle->mutex);
	if (!said)
		ereport(LOG,
				(errmsg("korvo_guard settle: no server of the network answers as the origin %s of parts prepared here",
						origin),
				 errhint("List its address in korvo_guard.settle_peers.")));
}

/* One row of a round's query: its columns as text (NULL as NULL). */
typedef struct RoundRow
{
	char	  **values;
} RoundRow;

/*
 * Runs one statement of the round in a transaction of its own, with parameters; answers its
 * rows (ncols columns each) in the round's memory.
 */
static List *
round_query(const char *sql, int nargs, Oid *types, Datum *values, int ncols)
{
	List	   *rows = NIL;
	uint64		i;
	int			c;

	SetCurrentStatementStartTimestamp();
	StartTransactionCommand();
	SPI_connect();
	PushActiveSnapshot(GetTransactionSnapshot());
	pgstat_report_activity(STATE_RUNNING, sql);
	if (SPI_execute_with_args(sql, nargs, types, values, NULL, false, 0) != SPI_OK_SELECT)
		elog(ERROR, "korvo_guard settle: statement failed: %s", sql);
	for (i = 0; i < SPI_processed; i++)
	{
		MemoryContext old = MemoryContextSwitchTo(round_context);
		RoundRow   *row = palloc(sizeof(RoundRow));

		row->values = palloc0(sizeof(char *) * ncols);
		for (c = 0; c < ncols && c < SPI_tuptable->tupdesc->natts; c++)
			row->values[c] = SPI_getvalue(SPI_tuptable->vals[i], SPI_tuptable->tupdesc, c + 1);
		rows = lappend(rows, row);
		MemoryContextSwitchTo(old);
	}
	SPI_finish();
	PopActiveSnapshot();
	CommitTransactionCommand();
	pgstat_report_activity(STATE_IDLE, NULL);
	return rows;
}

static char *
row_value(List *rows, int n, int col)
{
	return ((RoundRow *) list_nth(rows, n))->values[col];
}

/* A text[] of the given texts, in the round's memory. */
static Datum
text_array(List *texts)
{
	MemoryContext old = MemoryContextSwitchTo(round_context);
	int			n = list_length(texts);
	Datum	   *elems = palloc(sizeof(Datum) * Max(n, 1));
	ListCell   *cell;
	int			i = 0;
	ArrayType  *array;

	foreach(cell, texts)
		elems[i++] = CStringGetTextDatum((const char *) lfirst(cell));
	array = construct_array(elems, n, TEXTOID, -1, false, TYPALIGN_INT);
	MemoryContextSwitchTo(old);
	return PointerGetDatum(array);
}

/*
 * Commits (or rolls back) the part `gid` prepared here, as COMMIT PREPARED does. A part that is
 * gone meanwhile (another settle decided it) or busy (being decided) is left: answers false.
 */
static bool
finish_part(const char *gid, bool commit)
{
	volatile bool done = true;

	SetCurrentStatementStartTimestamp();
	PG_TRY();
	{
		StartTransactionCommand();
		pgstat_report_activity(STATE_RUNNING, commit ? "commit prepared" : "rollback prepared");
		FinishPreparedTransaction(gid, commit);
		CommitTransactionCommand();
	}
	PG_CATCH();
	{
		MemoryContextSwitchTo(round_context);
		FlushErrorState();
		AbortCurrentTransaction();
		done = false;
	}
	PG_END_TRY();
	pgstat_report_activity(STATE_IDLE, NULL);
	return done;
}

typedef enum
{
	ASK_FAILED,					/* not reached */
	ASK_OTHER,					/* reached: another origin */
	ASK_ORIGIN					/* reached: the origin, decisions applied */
} AskResult;

/*
 * Asks the server at `address` for the decisions on the parts `gids` (a text[]) of `origin`
 * prepared here, and carries out those it answers.
 */
static AskResult
ask_server(const char *address, const char *origin, Datum gids)
{
	int			slot = server_slot(address);
	Oid			types[3] = {TEXTOID, TEXTOID, TEXTARRAYOID};
	Datum		values[3];
	List	   *rows;
	const char *far_origin;
	int64		parts = 0;
	int			i;

	values[0] = CStringGetTextDatum(address);
	values[1] = CStringGetTextDatum(origin);
	values[2] = gids;
	rows = round_query("select origin, gid, decision::text, failure"
					   " from public.korvo_xfer_decide_at($1, $2, $3)",
					   3, types, values, 4);
	if (rows == NIL || row_value(rows, 0, 3) != NULL)
	{
		server_tried(slot, address, rows == NIL ? "no answer" : row_value(rows, 0, 3), NULL, 0);
		return ASK_FAILED;
	}
	far_origin = row_value(rows, 0, 0);
	if (far_origin == NULL || strcmp(far_origin, origin) != 0)
	{
		server_tried(slot, address, NULL, far_origin, 0);
		return ASK_OTHER;
	}
	for (i = 0; i < list_length(rows); i++)
	{
		const char *gid = row_value(rows, i, 1);
		const char *decision = row_value(rows, i, 2);

		if (gid != NULL && decision != NULL && finish_part(gid, strcmp(decision, "true") == 0))
			parts++;
	}
	server_tried(slot, address, NULL, far_origin, parts);
	return ASK_ORIGIN;
}

/* Tries the places (rows: address, failure) in turn for `origin`; true once one answered. */
static bool
ask_places(List *places, const char *origin, Datum gids)
{
	int			i;

	for (i = 0; i < list_length(places); i++)
	{
		const char *address = row_value(places, i, 0);
		const char *failure = row_value(places, i, 1);
		int			slot;
		char	   *known;

		if (address == NULL)
			continue;
		slot = server_slot(address);
		if (failure != NULL)
		{
			/* The central server, whose map could not be read. */
			server_tried(slot, address, failure, NULL, 0);
			continue;
		}
		known = server_origin(slot);
		if ((known[0] != '\0' && strcmp(known, origin) != 0) || !server_due(slot))
			continue;
		if (ask_server(address, origin, gids) == ASK_ORIGIN)
			return true;
	}
	return false;
}

/* The parts `gids` (a list of texts) of another cluster, `origin`, prepared here. */
static void
settle_parts_of(const char *origin, List *gid_list)
{
	Datum		gids = text_array(gid_list);
	int			slot = server_of_origin(origin);
	Oid			types[2] = {TEXTARRAYOID, BOOLOID};
	Datum		values[2];
	List	   *extra = NIL;
	char	   *list;

	/* Its server is known: asked when its back-off allows, and no other. */
	if (slot >= 0)
	{
		char		address[SETTLE_ADDRESS_LEN];

		if (!server_due(slot))
			return;
		SpinLockAcquire(&settle->mutex);
		strlcpy(address, settle->servers[slot].address, SETTLE_ADDRESS_LEN);
		SpinLockRelease(&settle->mutex);
		if (ask_server(address, origin, gids) != ASK_OTHER)
			return;
	}
	list = pstrdup(settle_peers != NULL ? settle_peers : "");
	if (!SplitGUCList(list, ',', &extra))
		extra = NIL;
	values[0] = text_array(extra);
	values[1] = BoolGetDatum(false);
	if (ask_places(round_query("select address, failure"
							   " from public.korvo_xfer_settle_places($1, $2)",
							   2, types, values, 2),
				   origin, gids))
		return;
	values[1] = BoolGetDatum(true);
	if (ask_places(round_query("select address, failure"
							   " from public.korvo_xfer_settle_places($1, $2)",
							   2, types, values, 2),
				   origin, gids))
		return;
	origin_lost(origin);
}

/* This cluster's own parts prepared here (a write to its own server): decided here. */
static void
settle_own_parts(List *gid_list)
{
	ListCell   *cell;
	int64		parts = 0;
	Oid			types[1] = {TEXTOID};

	foreach(cell, gid_list)
	{
		const char *gid = lfirst(cell);
		Datum		values[1];
		List	   *rows;
		const char *decision;

		values[0] = CStringGetTextDatum(gid);
		rows = round_query("select public.korvo_xfer_decision($1)::text", 1, types, values, 1);
		decision = rows != NIL ? row_value(rows, 0, 0) : NULL;
		if (decision != NULL && finish_part(gid, strcmp(decision, "true") == 0))
			parts++;
	}
	if (parts > 0)
		ereport(LOG,
				(errmsg("korvo_guard settle: settled " INT64_FORMAT " parts in doubt of this server's own",
						parts)));
}

/* One round at the database. */
static void
settle_round(void)
{
	char		own[SETTLE_ORIGIN_LEN];
	Oid			types[1] = {TEXTOID};
	Datum		values[1];
	List	   *due;
	List	   *origins = NIL;	/* origin texts, in the order first seen */
	List	   *gid_lists = NIL;	/* a list of gids per origin */
	bool		in_doubt;
	int			i;

	snprintf(own, sizeof(own), UINT64_FORMAT, GetSystemIdentifier());
	/* A database without the schema (being made, or another one) has nothing to settle. */
	due = round_query("select to_regprocedure('public.korvo_xfer_settle_due(interval)') is not null"
					  " and to_regprocedure('public.korvo_xfer_settle_places(text[], boolean)')"
					  " is not null",
					  0, NULL, NULL, 1);
	if (due == NIL || row_value(due, 0, 0) == NULL || strcmp(row_value(due, 0, 0), "t") != 0)
		return;
	/* Anything in doubt, however young: the launcher keeps the rounds going until it is gone. */
	due = round_query("select exists (select 1 from public.korvo_xfer)"
					  " or exists (select 1 from pg_prepared_xacts"
					  " where database = current_database() and starts_with(gid, 'korvo:'))",
					  0, NULL, NULL, 1);
	in_doubt = due != NIL && row_value(due, 0, 0) != NULL && strcmp(row_value(due, 0, 0), "t") == 0;
	SpinLockAcquire(&settle->mutex);
	settle->in_doubt = in_doubt;
	SpinLockRelease(&settle->mutex);
	if (!in_doubt)
		return;
	values[0] = CStringGetTextDatum(psprintf("%d milliseconds", settle_age));
	due = round_query("select address, origin, gid from public.korvo_xfer_settle_due($1::interval)"
					  " d(address, origin, gids) left join lateral unnest(d.gids) gid on true",
					  1, types, values, 3);

	/* This cluster's records of committed parts, by far server. */
	for (i = 0; i < list_length(due); i++)
	{
		const char *address = row_value(due, i, 0);
		int			slot;
		List	   *rows;
		Datum		arg[1];

		if (address == NULL)
			continue;
		slot = server_slot(address);
		if (!server_due(slot))
			continue;
		arg[0] = CStringGetTextDatum(address);
		rows = round_query("select done::text, failure from public.korvo_xfer_settle_reach($1)",
						   1, types, arg, 2);
		if (rows == NIL)
			server_tried(slot, address, "no answer", NULL, 0);
		else
			server_tried(slot, address, row_value(rows, 0, 1), NULL,
						 row_value(rows, 0, 0) != NULL
						 ? pg_strtoint64(row_value(rows, 0, 0)) : 0);
	}

	/* Parts prepared here, by origin. */
	for (i = 0; i < list_length(due); i++)
	{
		const char *origin = row_value(due, i, 1);
		const char *gid = row_value(due, i, 2);
		ListCell   *cell;
		int			n = 0;
		MemoryContext old;

		if (origin == NULL || origin[0] == '\0' || gid == NULL)
			continue;
		old = MemoryContextSwitchTo(round_context);
		foreach(cell, origins)
		{
			if (strcmp((const char *) lfirst(cell), origin) == 0)
				break;
			n++;
		}
		if (cell == NULL)
		{
			origins = lappend(origins, pstrdup(origin));
			gid_lists = lappend(gid_lists, NIL);
		}
		lfirst(list_nth_cell(gid_lists, n)) = lappend(list_nth(gid_lists, n), pstrdup(gid));
		MemoryContextSwitchTo(old);
	}
	for (i = 0; i < list_length(origins); i++)
	{
		const char *origin = list_nth(origins, i);

		if (strcmp(origin, own) == 0)
			settle_own_parts(list_nth(gid_lists, i));
		else
			settle_parts_of(origin, list_nth(gid_lists, i));
	}
}

void
korvo_settle_round_main(Datum arg)
{
	pqsignal(SIGTERM, die);
	BackgroundWorkerUnblockSignals();
	BackgroundWorkerInitializeConnectionByOid(DatumGetObjectId(arg), InvalidOid, 0);
	round_context = AllocSetContextCreate(TopMemoryContext, "korvo_guard settle round",
										  ALLOCSET_DEFAULT_SIZES);
	settle_round();
	SpinLockAcquire(&settle->mutex);
	settle->round_done = true;
	SpinLockRelease(&settle->mutex);
	proc_exit(0);
}

/* The oid of the settle database when it exists and takes connections; InvalidOid else. */
static Oid
settle_database_oid(void)
{
	Oid			found = InvalidOid;
	Relation	rel;
	TableScanDesc scan;
	HeapTuple	tuple;

	if (settle_database == NULL || settle_database[0] == '\0')
		return InvalidOid;
	StartTransactionCommand();
	(void) GetTransactionSnapshot();
	rel = table_open(DatabaseRelationId, AccessShareLock);
	scan = table_beginscan_catalog(rel, 0, NULL);
	while ((tuple = heap_getnext(scan, ForwardScanDirection)) != NULL)
	{
		Form_pg_database db = (Form_pg_database) GETSTRUCT(tuple);

		if (strcmp(NameStr(db->datname), settle_database) == 0 && db->datallowconn
			&& db->datconnlimit != DATCONNLIMIT_INVALID_DB)
			found = db->oid;
	}
	table_endscan(scan);
	table_close(rel, AccessShareLock);
	CommitTransactionCommand();
	return found;
}

/* The library to start the rounds from: this module's own file, wherever it was loaded from. */
static void
own_library(char *name, Size size)
{
	Dl_info		info;

	if (dladdr((void *) korvo_settle_round_main, &info) != 0 && info.dli_fname != NULL
		&& strlen(info.dli_fname) < size)
		strlcpy(name, info.dli_fname, size);
	else
		strlcpy(name, "korvo_guard", size);
}

/* Starts a round at the database `db` and waits for its end; false when none could start. */
static bool
run_round(Oid db)
{
	BackgroundWorker worker;
	BackgroundWorkerHandle *handle;
	bool		done;

	memset(&worker, 0, sizeof(worker));
	worker.bgw_flags = BGWORKER_SHMEM_ACCESS | BGWORKER_BACKEND_DATABASE_CONNECTION;
	worker.bgw_start_time = BgWorkerStart_RecoveryFinished;
	worker.bgw_restart_time = BGW_NEVER_RESTART;
	own_library(worker.bgw_library_name, BGW_MAXLEN);
	strlcpy(worker.bgw_function_name, "korvo_settle_round_main", BGW_MAXLEN);
	strlcpy(worker.bgw_name, "korvo_guard settle round", BGW_MAXLEN);
	strlcpy(worker.bgw_type, "korvo_guard settle round", BGW_MAXLEN);
	worker.bgw_main_arg = ObjectIdGetDatum(db);
	worker.bgw_notify_pid = MyProcPid;

	SpinLockAcquire(&settle->mutex);
	settle->round_done = false;
	settle->working = true;
	SpinLockRelease(&settle->mutex);
	if (!RegisterDynamicBackgroundWorker(&worker, &handle))
	{
		SpinLockAcquire(&settle->mutex);
		settle->working = false;
		SpinLockRelease(&settle->mutex);
		return false;
	}
	if (WaitForBackgroundWorkerShutdown(handle) == BGWH_POSTMASTER_DIED)
		proc_exit(1);
	SpinLockAcquire(&settle->mutex);
	settle->working = false;
	settle->rounds++;
	done = settle->round_done;
	settle->round_failing = done ? 0 : Min(settle->round_failing + 1, 30);
	if (!done)
		settle->in_doubt = true;	/* not known: the next round looks again */
	SpinLockRelease(&settle->mutex);
	return true;
}

void
korvo_settle_launcher_main(Datum arg)
{
	bool		waiting = false;
	bool		no_slot = false;
	uint64		last_events = 0;
	TimestampTz last_round = 0;

	pqsignal(SIGHUP, SignalHandlerForConfigReload);
	pqsignal(SIGTERM, die);
	BackgroundWorkerUnblockSignals();
	/* No database: the launcher never holds one open (DROP DATABASE and copies wait for none). */
	BackgroundWorkerInitializeConnection(NULL, NULL, 0);

	for (;;)
	{
		int			failing;
		bool		in_doubt;
		uint64		events;
		Oid			db;

		SpinLockAcquire(&settle->mutex);
		failing = settle->round_failing;
		SpinLockRelease(&settle->mutex);
		(void) WaitLatch(MyLatch, WL_LATCH_SET | WL_TIMEOUT | WL_EXIT_ON_PM_DEATH,
						 failing > 0 ? backoff_ms(failing) : settle_naptime, PG_WAIT_EXTENSION);
		ResetLatch(MyLatch);
		CHECK_FOR_INTERRUPTS();
		if (ConfigReloadPending)
		{
			ConfigReloadPending = false;
			ProcessConfigFile(PGC_SIGHUP);
			/* Another database, perhaps: looked at. */
			SpinLockAcquire(&settle->mutex);
			settle->in_doubt = true;
			SpinLockRelease(&settle->mutex);
		}

		/*
		 * At rest nothing is in doubt here and nothing was prepared or recorded since the last
		 * round: no round (and no process) is started; now and then one all the same.
		 */
		events = pg_atomic_read_u64(&settle->events);
		SpinLockAcquire(&settle->mutex);
		in_doubt = settle->in_doubt;
		SpinLockRelease(&settle->mutex);
		if (!in_doubt && events == last_events && !waiting
			&& TimestampDifferenceMilliseconds(last_round, GetCurrentTimestamp()) < SETTLE_AT_REST_MS)
			continue;
		db = settle_database_oid();
		if (!OidIsValid(db))
		{
			if (!waiting)
				ereport(LOG,
						(errmsg("korvo_guard settle: waiting for database \"%s\"",
								settle_database != NULL ? settle_database : "")));
			waiting = true;
			continue;
		}
		if (waiting)
			ereport(LOG,
					(errmsg("korvo_guard settle: settling in database \"%s\"", settle_database)));
		waiting = false;
		/* Read before the round: what comes while it runs brings another. */
		last_events = events;
		last_round = GetCurrentTimestamp();
		if (!run_round(db))
		{
			if (!no_slot)
				ereport(LOG,
						(errmsg("korvo_guard settle: no background worker slot free for a round"),
						 errhint("Raise max_worker_processes.")));
			no_slot = true;
		}
		else
			no_slot = false;
	}
}

/* korvo_xfer_settle_servers(): the servers the rounds settled at or asked, as they stand. */
Datum
korvo_xfer_settle_servers(PG_FUNCTION_ARGS)
{
	ReturnSetInfo *rsinfo = (ReturnSetInfo *) fcinfo->resultinfo;
	SettleServer *copy = palloc(sizeof(SettleServer) * SETTLE_SERVERS);
	int			i;

	InitMaterializedSRF(fcinfo, 0);
	if (settle == NULL)
		return (Datum) 0;
	SpinLockAcquire(&settle->mutex);
	memcpy(copy, settle->servers, sizeof(SettleServer) * SETTLE_SERVERS);
	SpinLockRelease(&settle->mutex);
	for (i = 0; i < SETTLE_SERVERS; i++)
	{
		Datum		values[7];
		bool		nulls[7] = {false};

		if (copy[i].address[0] == '\0')
			continue;
		values[0] = CStringGetTextDatum(copy[i].address);
		values[1] = CStringGetTextDatum(copy[i].origin);
		nulls[1] = copy[i].origin[0] == '\0';
		values[2] = Int64GetDatum(copy[i].tries);
		values[3] = Int64GetDatum(copy[i].failures);
		values[4] = Int64GetDatum(copy[i].parts);
		values[5] = Int32GetDatum(copy[i].failing);
		values[6] = TimestampTzGetDatum(copy[i].next_try);
		nulls[6] = copy[i].next_try == 0;
		tuplestore_putvalues(rsinfo->setResult, rsinfo->setDesc, values, nulls);
	}
	return (Datum) 0;
}

/* korvo_xfer_settle_rounds(): the rounds run since the server started, and whether one runs. */
Datum
korvo_xfer_settle_rounds(PG_FUNCTION_ARGS)
{
	TupleDesc	desc;
	Datum		values[2];
	bool		nulls[2] = {false, false};

	if (get_call_result_type(fcinfo, NULL, &desc) != TYPEFUNC_COMPOSITE)
		elog(ERROR, "korvo_xfer_settle_rounds: its result must be a row");
	desc = BlessTupleDesc(desc);
	values[0] = Int64GetDatum(0);
	values[1] = BoolGetDatum(false);
	if (settle != NULL)
	{
		SpinLockAcquire(&settle->mutex);
		values[0] = Int64GetDatum(settle->rounds);
		values[1] = BoolGetDatum(settle->working);
		SpinLockRelease(&settle->mutex);
	}
	PG_RETURN_DATUM(HeapTupleGetDatum(heap_form_tuple(desc, values, nulls)));
}

/* A transaction prepared here (a part of another server's write): the next round looks. */
static void
settle_xact_callback(XactEvent event, void *arg)
{
	if (event == XACT_EVENT_PREPARE && settle != NULL)
		pg_atomic_fetch_add_u64(&settle->events, 1);
}

/*
 * korvo_xfer_noted(): the statement trigger of korvo_xfer; a record of a far part written here,
 * so the next round looks.
 */
Datum
korvo_xfer_noted(PG_FUNCTION_ARGS)
{
	if (!CALLED_AS_TRIGGER(fcinfo))
		ereport(ERROR,
				(errcode(ERRCODE_E_R_I_E_TRIGGER_PROTOCOL_VIOLATED),
				 errmsg("korvo_xfer_noted: not called as a trigger")));
	if (settle != NULL)
		pg_atomic_fetch_add_u64(&settle->events, 1);
	return PointerGetDatum(NULL);
}

void
korvo_settle_init(void)
{
	BackgroundWorker worker;

	DefineCustomStringVariable("korvo_guard.settle_database",
							   "The database whose parts in doubt the server settles by itself.",
							   "Empty: the server settles none.",
							   &settle_database,
							   "ubo",
							   PGC_SIGHUP,
							   0,
							   NULL, NULL, NULL);
	DefineCustomIntVariable("korvo_guard.settle_naptime",
							"The wait between two rounds of the server's settling.",
							NULL,
							&settle_naptime,
							1000,
							100, 3600000,
							PGC_SIGHUP,
							GUC_UNIT_MS,
							NULL, NULL, NULL);
	DefineCustomIntVariable("korvo_guard.settle_age",
							"How long a part stays in doubt before the server settles it by itself.",
							"Units that settle themselves (the client's settle) need no help before then.",
							&settle_age,
							2000,
							0, 3600000,
							PGC_SIGHUP,
							GUC_UNIT_MS,
							NULL, NULL, NULL);
	DefineCustomIntVariable("korvo_guard.settle_backoff_max",
							"The longest wait before the server tries again a server it could not reach.",
							"The wait doubles with each failure in a row, from twice the naptime.",
							&settle_backoff_max,
							30000,
							100, 3600000,
							PGC_SIGHUP,
							GUC_UNIT_MS,
							NULL, NULL, NULL);
	DefineCustomStringVariable("korvo_guard.settle_peers",
							   "Addresses (comma-separated) of servers that may be the origin of parts prepared here.",
							   "Besides those the server's own data and the central server's map name.",
							   &settle_peers,
							   "",
							   PGC_SIGHUP,
							   GUC_LIST_INPUT,
							   NULL, NULL, NULL);

	if (!process_shared_preload_libraries_in_progress)
		return;
	/* Registered in the postmaster: every session it starts has it. */
	RegisterXactCallback(settle_xact_callback, NULL);
	memset(&worker, 0, sizeof(worker));
	worker.bgw_flags = BGWORKER_SHMEM_ACCESS | BGWORKER_BACKEND_DATABASE_CONNECTION;
	worker.bgw_start_time = BgWorkerStart_RecoveryFinished;
	worker.bgw_restart_time = 5;
	own_library(worker.bgw_library_name, BGW_MAXLEN);
	strlcpy(worker.bgw_function_name, "korvo_settle_launcher_main", BGW_MAXLEN);
	strlcpy(worker.bgw_name, "korvo_guard settle", BGW_MAXLEN);
	strlcpy(worker.bgw_type, "korvo_guard settle", BGW_MAXLEN);
	RegisterBackgroundWorker(&worker);
}
