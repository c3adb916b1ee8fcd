/* A host in C99 that loads the module with dlopen and meets each way a call can end without the
 * screen: what the module answers, the host's own services it called, and what it reported.
 *
 *   c_interface_checks MODULE CASE [DATABASE | LIST-FILE]
 *
 * Prints "key: value" lines for the test to compare; exits 2 when the module cannot be used. */
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tav52817.h"

/* The program fills this table from the loaded module, installs its callbacks and makes the one
   call that the case argument names. The table is shared because the callbacks also reach the
   module through it, to set a reply's text or run a statement, so it must be complete before a
   callback can run. Callbacks print while the call is under way, so their lines come before the
   state and error that call() prints. */
static struct {
    const char* (*version)(void);
    tav52817_state (*prod_combinado)(int, const void*, size_t, const void*, size_t, const char*, const char*,
                                     tav52817_form, void**, size_t*);
    const char* (*last_error)(void);
    void (*reply_text)(tav52817_reply*, const char*);
    void (*set_message_box)(tav52817_message_fn, void*);
    void (*set_log)(tav52817_log_fn, void*);
    void (*set_connection_string)(tav52817_connection_fn, void*);
    void (*set_session_preparation)(tav52817_session_fn, void*);
    int (*session_execute)(tav52817_session*, const char*);
    const char* (*session_provider)(const tav52817_session*);
} module;

/* A valid list with one field and no rows. It is passed with sizeof minus 1, so the closing zero
   byte is not counted as part of the document. */
