/*
 * Test equipment, never packaged: a small Windows program (MinGW-w64) that
 * proves the Winelib Firebird client bridge under Wine. It loads the bridge's
 * placeholder DLL by full path, resolves the 14 client functions the program
 * uses, and on one database: creates a table, inserts a row, reads it back
 * through an XSQLDA, and checks that bad SQL gives a readable error.
 *
 *   bridge-check.exe <dll> <database> [<user> <password>]
 *
 * Built by "build <out> --check" (into <out>/bridge-check.exe); how to run it
 * is in the README beside it. Exit code 0 and a last line "OK" on success.
 */

#include <ibase.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

/* The bridge passes XSQLDA through untouched, so the Windows layout must be
   the Linux one (measured with Linux gcc and the same ibase.h). */
_Static_assert(sizeof(ISC_STATUS) == 8, "status vector entry");
_Static_assert(sizeof(isc_db_handle) == 4, "API handle");
_Static_assert(sizeof(ISC_LONG) == 4, "ISC_LONG");
/* Four shorts and the 8-byte sqldata pointer put sqlind at 16; with another layout the client
   would read and write through the wrong pointers. */
_Static_assert(sizeof(XSQLVAR) == 160 && offsetof(XSQLVAR, sqlind) == 16, "XSQLVAR layout");
/* sqlvar starts at 24 and its one XSQLVAR takes 160, which gives 184; longer descriptors are sized
   by XSQLDA_LENGTH. */
_Static_assert(sizeof(XSQLDA) == 184 && offsetof(XSQLDA, sqldabc) == 12 && offsetof(XSQLDA, sqlvar) == 24,
               "XSQLDA layout");

/* __typeof__ takes each pointer's type from ibase.h without linking to the client library; main
   fills the fields from the loaded DLL before it calls through them. */
static struct {
    __typeof__(&isc_attach_database) attach;
    __typeof__(&isc_detach_database) detach;
    __typeof__(&isc_start_transaction) start;
    __typeof__(&isc_commit_transaction) commit;
    __typeof__(&isc_rollback_transaction) rollback;
    __typeof__(&isc_transaction_info) transaction_info;
    __typeof__(&isc_dsql_execute_immediate) immediate;
    __typeof__(&isc_dsql_allocate_statement) allocate;
    __typeof__(&isc_dsql_prepare) prepare;
    __typeof__(&isc_dsql_describe) describe;
    __typeof__(&isc_dsql_execute) execute;
    __typeof__(&isc_dsql_fetch) fetch;
    __typeof__(&isc_dsql_free_statement) free_statement;
    __typeof__(&fb_interpret) interpret;
    __typeof__(&isc_sqlcode) sqlcode;
} api;

/* Shared by the API calls and their checks; the next call overwrites it, so check() or report()
   must come first. */
static ISC_STATUS_ARRAY status;

/* fb_interpret moves the cursor on by one message per call and returns 0 at the end. The cursor is
   a copy, so the vector can be read again. */
static void report(const ISC_STATUS* s)
{
    char buffer[512];
    const ISC_STATUS* cursor = s;
    while (api.interpret(buffer, sizeof buffer, &cursor) > 0)
        printf("  | %s\n", buffer);
}

/* Judges the API call just made and ends the program on an error, so the steps after it can rely
   on its result. */
static void check(const char* what)
{
    /* A first entry of 1 followed by a nonzero code is an error; after a success the second entry
       is 0. */
    if (status[0] == 1 && status[1] != 0) {
        printf("FAILED: %s\n", what);
        report(status);
        exit(1);
    }
    printf("ok: %s\n", what);
}

static void transaction(isc_db_handle* db, isc_tr_handle* tr)
{
    /* nowait makes a lock conflict an error at once instead of a hang. */
    static const char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_nowait};
    *tr = 0;
    /* Passed as the program passes it: the TPB length as a short. */
    api.start(status, tr, 1, db, (short)sizeof tpb, tpb);
    check("start transaction");
}

