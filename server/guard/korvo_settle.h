/*
 * korvo_settle: the server's own settling of the parts of cross-server writes left in doubt
 * (korvo_settle.c). korvo_guard.c calls these from its _PG_init and its shared memory hooks.
 */
#ifndef KORVO_SETTLE_H
#define KORVO_SETTLE_H

#include "postgres.h"

/* Its settings and its worker: from _PG_init, before the settings' prefix is reserved. */
extern void korvo_settle_init(void);

/* Its shared memory: the room to ask for, and its making at the server's start. */
extern Size korvo_settle_shmem_size(void);
extern void korvo_settle_shmem_startup(void);

/* This cluster's name as the origin of its far parts: system identifier and data folder mark. */
extern void korvo_settle_origin(char *buf, Size size);

#endif
