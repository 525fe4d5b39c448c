/*
 * Test equipment, never packaged: a Winelib DLL that plays a Windows Firebird
 * client (fbclient.dll / fbembed.dll) under Wine by forwarding the C API the
 * program uses to Debian's Linux libfbclient.so.2 (which also carries the
 * embedded engine). Built by ./build; see the comment there for its use.
 *
 * Firebird's ibase.h is deliberately not included: under winegcc it would see
 * _WIN32 and declare everything stdcall. The few types are spelt out here and
 * chosen to be the same size on both sides, in the 64-bit build (Win64 caller,
 * Linux LP64 callee) and in the 32-bit one (Win32 caller, Linux i386 callee):
 *   status vector entries  intptr_t on both (8 or 4 bytes)
 *   API handles            4 bytes on both (unsigned int, or a 32-bit pointer)
 *   XSQLDA / XSQLVAR       passed through by pointer; their only 32-bit
 *                          integer is ISC_LONG (4 bytes on every side), and
 *                          they hold no 8-byte member that Win32 and i386
 *                          would align differently, so the layouts are identical.
 * No C "long" appears below: it is 8 bytes in the 64-bit Linux-compiled code
 * but 4 bytes in the Windows caller.
 *
 * Windows functions here are WINAPI / WINAPIV (ms_abi); the pointers into the
 * Linux library carry no attribute, so they use the Linux (System V) ABI.
 */

#include <dlfcn.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <windef.h>
#include <winbase.h>
#include <winnls.h>

typedef intptr_t fb_status;
typedef unsigned int fb_handle;

#define FB_ARG_END 0
#define FB_ARG_GDS 1
#define FB_MAX_DB_PER_TRANS_ALLOWED 335544874 /* isc_max_db_per_trans_allowed */
#define BRIDGE_MAX_TEB 16

/* The Linux library's functions (System V ABI). */
static struct {
    void* lib;
    fb_status (*attach_database)(fb_status*, short, const char*, fb_handle*, short, const char*);
    fb_status (*detach_database)(fb_status*, fb_handle*);
    fb_status (*start_transaction)(fb_status*, fb_handle*, short, ...);
    fb_status (*commit_transaction)(fb_status*, fb_handle*);
    fb_status (*commit_retaining)(fb_status*, fb_handle*);
    fb_status (*rollback_transaction)(fb_status*, fb_handle*);
    fb_status (*transaction_info)(fb_status*, fb_handle*, short, const char*, short, char*);
    fb_status (*dsql_execute_immediate)(fb_status*, fb_handle*, fb_handle*, unsigned short, const char*,
                                        unsigned short, const void*);
    fb_status (*dsql_exec_immed2)(fb_status*, fb_handle*, fb_handle*, unsigned short, const char*, unsigned short,
                                  const void*, const void*);
    fb_status (*dsql_allocate_statement)(fb_status*, fb_handle*, fb_handle*);
    fb_status (*dsql_prepare)(fb_status*, fb_handle*, fb_handle*, unsigned short, const char*, unsigned short,
                              void*);
    fb_status (*dsql_describe)(fb_status*, fb_handle*, unsigned short, void*);
    fb_status (*dsql_execute)(fb_status*, fb_handle*, fb_handle*, unsigned short, const void*);
    fb_status (*dsql_fetch)(fb_status*, fb_handle*, unsigned short, const void*);
    fb_status (*dsql_free_statement)(fb_status*, fb_handle*, unsigned short);
    fb_status (*open_blob2)(fb_status*, fb_handle*, fb_handle*, fb_handle*, void*, unsigned short,
                            const unsigned char*);
    fb_status (*get_segment)(fb_status*, fb_handle*, unsigned short*, unsigned short, char*);
    fb_status (*close_blob)(fb_status*, fb_handle*);
    int (*interpret)(char*, unsigned int, const fb_status**);
    int (*sqlcode)(const fb_status*);
} linux_fb;

static BOOL load_linux_client(void)
{
    const char* path = getenv("FBBRIDGE_LINUX_CLIENT");
    if (!path || !*path)
        path = "libfbclient.so.2";
    linux_fb.lib = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!linux_fb.lib) {
        fprintf(stderr, "fbclient bridge: cannot load %s: %s\n", path, dlerror());
        return FALSE;
    }