static void immediate(isc_db_handle* db, isc_tr_handle* tr, const char* sql)
{
    /* Length 0 tells the client to measure the NUL-terminated text itself. */
    api.immediate(status, db, tr, 0, sql, SQL_DIALECT_V6, NULL);
    check(sql);
}

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 5) {
        fprintf(stderr, "usage: bridge-check <dll> <database> [<user> <password>]\n");
        return 2;
    }
    /* Unbuffered, so that messages printed before a crash in the loaded library are not lost. */
    setvbuf(stdout, NULL, _IONBF, 0);

    wchar_t dll[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, argv[1], -1, dll, MAX_PATH);
    HMODULE module = LoadLibraryW(dll);
    if (!module) {
        printf("FAILED: LoadLibraryW %s: error %lu\n", argv[1], (unsigned long)GetLastError());
        return 1;
    }
#define RESOLVE(field, name)                                                                                 \
    if (!(api.field = (__typeof__(api.field))(void*)GetProcAddress(module, name))) {                        \
        printf("FAILED: GetProcAddress %s\n", name);                                                         \
        return 1;                                                                                            \
    }
    RESOLVE(attach, "isc_attach_database")
    RESOLVE(detach, "isc_detach_database")
    RESOLVE(start, "isc_start_transaction")
    RESOLVE(commit, "isc_commit_transaction")
    RESOLVE(rollback, "isc_rollback_transaction")
    RESOLVE(transaction_info, "isc_transaction_info")
    RESOLVE(immediate, "isc_dsql_execute_immediate")
    RESOLVE(allocate, "isc_dsql_allocate_statement")
    RESOLVE(prepare, "isc_dsql_prepare")
    RESOLVE(describe, "isc_dsql_describe")
    RESOLVE(execute, "isc_dsql_execute")
    RESOLVE(fetch, "isc_dsql_fetch")
    RESOLVE(free_statement, "isc_dsql_free_statement")
    RESOLVE(interpret, "fb_interpret")
    RESOLVE(sqlcode, "isc_sqlcode")
