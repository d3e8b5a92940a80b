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
 *     names its origin (korvo_settle_origin: a copy of a cluster's data is another origin),
 *     kept until that server fails; a server that answered as another origin is asked again
 *     for others' parts after a wait that doubles as the back-off does.
 * Each answer of a far server is awaited korvo_guard.settle_call_wait at most (its link ended
 * then), so a server that hangs costs one wait, not the round.
 * A far server that cannot be reached is left alone for twice as long after each failure in a
 * row (from twice the naptime up to korvo_guard.settle_backoff_max) and tried at once again
 * after a success. The log gets a line when a server cannot be reached and when it is reached
 * again, when parts are settled, when a part cannot be finished, when an origin is lost for
 * longer than the longest back-off, and when the database is missing or back: never one a
 * round.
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
#include <sys/stat.h>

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
Datum		korvo_xfer_origin_id(PG_FUNCTION_ARGS);

PG_FUNCTION_INFO_V1(korvo_xfer_origin_id);
PG_FUNCTION_INFO_V1(korvo_xfer_settle_servers);
PG_FUNCTION_INFO_V1(korvo_xfer_noted);
PG_FUNCTION_INFO_V1(korvo_xfer_settle_rounds);

static char *settle_database = NULL;
static int	settle_naptime = 1000;
static int	settle_age = 2000;
static int	settle_backoff_max = 30000;
static char *settle_peers = NULL;
static int	settle_call_wait = 5000;

#define SETTLE_SERVERS 64
#define SETTLE_ADDRESS_LEN 64
#define SETTLE_ORIGIN_LEN 48
#define SETTLE_LOST 16
#define SETTLE_FAILED 16
/* A round at rest all the same this often: whatever was missed is found then. */
#define SETTLE_AT_REST_MS 60000
/* The line that no slot was free for a round: at most this often. */
#define SETTLE_NO_SLOT_MS 60000

/* A far server the rounds settled at or asked. */
typedef struct SettleServer
{
	char		address[SETTLE_ADDRESS_LEN];	/* "": a free entry */
	char		origin[SETTLE_ORIGIN_LEN];	/* the origin it answered as, since its last failure */
	int			failing;		/* failures in a row */
	TimestampTz next_try;		/* left alone until then */
	int			misses;			/* asked for an origin it did not answer as, in a row */
	TimestampTz ask_next;		/* not asked for another origin than its own until then */
	bool		refused;		/* answered as the origin but would not decide (said once) */
	int64		tries;
	int64		failures;
	int64		parts;			/* parts settled with it */
} SettleServer;

/* An origin of parts held here that no server answered as, since `since`. */
typedef struct SettleLost
{
	char		origin[SETTLE_ORIGIN_LEN];	/* "": a free entry */
	TimestampTz since;
	bool		said;
	int			looks;			/* the central map read for it in vain, in a row */
	TimestampTz next_look;		/* the map not read for it until then */
} SettleLost;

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
	SettleLost	lost[SETTLE_LOST];
	char		failed[SETTLE_FAILED][GIDSIZE]; /* parts that could not be finished, said */
	int			failed_next;	/* the entry to take next */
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

/*
 * This cluster's name as the origin of its far parts: its system identifier and the mark of
 * its data folder (the folder's inode number), "<system identifier>.<mark>". A copy of the data
 * folder (a standby, a backup restored, a folder copied for a test) keeps the system identifier
 * but lives in another folder, so it is another origin: it never answers for the parts of the
 * cluster it was copied from, and its own settles never list theirs. The mark stays over
 * restarts and reboots.
 */
void
korvo_settle_origin(char *buf, Size size)
{
	struct stat st;

	if (DataDir == NULL || stat(DataDir, &st) != 0)
		ereport(ERROR,
				(errcode_for_file_access(),
				 errmsg("korvo_guard: cannot read the data folder's mark: %m")));
	snprintf(buf, size, UINT64_FORMAT ".%llx", GetSystemIdentifier(),
			 (unsigned long long) st.st_ino);
}

/* korvo_xfer_origin_id(): this cluster's name as an origin (korvo_settle_origin). */
Datum
korvo_xfer_origin_id(PG_FUNCTION_ARGS)
{
	static char origin[SETTLE_ORIGIN_LEN] = "";

	if (origin[0] == '\0')
		korvo_settle_origin(origin, sizeof(origin));
	PG_RETURN_TEXT_P(cstring_to_text(origin));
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
	TimestampTz now = GetCurrentTimestamp();
	bool		due;

	if (slot < 0)
		return true;
	SpinLockAcquire(&settle->mutex);
	due = settle->servers[slot].next_try <= now;
	SpinLockRelease(&settle->mutex);
	return due;
}

/*
 * Whether the server at `slot` may be asked for the parts of `origin` now: it answered as that
 * origin since its last failure, or as none yet, or its wait after answering as another one is
 * over (an address may come to serve another cluster, and its own again, at any time); and its
 * back-off lets it be tried.
 */
static bool
server_askable(int slot, const char *origin)
{
	TimestampTz now = GetCurrentTimestamp();
	bool		askable;

	if (slot < 0)
		return true;
	SpinLockAcquire(&settle->mutex);
	{
		SettleServer *s = &settle->servers[slot];

		askable = s->next_try <= now
			&& (s->origin[0] == '\0' || strcmp(s->origin, origin) == 0 || s->ask_next <= now);
	}
	SpinLockRelease(&settle->mutex);
	return askable;
}

/* The entry of the server that answered as `origin` since its last failure; -1 when none. */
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
 * success after failures, get a line in the log; so do parts settled. A failure forgets the
 * origin the server answered as: whatever answers at its address next is asked again.
 */
static void
server_tried(int slot, const char *address, const char *failure, const char *origin,
			 int64 parts)
{
	TimestampTz now = GetCurrentTimestamp();
	int			was_failing = 0;
	int			failing = 0;

	if (slot >= 0)
	{
		SettleServer *s = &settle->servers[slot];
		TimestampTz next = 0;

		/* The wait is reckoned outside the lock: nothing but copies happens under it. */
		SpinLockAcquire(&settle->mutex);
		failing = failure != NULL ? s->failing + 1 : 0;
		SpinLockRelease(&settle->mutex);
		if (failure != NULL)
			next = TimestampTzPlusMilliseconds(now, backoff_ms(failing));

		SpinLockAcquire(&settle->mutex);
		s->tries++;
		was_failing = s->failing;
		s->failing = failing;
		s->next_try = next;
		if (failure == NULL)
		{
			s->parts += parts;
			/* Another cluster answers there now: what it refuses is said anew. */
			if (origin != NULL && origin[0] != '\0' && strcmp(s->origin, origin) != 0)
			{
				strlcpy(s->origin, origin, SETTLE_ORIGIN_LEN);
				s->refused = false;
			}
		}
		else
		{
			s->failures++;
			s->origin[0] = '\0';
			s->misses = 0;
			s->ask_next = 0;
			s->refused = false;
		}
		SpinLockRelease(&settle->mutex);
	}
	else if (failure != NULL)
		failing = 1;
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

/*
 * Notes what the server at `slot` answered when asked for the parts of an origin: as that
 * origin (`own`) or as another one; another one leaves it unasked for other origins for a while
 * (doubled each time in a row, as the back-off), so a lost origin costs no call a round.
 */
static void
server_answered(int slot, bool own)
{
	TimestampTz now = GetCurrentTimestamp();
	int			misses;

	if (slot < 0)
		return;
	SpinLockAcquire(&settle->mutex);
	misses = own ? 0 : settle->servers[slot].misses + 1;
	SpinLockRelease(&settle->mutex);
	now = own ? 0 : TimestampTzPlusMilliseconds(now, backoff_ms(misses));
	SpinLockAcquire(&settle->mutex);
	settle->servers[slot].misses = misses;
	settle->servers[slot].ask_next = now;
	if (own)
		settle->servers[slot].refused = false;
	SpinLockRelease(&settle->mutex);
}

/*
 * The server at `slot` (`address`) answered as the origin of parts held here, or as a copy of
 * its data, and would not decide them (`why`): they stay prepared. Said once, until it decides
 * again or fails.
 */
static void
server_refused(int slot, const char *address, const char *origin, const char *why)
{
	bool		said = false;

	if (slot >= 0)
	{
		SpinLockAcquire(&settle->mutex);
		said = settle->servers[slot].refused;
		settle->servers[slot].refused = true;
		SpinLockRelease(&settle->mutex);
	}
	if (!said)
		ereport(LOG,
				(errmsg("korvo_guard settle: server %s does not decide the parts of origin %s prepared here; they stay prepared",
						address, origin),
				 errdetail("%s", why),
				 errhint("A standby or a copy of a member server's data must not be reachable at a network address.")));
}

/* Whether the central server's map may be read for `origin` now (its wait after reads in vain). */
static bool
origin_map_due(const char *origin)
{
	TimestampTz now = GetCurrentTimestamp();
	bool		due = true;
	int			i;

	SpinLockAcquire(&settle->mutex);
	for (i = 0; i < SETTLE_LOST; i++)
	{
		if (strcmp(settle->lost[i].origin, origin) == 0)
			due = settle->lost[i].next_look <= now;
	}
	SpinLockRelease(&settle->mutex);
	return due;
}

/*
 * Notes whether a server answered as `origin` this round (`looked`: the central map was read
 * for it in vain, so the next read waits as the back-off does). When none has for longer than
 * the longest back-off (so a restart is not a loss), that is said once; said again after the
 * origin answered and was lost once more.
 */
static void
origin_found(const char *origin, bool found, bool looked)
{
	TimestampTz now = GetCurrentTimestamp();
	int			i,
				free_slot = -1;
	int			looks = 0;
	bool		say = false;
	SettleLost *l = NULL;

	SpinLockAcquire(&settle->mutex);
	for (i = 0; i < SETTLE_LOST; i++)
	{
		if (strcmp(settle->lost[i].origin, origin) == 0)
			break;
		if (free_slot < 0 && settle->lost[i].origin[0] == '\0')
			free_slot = i;
	}
	if (found)
	{
		if (i < SETTLE_LOST)
			settle->lost[i].origin[0] = '\0';
	}
	else if (i < SETTLE_LOST)
	{
		l = &settle->lost[i];
		if (!l->said && now - l->since >= (int64) Max(settle_backoff_max, settle_naptime) * 1000)
			say = l->said = true;
		looks = l->looks;
	}
	else if (free_slot >= 0)
	{
		l = &settle->lost[free_slot];
		strlcpy(l->origin, origin, SETTLE_ORIGIN_LEN);
		l->since = now;
		l->said = false;
		l->looks = 0;
		l->next_look = 0;
	}
	SpinLockRelease(&settle->mutex);
	if (l != NULL && looked)
	{
		/* The wait is reckoned outside the lock; the entry is this round's alone to change. */
		TimestampTz next = TimestampTzPlusMilliseconds(now, backoff_ms(looks + 1));

		SpinLockAcquire(&settle->mutex);
		if (strcmp(l->origin, origin) == 0)
		{
			l->looks = looks + 1;
			l->next_look = next;
		}
		SpinLockRelease(&settle->mutex);
	}
	if (say)
		ereport(LOG,
				(errmsg("korvo_guard settle: no server of the network answers as the origin %s of parts prepared here",
						origin),
				 errhint("List its address in korvo_guard.settle_peers.")));
}

/* Forgets the lost origins that hold no part here any more (`origins`: those that do). */
static void
origins_forget_others(List *origins)
{
	int			i;

	SpinLockAcquire(&settle->mutex);
	for (i = 0; i < SETTLE_LOST; i++)
	{
		ListCell   *cell;
		bool		held = false;

		if (settle->lost[i].origin[0] == '\0')
			continue;
		foreach(cell, origins)
		{
			if (strcmp((const char *) lfirst(cell), settle->lost[i].origin) == 0)
				held = true;
		}
		if (!held)
			settle->lost[i].origin[0] = '\0';
	}
	SpinLockRelease(&settle->mutex);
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
 * Whether the failure to finish the part `gid` is to be said (the first in a row for it), and
 * notes it; with `failure` false, forgets it (the part was finished).
 */
static bool
part_failed(const char *gid, bool failure)
{
	int			i;
	bool		known = false;

	SpinLockAcquire(&settle->mutex);
	for (i = 0; i < SETTLE_FAILED; i++)
	{
		if (strcmp(settle->failed[i], gid) == 0)
		{
			known = true;
			if (!failure)
				settle->failed[i][0] = '\0';
		}
	}
	if (failure && !known)
	{
		strlcpy(settle->failed[settle->failed_next], gid, GIDSIZE);
		settle->failed_next = (settle->failed_next + 1) % SETTLE_FAILED;
	}
	SpinLockRelease(&settle->mutex);
	return failure && !known;
}

/*
 * Commits (or rolls back) the part `gid` prepared here, as COMMIT PREPARED does. A part that is
 * gone meanwhile (another settle decided it) or busy (being decided) is left: answers false.
 * Any other failure is said once for the part, with its reason, and the part is tried again at
 * later rounds.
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
		ErrorData  *error;

		MemoryContextSwitchTo(round_context);
		error = CopyErrorData();
		FlushErrorState();
		AbortCurrentTransaction();
		done = false;
		if (error->sqlerrcode != ERRCODE_UNDEFINED_OBJECT
			&& error->sqlerrcode != ERRCODE_OBJECT_NOT_IN_PREREQUISITE_STATE
			&& part_failed(gid, true))
			ereport(LOG,
					(errmsg("korvo_guard settle: cannot %s the part %s prepared here; trying it again at later rounds",
							commit ? "commit" : "roll back", gid),
					 errdetail("%s", error->message)));
		FreeErrorData(error);
	}
	PG_END_TRY();
	if (done)
		part_failed(gid, false);
	pgstat_report_activity(STATE_IDLE, NULL);
	return done;
}

typedef enum
{
	ASK_FAILED,					/* not reached */
	ASK_OTHER,					/* reached: another origin */
	ASK_ORIGIN					/* reached: the origin, decisions applied (or refused) */
} AskResult;

/* The wait of one far call, as an interval's text for the round's statements. */
static Datum
call_wait(void)
{
	return CStringGetTextDatum(psprintf("%d milliseconds", settle_call_wait));
}

/* Whether two origins name the same system (one's data folder copied to make the other). */
static bool
same_system(const char *a, const char *b)
{
	size_t		n = strcspn(a, ".");

	return n == strcspn(b, ".") && strncmp(a, b, n) == 0;
}

/*
 * Asks the server at `address` for the decisions on the parts `gids` (a text[]) of `origin`
 * prepared here, and carries out those it answers.
 */
static AskResult
ask_server(int slot, const char *address, const char *origin, Datum gids)
{
	Oid			types[4] = {TEXTOID, TEXTOID, TEXTARRAYOID, TEXTOID};
	Datum		values[4];
	List	   *rows;
	const char *far_origin;
	const char *refused;
	int64		parts = 0;
	int			i;

	values[0] = CStringGetTextDatum(address);
	values[1] = CStringGetTextDatum(origin);
	values[2] = gids;
	values[3] = call_wait();
	rows = round_query("select origin, gid, decision::text, failure, refused"
					   " from public.korvo_xfer_decide_at($1, $2, $3, $4::interval)",
					   4, types, values, 5);
	if (rows == NIL || row_value(rows, 0, 3) != NULL)
	{
		server_tried(slot, address, rows == NIL ? "no answer" : row_value(rows, 0, 3), NULL, 0);
		return ASK_FAILED;
	}
	far_origin = row_value(rows, 0, 0);
	refused = row_value(rows, 0, 4);
	server_tried(slot, address, NULL, far_origin, 0);
	if (far_origin == NULL || strcmp(far_origin, origin) != 0)
	{
		server_answered(slot, false);
		if (far_origin != NULL && same_system(far_origin, origin))
			server_refused(slot, address, origin,
						   psprintf("It answers as %s: the same system in another data folder, a copy.",
									far_origin));
		return ASK_OTHER;
	}
	server_answered(slot, true);
	if (refused != NULL)
	{
		server_refused(slot, address, origin, refused);
		return ASK_ORIGIN;
	}
	for (i = 0; i < list_length(rows); i++)
	{
		const char *gid = row_value(rows, i, 1);
		const char *decision = row_value(rows, i, 2);

		if (gid != NULL && decision != NULL && finish_part(gid, strcmp(decision, "true") == 0))
			parts++;
	}
	if (parts > 0)
		server_tried(slot, address, NULL, NULL, parts);
	return ASK_ORIGIN;
}

/*
 * Tries the places (rows: address, failure) in turn for `origin`, but `asked` (already asked
 * this round); true once one answered as the origin.
 */
static bool
ask_places(List *places, const char *origin, Datum gids, int asked)
{
	int			i;

	for (i = 0; i < list_length(places); i++)
	{
		const char *address = row_value(places, i, 0);
		int			slot;

		if (address == NULL)
			continue;
		slot = server_slot(address);
		if ((slot >= 0 && slot == asked) || !server_askable(slot, origin))
			continue;
		if (ask_server(slot, address, origin, gids) == ASK_ORIGIN)
			return true;
	}
	return false;
}

/*
 * The servers the central server's map names, when its back-off lets it be asked (NIL else,
 * or when it cannot be reached: noted as a failure of that server).
 */
static List *
central_places(Datum extra)
{
	Oid			types[3] = {TEXTARRAYOID, BOOLOID, TEXTOID};
	Datum		values[3];
	List	   *rows;
	const char *central;
	int			slot;

	rows = round_query("select public.korvo_xfer_host(public.korvo_central_address())",
					   0, NULL, NULL, 1);
	central = rows != NIL ? row_value(rows, 0, 0) : NULL;
	if (central == NULL)
		return NIL;
	slot = server_slot(central);
	if (!server_due(slot))
		return NIL;
	values[0] = extra;
	values[1] = BoolGetDatum(true);
	values[2] = call_wait();
	rows = round_query("select address, failure"
					   " from public.korvo_xfer_settle_places($1, $2, $3::interval)",
					   3, types, values, 2);
	if (rows != NIL && row_value(rows, 0, 1) != NULL)
	{
		server_tried(slot, central, row_value(rows, 0, 1), NULL, 0);
		return NIL;
	}
	server_tried(slot, central, NULL, NULL, 0);
	return rows;
}

/* The parts `gids` (a list of texts) of another cluster, `origin`, prepared here. */
static void
settle_parts_of(const char *origin, List *gid_list)
{
	Datum		gids = text_array(gid_list);
	int			slot = server_of_origin(origin);
	Oid			types[3] = {TEXTARRAYOID, BOOLOID, TEXTOID};
	Datum		values[3];
	List	   *extra = NIL;
	char	   *list;
	char		address[SETTLE_ADDRESS_LEN];
	bool		looked;

	/* Its server is known (it answered as the origin since its last failure): asked first. */
	if (slot >= 0)
	{
		AskResult	asked;

		SpinLockAcquire(&settle->mutex);
		strlcpy(address, settle->servers[slot].address, SETTLE_ADDRESS_LEN);
		SpinLockRelease(&settle->mutex);
		asked = ask_server(slot, address, origin, gids);
		if (asked == ASK_ORIGIN)
		{
			origin_found(origin, true, false);
			return;
		}
		if (asked == ASK_FAILED)
		{
			/* Its place may be another's now: looked for again at the next round. */
			origin_found(origin, false, false);
			return;
		}
	}
	list = pstrdup(settle_peers != NULL ? settle_peers : "");
	if (!SplitGUCList(list, ',', &extra))
		extra = NIL;
	values[0] = text_array(extra);
	values[1] = BoolGetDatum(false);
	values[2] = call_wait();
	if (ask_places(round_query("select address, failure"
							   " from public.korvo_xfer_settle_places($1, $2, $3::interval)",
							   3, types, values, 2),
				   origin, gids, slot))
	{
		origin_found(origin, true, false);
		return;
	}
	/* The central server's map: read for a lost origin less and less often. */
	looked = origin_map_due(origin);
	if (looked && ask_places(central_places(values[0]), origin, gids, slot))
	{
		origin_found(origin, true, false);
		return;
	}
	origin_found(origin, false, looked);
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

	korvo_settle_origin(own, sizeof(own));

	/*
	 * A database without the schema (being made, or another one) has nothing to settle: no
	 * round until something is prepared or recorded, or the round at rest.
	 */
	due = round_query("select to_regprocedure('public.korvo_xfer_settle_due(interval)') is not null"
					  " and to_regprocedure('public.korvo_xfer_settle_places(text[], boolean, interval)')"
					  " is not null"
					  " and to_regprocedure('public.korvo_xfer_decide_at(text, text, text[], interval)')"
					  " is not null",
					  0, NULL, NULL, 1);
	if (due == NIL || row_value(due, 0, 0) == NULL || strcmp(row_value(due, 0, 0), "t") != 0)
	{
		SpinLockAcquire(&settle->mutex);
		settle->in_doubt = false;
		SpinLockRelease(&settle->mutex);
		return;
	}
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
		Datum		arg[2];
		Oid			reach_types[2] = {TEXTOID, TEXTOID};

		if (address == NULL)
			continue;
		slot = server_slot(address);
		if (!server_due(slot))
			continue;
		arg[0] = CStringGetTextDatum(address);
		arg[1] = call_wait();
		rows = round_query("select done::text, failure"
						   " from public.korvo_xfer_settle_reach($1, $2::interval)",
						   2, reach_types, arg, 2);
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
	origins_forget_others(origins);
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
	/* The handle is the launcher's memory: freed each round, or it grows for good. */
	pfree(handle);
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
	TimestampTz no_slot_said = 0;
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
		if (!run_round(db)
			&& (no_slot_said == 0
				|| TimestampDifferenceMilliseconds(no_slot_said, GetCurrentTimestamp())
				>= SETTLE_NO_SLOT_MS))
		{
			/* Tried again each naptime; said at most once a minute. */
			no_slot_said = GetCurrentTimestamp();
			ereport(LOG,
					(errmsg("korvo_guard settle: no background worker slot free for a round"),
					 errhint("Raise max_worker_processes above max_parallel_workers.")));
		}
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
	DefineCustomIntVariable("korvo_guard.settle_call_wait",
							"The longest wait for one answer of a far server while settling.",
							"A server that does not answer within it is tried again after its back-off.",
							&settle_call_wait,
							5000,
							100, 600000,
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