static const char empty_list[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"CDPRODUTO\" fieldtype=\"string\" WIDTH=\"10\"/>"
    "</FIELDS><PARAMS/></METADATA><ROWDATA/></DATAPACKET>\n";
/* Eight bytes that stop inside the header: the reader fails at offset 8, where it needs four more. */
static const unsigned char binary_list[] = {0x96, 0x19, 0xE0, 0xBD, 1, 0, 0, 0};
/* The optional third argument: a database for sessionRefused, a list file for listFile. */
static const char* database = "";

static int message_box(void* user, const tav52817_message* message) {
    (void)user;
    printf("notice: %s (scheme %s)\n", message->text, message->scheme);
    return TAV52817_OK;
}

static void log_line(void* user, const char* text) {
    (void)user;
    printf("log: %s\n", text);
}

/* A status other than TAV52817_OK refuses the connection. The reply's text, not the 7, becomes the
   notice and the call's error. */
static int refused_connection(void* user, const char* name, tav52817_reply* reply) {
    (void)user;
    printf("connection asked: '%s'\n", name);
    module.reply_text(reply, "this terminal has no database configured");
    return 7;
}

static int sqlite_connection(void* user, const char* name, tav52817_reply* reply) {
    char text[4096];
    (void)user;
    (void)name;
    /* A path too long for the buffer is cut short, not written past its end. */
    snprintf(text, sizeof text, "Provider=SQLite;Data Source=%s", database);
    module.reply_text(reply, text);
    return TAV52817_OK;
}

static int refusing_session(void* user, tav52817_session* session, tav52817_reply* reply) {
    int status;
    (void)user;
    printf("provider: %s\n", module.session_provider(session));
    /* The test later opens the database file and looks for this table, which proves that the
       statement reached it. */
    printf("execute: %d\n", module.session_execute(session, "CREATE TABLE seen_by_host (x INTEGER)"));
    /* The status is stored first because C leaves the order of evaluating arguments open: inside
       the printf, last_error could be read before the statement ran. */
    status = module.session_execute(session, "SELEC nothing");
    printf("bad statement: %s (%s)\n", status == TAV52817_OK ? "ran" : "refused", module.last_error());
    module.reply_text(reply, "session refused by the host");
    return 3;
}

/* The whole file, or NULL; *size its length. */
static char* read_file(const char* name, size_t* size) {
    FILE* file = fopen(name, "rb");
    char* bytes = NULL;
    long length;
    if (file == NULL) return NULL;
    if (fseek(file, 0, SEEK_END) == 0 && (length = ftell(file)) >= 0 && fseek(file, 0, SEEK_SET) == 0) {
        /* The extra byte keeps an empty file from asking for malloc(0), which may return NULL and
           would look like a failure. The caller frees the buffer. */
        bytes = malloc((size_t)length + 1);
        /* A short read counts as a failure, so a partial list is never returned. */
        if (bytes != NULL && fread(bytes, 1, (size_t)length, file) != (size_t)length) {
            free(bytes);
            bytes = NULL;
        }
        *size = (size_t)length;
    }
    fclose(file);
    return bytes;
}

static void call(const void* candidates, size_t candidates_size, tav52817_form form, int with_result) {
    /* Start values that the module must overwrite even when it fails: the test expects "none 0",
       while untouched ones would print "set 99". */
    void* result = (void*)1;
    size_t size = 99;
    /* The second list is the empty one in every case, so only the candidates vary. Without
       with_result just the result's place is NULL; the size still has one. */
    const tav52817_state state =
        module.prod_combinado(0, candidates, candidates_size, empty_list, sizeof empty_list - 1, NULL, NULL, form,
                              with_result ? &result : NULL, &size);
    printf("state: %d\n", (int)state);
    printf("error: %s\n", module.last_error());
    if (with_result) printf("result: %s %lu\n", result == NULL ? "none" : "set", (unsigned long)size);
}

/* Stores the address through a void pointer because ISO C has no conversion from an object pointer
   to a function pointer; POSIX lets dlsym's result be used this way. */
static int resolve(void* library, void** entry, const char* name) {
    *entry = dlsym(library, name);
    if (*entry == NULL) fprintf(stderr, "the module has no %s\n", name);
    return *entry != NULL;
}

int main(int argc, char** argv) {
    void* library;
    const char* which;
    if (argc < 3) {
        fprintf(stderr, "usage: c_interface_checks MODULE CASE [DATABASE]\n");
        return 2;
    }
    /* RTLD_NOW makes an unresolved function fail here and not in the middle of a call. RTLD_LOCAL
       keeps the module's names out of the global scope, so they are reached through dlsym. */
    library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library == NULL) {
        fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
        return 2;
    }
    /* Stops at the first name that is lacking, which resolve reports, so no case runs with a
       half-filled table. */
    if (!resolve(library, (void**)&module.version, "tav52817_version") ||
        !resolve(library, (void**)&module.prod_combinado, "tav52817_prod_combinado") ||
        !resolve(library, (void**)&module.last_error, "tav52817_last_error") ||
        !resolve(library, (void**)&module.reply_text, "tav52817_reply_text") ||
        !resolve(library, (void**)&module.set_message_box, "tav52817_set_message_box") ||
        !resolve(library, (void**)&module.set_log, "tav52817_set_log") ||
        !resolve(library, (void**)&module.set_connection_string, "tav52817_set_connection_string") ||
        !resolve(library, (void**)&module.set_session_preparation, "tav52817_set_session_preparation") ||
        !resolve(library, (void**)&module.session_execute, "tav52817_session_execute") ||
        !resolve(library, (void**)&module.session_provider, "tav52817_session_provider"))
        return 2;
    which = argv[2];
    if (argc > 3) database = argv[3];
    /* Installed before the case is chosen, so notices and log lines are printed whichever call
       follows. */
    module.set_message_box(message_box, NULL);
    module.set_log(log_line, NULL);

    if (strcmp(which, "version") == 0) {
        printf("version: %s header: %s\n", module.version(), TAV52817_VERSION);
    } else if (strcmp(which, "notAPacket") == 0) {
        /* Well-formed XML of seven bytes, but with no DATAPACKET element. */
        call("<nope/>", 7, TAV52817_FORM_XML, 1);
    } else if (strcmp(which, "noCandidates") == 0) {
        call(NULL, 0, TAV52817_FORM_XML, 1);
    } else if (strcmp(which, "binaryInput") == 0) {
        /* The form does not describe the input: these bytes go to the binary reader although XML
           is asked for. */
        call(binary_list, sizeof binary_list, TAV52817_FORM_XML, 1);
    } else if (strcmp(which, "listFile") == 0) {
        size_t size = 0;
        char* list = read_file(database, &size);
        if (list == NULL) {
            fprintf(stderr, "cannot read %s\n", database);
            return 2;
        }
        /* The connection is asked for only after the lists are read, so the refusal's line shows
           that the file was accepted. */
        module.set_connection_string(refused_connection, NULL);
        call(list, size, TAV52817_FORM_BINARY, 1);
        /* Freed only after the call has returned, since the module reads from this buffer. */
        free(list);
    } else if (strcmp(which, "unknownForm") == 0) {
        /* A value outside the enumeration; the error repeats the number 7. */
        call(empty_list, sizeof empty_list - 1, (tav52817_form)7, 1);
    } else if (strcmp(which, "noResultPlace") == 0) {
        call(empty_list, sizeof empty_list - 1, TAV52817_FORM_XML, 0);
    } else if (strcmp(which, "connectionRefused") == 0) {
        module.set_connection_string(refused_connection, NULL);
        call(empty_list, sizeof empty_list - 1, TAV52817_FORM_XML, 1);
    } else if (strcmp(which, "sessionRefused") == 0) {
        /* The preparation runs on an open connection, so this case needs a connection string that
           works. */
        module.set_connection_string(sqlite_connection, NULL);
        module.set_session_preparation(refusing_session, NULL);
        call(empty_list, sizeof empty_list - 1, TAV52817_FORM_XML, 1);
    } else {
        fprintf(stderr, "unknown case %s\n", which);
        return 2;
    }
    /* From here on the table's pointers and any text the module returned are no longer valid. */
    dlclose(library);
    return 0;
}