#undef RESOLVE
    printf("ok: loaded %s and resolved 15 functions\n", argv[1]);

    char dpb[256];
    size_t n = 0;
    /* The version byte comes first, then for each parameter a tag, a one-byte length and the
       bytes. Without a user, n stays 1. */
    dpb[n++] = isc_dpb_version1;
    if (argc == 5) {
        size_t user = strlen(argv[3]), password = strlen(argv[4]);
        /* At most 1 + 2 * (2 + 100) = 205 bytes then go into dpb's 256, and each length fits a
           signed char. */
        if (user > 100 || password > 100)
            return 2;
        dpb[n++] = isc_dpb_user_name;
        dpb[n++] = (char)user;
        memcpy(dpb + n, argv[3], user), n += user;
        dpb[n++] = isc_dpb_password;
        dpb[n++] = (char)password;
        memcpy(dpb + n, argv[4], password), n += password;
    }

    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    /* A counted name (not NUL-terminated within the count) on purpose. */
    api.attach(status, (short)strlen(argv[2]), argv[2], &db, (short)n, dpb);
    check("attach");

    /* The table gets a transaction of its own, since the INSERT can use it only once the DDL is
       committed. */
    transaction(&db, &tr);
    immediate(&db, &tr, "RECREATE TABLE bridge_check (id INTEGER, name VARCHAR(40))");
    api.commit(status, &tr);
    check("commit DDL");

    transaction(&db, &tr);
    immediate(&db, &tr, "INSERT INTO bridge_check (id, name) VALUES (42, 'forty-two')");
    const char info_items[] = {isc_info_tra_id};
    char info[32];
    api.transaction_info(status, &tr, (short)sizeof info_items, info_items, (short)sizeof info, info);
    check("transaction info");
    /* The answer repeats the item asked for as its first byte, ahead of length and value. */
    if (info[0] != isc_info_tra_id) {
        printf("FAILED: transaction info answered with item %d\n", info[0]);
        return 1;
    }
    api.commit(status, &tr);
    check("commit INSERT");

    transaction(&db, &tr);
    isc_stmt_handle stmt = 0;
    api.allocate(status, &db, &stmt);
    check("allocate statement");
    /* Room for two columns; sqln tells the client how many, and sqld comes back with the number
       the query has. */
    XSQLDA* out = calloc(1, XSQLDA_LENGTH(2));
    out->version = SQLDA_VERSION1;
    out->sqln = 2;
    const char* select = "SELECT id, name FROM bridge_check";
    api.prepare(status, &tr, &stmt, 0, select, SQL_DIALECT_V6, out);
    check("prepare SELECT");
    api.describe(status, &stmt, SQLDA_VERSION1, out);
    check("describe");
    /* The lowest bit of sqltype just marks a column that may be NULL, so it is masked off. */
    if (out->sqld != 2 || (out->sqlvar[0].sqltype & ~1) != SQL_LONG || (out->sqlvar[1].sqltype & ~1) != SQL_VARYING) {
        printf("FAILED: described %d columns, types %d %d\n", out->sqld, out->sqlvar[0].sqltype,
               out->sqlvar[1].sqltype);
        return 1;
    }
    ISC_LONG id = 0;
    /* A VARCHAR arrives as a two-byte length and then the text: 40 characters at up to 4 bytes
       each make 162 in all. */
    char name[2 + 40 * 4];
    short id_null = 0, name_null = 0;
    /* Set after describe, which fills in the descriptor, and before the fetch, which writes
       through these pointers. */
    out->sqlvar[0].sqldata = (char*)&id;
    out->sqlvar[0].sqlind = &id_null;
    out->sqlvar[1].sqldata = name;
    out->sqlvar[1].sqlind = &name_null;
    api.execute(status, &tr, &stmt, SQLDA_VERSION1, NULL);
    check("execute SELECT");
    ISC_STATUS fetched = api.fetch(status, &stmt, SQLDA_VERSION1, out);
    check("fetch");
    unsigned short name_len = *(unsigned short*)name;
    printf("row: %s=%ld %s='%.*s' (fetch returned %ld)\n", out->sqlvar[0].sqlname, (long)id,
           out->sqlvar[1].sqlname, (int)name_len, name + 2, (long)fetched);
    /* An empty result makes fetch return 100, which check() lets through, so it is caught here.
       The name is compared by its length, 9, because no NUL ends it. */
    if (fetched != 0 || id_null || name_null || id != 42 || name_len != 9 || memcmp(name + 2, "forty-two", 9) != 0) {
        printf("FAILED: the row read back is not the one inserted\n");
        return 1;
    }
    if (api.fetch(status, &stmt, SQLDA_VERSION1, out) != 100) {
        printf("FAILED: a second row or an error instead of the end of the cursor\n");
        return 1;
    }
    printf("ok: end of cursor (100)\n");
    api.free_statement(status, &stmt, DSQL_drop);
    check("free statement");

    /* Called directly, since immediate() would end the program on the error wanted here. */
    api.immediate(status, &db, &tr, 0, "SELEKT nonsense FROM nowhere", SQL_DIALECT_V6, NULL);
    if (!(status[0] == 1 && status[1] != 0)) {
        printf("FAILED: bad SQL gave no error\n");
        return 1;
    }
    char first[512];
    const ISC_STATUS* cursor = status;
    if (api.interpret(first, sizeof first, &cursor) <= 0 || strstr(first, "Dynamic SQL Error") == NULL) {
        printf("FAILED: fb_interpret gave '%s'\n", first);
        return 1;
    }
    if (api.sqlcode(status) != -104) {
        printf("FAILED: isc_sqlcode gave %ld, not -104\n", (long)api.sqlcode(status));
        return 1;
    }
    printf("ok: bad SQL is an error (SQLCODE -104); fb_interpret says:\n");
    report(status);
    /* Comes after the error has been read and reported, because it overwrites the status vector. */
    api.rollback(status, &tr);
    check("rollback");

    api.detach(status, &db);
    check("detach");
    printf("OK\n");
    return 0;
}