#define RESOLVE(field, name)                                                                 \
    if (!(*(void**)&linux_fb.field = dlsym(linux_fb.lib, name))) {                           \
        fprintf(stderr, "fbclient bridge: %s lacks %s\n", path, name);                       \
        dlclose(linux_fb.lib);                                                               \
        linux_fb.lib = NULL;                                                                 \
        return FALSE;                                                                        \
    }
    RESOLVE(attach_database, "isc_attach_database")
    RESOLVE(detach_database, "isc_detach_database")
    RESOLVE(start_transaction, "isc_start_transaction")
    RESOLVE(commit_transaction, "isc_commit_transaction")
    RESOLVE(commit_retaining, "isc_commit_retaining")
    RESOLVE(rollback_transaction, "isc_rollback_transaction")
    RESOLVE(transaction_info, "isc_transaction_info")
    RESOLVE(dsql_execute_immediate, "isc_dsql_execute_immediate")
    RESOLVE(dsql_exec_immed2, "isc_dsql_exec_immed2")
    RESOLVE(dsql_allocate_statement, "isc_dsql_allocate_statement")
    RESOLVE(dsql_prepare, "isc_dsql_prepare")
    RESOLVE(dsql_describe, "isc_dsql_describe")
    RESOLVE(dsql_execute, "isc_dsql_execute")
    RESOLVE(dsql_fetch, "isc_dsql_fetch")
    RESOLVE(dsql_free_statement, "isc_dsql_free_statement")
    RESOLVE(open_blob2, "isc_open_blob2")
    RESOLVE(get_segment, "isc_get_segment")
    RESOLVE(close_blob, "isc_close_blob")
    RESOLVE(interpret, "fb_interpret")
    RESOLVE(sqlcode, "isc_sqlcode")
#undef RESOLVE
    return TRUE;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH) {
        DisableThreadLibraryCalls(instance);
        return load_linux_client();
    }
    /* The Linux library stays loaded until the process ends: its own exit
       handlers tidy up the engine. */
    return TRUE;
}

/* ---- Windows database names -------------------------------------------- */

static int is_drive_path(const char* s)
{
    return ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z')) && s[1] == ':' &&
           (s[2] == '\\' || s[2] == '/');
}

/* Where the path part of a connection string starts when it is a Windows
   drive path ("C:\x.fdb", "host:C:\x.fdb", "host/port:C:\x.fdb",
   "[::1]/port:C:\x.fdb"), else -1. */
static int drive_path_offset(const char* s)
{
    const char* p = s;
    if (is_drive_path(s))
        return 0;
    if (*p == '[') {
        p = strchr(p, ']');
        if (!p)
            return -1;
    }
    p = strchr(p, ':');
    if (p && is_drive_path(p + 1))
        return (int)(p + 1 - s);
    return -1;
}

/* Wine names drives through symlinks such as $WINEPREFIX/dosdevices/c:, and
   the Linux client would read the "c:" in there as a host name: resolve the
   links (the file itself may not exist yet, its folder must). */
static char* resolved_unix_path(const char* path)
{
    char* slash;
    char* folder;
    char* result;

    result = realpath(path, NULL);
    if (result)
        return result;
    slash = strrchr(path, '/');
    if (!slash || slash == path)
        return strdup(path);
    folder = strndup(path, (size_t)(slash - path));
    result = folder ? realpath(folder, NULL) : NULL;
    free(folder);
    if (!result)
        return strdup(path);
    folder = result;
    result = malloc(strlen(folder) + strlen(slash) + 1);
    if (result) {
        strcpy(result, folder);
        strcat(result, slash);
    }
    free(folder);
    return result;
}

/* The resolved Unix path Wine maps a Windows path to (malloc'd), or NULL. */
static char* wine_unix_path(const WCHAR* windows_path)
{
    char* wine_path = wine_get_unix_file_name(windows_path);
    char* unix_path;

    if (!wine_path)
        return NULL;
    unix_path = resolved_unix_path(wine_path);
    HeapFree(GetProcessHeap(), 0, wine_path);
    return unix_path;
}

/* The connection string with a Windows drive path replaced by the Unix path
   Wine maps it to, in a malloc'd string; NULL when it needs no change. The
   path comes in the Windows program's ANSI code page and goes out as the
   Unix file name (UTF-8). When Wine cannot map it (a folder on the way is
   missing), the drive's root is mapped and the rest appended, so the Linux
   client reports a missing file rather than an unknown host "C". */
static char* unix_database_name(const char* name)
{
    int at = drive_path_offset(name);
    int wide_len, rest_len, i;
    WCHAR* wide;
    WCHAR root[4];
    char* unix_path;
    char* result = NULL;
    size_t path_len;

    if (at < 0)
        return NULL;
    wide_len = MultiByteToWideChar(CP_ACP, 0, name + at, -1, NULL, 0);
    if (wide_len <= 3)
        return NULL;
    wide = HeapAlloc(GetProcessHeap(), 0, wide_len * sizeof(WCHAR));
    if (!wide)
        return NULL;
    MultiByteToWideChar(CP_ACP, 0, name + at, -1, wide, wide_len);
    unix_path = wine_unix_path(wide);
    if (unix_path) {
        path_len = strlen(unix_path);
        rest_len = 0;
    } else {
        root[0] = wide[0];
        root[1] = ':';
        root[2] = '\\';
        root[3] = 0;
        unix_path = wine_unix_path(root);
        for (i = 3; wide[i]; i++)
            if (wide[i] == '\\')
                wide[i] = '/';
        rest_len = WideCharToMultiByte(CP_UTF8, 0, wide + 3, -1, NULL, 0, NULL, NULL);
        path_len = unix_path ? strlen(unix_path) : 0;
    }
    if (unix_path)
        result = malloc((size_t)at + path_len + 1 + (size_t)rest_len + 1);
    if (result) {
        memcpy(result, name, (size_t)at);
        strcpy(result + at, unix_path);
        if (rest_len > 0) {
            if (path_len == 0 || unix_path[path_len - 1] != '/')
                result[at + path_len++] = '/';
            WideCharToMultiByte(CP_UTF8, 0, wide + 3, -1, result + at + path_len, rest_len, NULL, NULL);
        }
    }
    free(unix_path);
    HeapFree(GetProcessHeap(), 0, wide);
    return result;
}

/* ---- The exported API ---------------------------------------------------- */

fb_status WINAPI fbbridge_attach_database(fb_status* status, short name_len, const char* name, fb_handle* db,
                                          short dpb_len, const char* dpb)
{
    char* given;
    char* translated;
    fb_status rc;
    size_t len;

    if (!name)
        return linux_fb.attach_database(status, name_len, name, db, dpb_len, dpb);
    len = name_len > 0 ? (size_t)name_len : strlen(name);
    given = malloc(len + 1);
    if (!given)
        return linux_fb.attach_database(status, name_len, name, db, dpb_len, dpb);
    memcpy(given, name, len);
    given[len] = '\0';
    translated = unix_database_name(given);
    if (translated)
        rc = linux_fb.attach_database(status, 0, translated, db, dpb_len, dpb);
    else
        rc = linux_fb.attach_database(status, name_len, name, db, dpb_len, dpb);
    free(translated);
    free(given);
    return rc;
}

fb_status WINAPI fbbridge_detach_database(fb_status* status, fb_handle* db)
{
    return linux_fb.detach_database(status, db);
}

/* Windows varargs: every argument takes a slot of pointer size. The caller
   passes (db handle pointer, TPB length, TPB pointer) per database; the length
   is a short or long promoted to int, so only its low 32 bits are read. They are
   passed on to the Linux variadic function as (pointer, int, pointer); the
   unused trailing triples are ignored by it. */
fb_status WINAPIV fbbridge_start_transaction(fb_status* status, fb_handle* tr, short count, ...)
{
    struct {
        fb_handle* db;
        int tpb_len;
        const char* tpb;
    } teb[BRIDGE_MAX_TEB];
    __ms_va_list args;
    int i;

    memset(teb, 0, sizeof teb);
    if (count > BRIDGE_MAX_TEB) {
        status[0] = FB_ARG_GDS;
        status[1] = FB_MAX_DB_PER_TRANS_ALLOWED;
        status[2] = FB_ARG_END;
        return status[1];
    }
    __ms_va_start(args, count);
    for (i = 0; i < count; i++) {
        teb[i].db = va_arg(args, fb_handle*);
        teb[i].tpb_len = va_arg(args, int);
        teb[i].tpb = va_arg(args, const char*);
    }
    __ms_va_end(args);

#define T(n) teb[n].db, teb[n].tpb_len, teb[n].tpb
    return linux_fb.start_transaction(status, tr, count, T(0), T(1), T(2), T(3), T(4), T(5), T(6), T(7), T(8),
                                      T(9), T(10), T(11), T(12), T(13), T(14), T(15));
#undef T
}

fb_status WINAPI fbbridge_commit_transaction(fb_status* status, fb_handle* tr)
{
    return linux_fb.commit_transaction(status, tr);
}

fb_status WINAPI fbbridge_commit_retaining(fb_status* status, fb_handle* tr)
{
    return linux_fb.commit_retaining(status, tr);
}

fb_status WINAPI fbbridge_rollback_transaction(fb_status* status, fb_handle* tr)
{
    return linux_fb.rollback_transaction(status, tr);
}

fb_status WINAPI fbbridge_transaction_info(fb_status* status, fb_handle* tr, short items_len, const char* items,
                                          short buffer_len, char* buffer)
{
    return linux_fb.transaction_info(status, tr, items_len, items, buffer_len, buffer);
}

fb_status WINAPI fbbridge_dsql_execute_immediate(fb_status* status, fb_handle* db, fb_handle* tr,
                                                 unsigned short sql_len, const char* sql, unsigned short dialect,
                                                 const void* sqlda)
{
    return linux_fb.dsql_execute_immediate(status, db, tr, sql_len, sql, dialect, sqlda);
}

fb_status WINAPI fbbridge_dsql_exec_immed2(fb_status* status, fb_handle* db, fb_handle* tr, unsigned short sql_len,
                                           const char* sql, unsigned short dialect, const void* in_sqlda,
                                           const void* out_sqlda)
{
    return linux_fb.dsql_exec_immed2(status, db, tr, sql_len, sql, dialect, in_sqlda, out_sqlda);
}

fb_status WINAPI fbbridge_dsql_allocate_statement(fb_status* status, fb_handle* db, fb_handle* stmt)
{
    return linux_fb.dsql_allocate_statement(status, db, stmt);
}

fb_status WINAPI fbbridge_dsql_prepare(fb_status* status, fb_handle* tr, fb_handle* stmt, unsigned short sql_len,
                                       const char* sql, unsigned short dialect, void* sqlda)
{
    return linux_fb.dsql_prepare(status, tr, stmt, sql_len, sql, dialect, sqlda);
}

fb_status WINAPI fbbridge_dsql_describe(fb_status* status, fb_handle* stmt, unsigned short version, void* sqlda)
{
    return linux_fb.dsql_describe(status, stmt, version, sqlda);
}

fb_status WINAPI fbbridge_dsql_execute(fb_status* status, fb_handle* tr, fb_handle* stmt, unsigned short version,
                                       const void* sqlda)
{
    return linux_fb.dsql_execute(status, tr, stmt, version, sqlda);
}

fb_status WINAPI fbbridge_dsql_fetch(fb_status* status, fb_handle* stmt, unsigned short version, const void* sqlda)
{
    return linux_fb.dsql_fetch(status, stmt, version, sqlda);
}

fb_status WINAPI fbbridge_dsql_free_statement(fb_status* status, fb_handle* stmt, unsigned short option)
{
    return linux_fb.dsql_free_statement(status, stmt, option);
}

/* A blob's id (ISC_QUAD) is two 32-bit words on every side. */
fb_status WINAPI fbbridge_open_blob2(fb_status* status, fb_handle* db, fb_handle* tr, fb_handle* blob, void* id,
                                     unsigned short bpb_len, const unsigned char* bpb)
{
    return linux_fb.open_blob2(status, db, tr, blob, id, bpb_len, bpb);
}

fb_status WINAPI fbbridge_get_segment(fb_status* status, fb_handle* blob, unsigned short* actual,
                                      unsigned short size, char* buffer)
{
    return linux_fb.get_segment(status, blob, actual, size, buffer);
}

fb_status WINAPI fbbridge_close_blob(fb_status* status, fb_handle* blob)
{
    return linux_fb.close_blob(status, blob);
}

int WINAPI fbbridge_interpret(char* buffer, unsigned int size, const fb_status** cursor)
{
    return linux_fb.interpret(buffer, size, cursor);
}

/* ISC_LONG is 32 bits on both sides. */
int WINAPI fbbridge_sqlcode(const fb_status* status)
{
    return linux_fb.sqlcode(status);
}
